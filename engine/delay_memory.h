#pragma once

#include <cstddef>
#include <memory>

namespace zentrove
{
struct DelayMemoryRelease
{
    void operator() (float* memory) const;
};

// A channel's delay memory, hundreds of megabytes at high sample rates.
using DelayMemory = std::unique_ptr<float[], DelayMemoryRelease>;

// Zero-filled, so that every page is in place before the audio thread touches it; on
// transparent huge pages where the system offers them, which makes that first touch several
// times cheaper. Null instead of an exception when the memory cannot be had.
DelayMemory allocateDelayMemory (std::size_t numSamples);
} // namespace zentrove
