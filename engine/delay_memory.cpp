#include "engine/delay_memory.h"

#include <cstring>
#include <new>

#if defined(__linux__)
    #include <sys/mman.h>
#endif

namespace zentrove
{
namespace
{
    constexpr std::size_t kHugePageSize = std::size_t { 2 } << 20;
    constexpr std::align_val_t kAlignment { kHugePageSize };
} // namespace

void DelayMemoryRelease::operator() (float* memory) const
{
    ::operator delete[] (memory, kAlignment);
}

DelayMemory allocateDelayMemory (std::size_t numSamples)
{
    // Aligned to a huge page, so that the system can back all but the block's tail with them.
    const auto bytes = numSamples * sizeof (float);
    auto* block = ::operator new[] (bytes, kAlignment, std::nothrow);
    if (block == nullptr)
        return {};

#if defined(__linux__)
    // Only advice: where it is refused the memory works the same on ordinary pages.
    madvise (block, bytes, MADV_HUGEPAGE);
#endif

    std::memset (block, 0, bytes);
    return DelayMemory (static_cast<float*> (block));
}
} // namespace zentrove
