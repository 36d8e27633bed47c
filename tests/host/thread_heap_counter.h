#pragma once

#include <cstddef>

namespace veilcast::host
{
// Counts the heap calls of the calling thread while an instance is alive: every malloc, calloc,
// realloc, aligned allocation and free, which is also where operator new and delete of every
// library end up. The host test executable exports these functions, so a plug-in module it loads
// calls them too; under AddressSanitizer or ThreadSanitizer the sanitizer's allocator reports
// them instead.
class ThreadHeapCounter
{
public:
    ThreadHeapCounter();
    ~ThreadHeapCounter();

    ThreadHeapCounter (const ThreadHeapCounter&) = delete;
    ThreadHeapCounter& operator= (const ThreadHeapCounter&) = delete;

    std::size_t allocations() const;
    std::size_t deallocations() const;

    // False under ThreadSanitizer: its allocator reports aligned allocations (aligned_alloc,
    // posix_memalign, aligned operator new) to nobody, though it reports their release.
    static bool seesAlignedAllocations();
};
} // namespace veilcast::host
