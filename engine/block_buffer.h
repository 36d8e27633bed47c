#pragma once

#include <cstddef>
#include <memory>

namespace zentrove
{
// A heap array of floats sized outside the audio thread.
using BlockBuffer = std::unique_ptr<float[]>;

// Null instead of an exception when the memory cannot be had, so that the caller can fall
// silent. The contents are undefined unless zeroed is asked for.
BlockBuffer allocateBlockBuffer (std::size_t numSamples, bool zeroed = false);
} // namespace zentrove
