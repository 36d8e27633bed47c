#pragma once

#include <cstddef>
#include <memory>

namespace zentrove
{
// A heap array of floats sized outside the audio thread.
using BlockBuffer = std::unique_ptr<float[]>;

// Null instead of an exception when the memory cannot be had, so that the caller can fall
// silent. Zero-filled, so that every page of it is in place before the audio thread first
// writes it.
BlockBuffer allocateBlockBuffer (std::size_t numSamples);
} // namespace zentrove
