#pragma once

#include <cstddef>

namespace veilcast::testing
{
struct HeapActivity
{
    std::size_t allocations = 0;
    std::size_t deallocations = 0;
    std::size_t bytesAllocated = 0;
};

// Counts the heap allocations and releases of the calling thread while an instance is alive.
// A binary that compiles allocation_counter.cpp has the global operator new and delete
// replaced; under AddressSanitizer calls of malloc and free are counted too.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    HeapActivity activity() const;

    // True when calls of malloc and free are counted as well as operator new and delete.
    static bool countsMalloc();
};

// Makes every operator new of at least the given size fail while an instance is alive: the
// nothrow forms return null, the others throw std::bad_alloc.
class AllocationFailure
{
public:
    explicit AllocationFailure (std::size_t smallestFailingSize);
    ~AllocationFailure();

    AllocationFailure (const AllocationFailure&) = delete;
    AllocationFailure& operator= (const AllocationFailure&) = delete;
};
} // namespace veilcast::testing
