/*
 * Replaces the global operator new and delete with versions over malloc and free that count calls
 * and can be made to fail. The replacements funnel into allocate and release, which consult a
 * thread-local switch and shared atomic totals. AllocationCounter zeroes the totals and turns the
 * switch on for its own thread, while AllocationFailure lowers a size threshold that applies to
 * all threads. As the totals are shared, a second counter started during the life of a first wipes
 * the first one's figures.
 */
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

#if defined(__has_feature)
    #if __has_feature(address_sanitizer)
        #define VEILCAST_ASAN 1
    #endif
#endif
#if defined(__SANITIZE_ADDRESS__)
    #define VEILCAST_ASAN 1
#endif

#if VEILCAST_ASAN
    #include <sanitizer/allocator_interface.h>
#endif

namespace
{
// Only the thread that made the counter is counted: the code under test runs on it.
thread_local bool counting = false;
// These atomics are constant-initialised, so an operator new that runs during static
// initialisation already finds them valid.
std::atomic<std::size_t> allocations { 0 };
std::atomic<std::size_t> deallocations { 0 };
std::atomic<std::size_t> bytesAllocated { 0 };
// The largest size_t means that no ordinary request fails.
std::atomic<std::size_t> smallestFailingSize { std::numeric_limits<std::size_t>::max() };

void countAllocation (std::size_t size)
{
    if (counting)
    {
        allocations.fetch_add (1, std::memory_order_relaxed);
        bytesAllocated.fetch_add (size, std::memory_order_relaxed);
    }
}

void countDeallocation (const void* pointer)
{
    // Deleting null is legal and releases nothing, so it is not counted.
    if (pointer != nullptr && counting)
        deallocations.fetch_add (1, std::memory_order_relaxed);
}

// Plain malloc and free underneath, which AddressSanitizer keeps checking.
void* allocate (std::size_t size, std::size_t alignment)
{
    // Tested before counting, so a request refused here leaves the totals unchanged.
    if (size >= smallestFailingSize.load (std::memory_order_relaxed))
        return nullptr;

    countAllocation (size);
    // malloc may answer null for zero bytes, which would look like a failure. A request of size 0
    // is counted as 0 bytes but asks malloc for 1.
    const auto bytes = size == 0 ? 1 : size;
    // The forms without an alignment pass 0 and end here, because malloc already aligns for
    // max_align_t.
    if (alignment <= alignof (std::max_align_t))
        return std::malloc (bytes);

    void* pointer = nullptr;
    // posix_memalign reports failure through its result, not through the pointer. Its memory is
    // released by free like the rest.
    return posix_memalign (&pointer, alignment, bytes) == 0 ? pointer : nullptr;
}

void* allocateOrThrow (std::size_t size, std::size_t alignment)
{
    if (auto* pointer = allocate (size, alignment))
        return pointer;
    throw std::bad_alloc();
}

void release (void* pointer)
{
    countDeallocation (pointer);
    std::free (pointer);
}

#if VEILCAST_ASAN
// The sanitizer's allocator reports malloc and free of every library, not only operator new.
void mallocHook (const volatile void*, std::size_t size)
{
    countAllocation (size);
}

void freeHook (const volatile void* pointer)
{
    countDeallocation (const_cast<const void*> (pointer));
}

// Runs during static initialisation. The result is kept because countsMalloc reports whether
// installing the hooks worked.
const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks (mallocHook, freeHook) != 0;
#endif
} // namespace

// The array, nothrow and aligned forms are replaced as well, so that memory from one allocator
// never reaches the other's release.
void* operator new (std::size_t size) { return allocateOrThrow (size, 0); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, 0); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, 0); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, 0); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, static_cast<std::size_t> (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, static_cast<std::size_t> (alignment)); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocate (size, static_cast<std::size_t> (alignment)); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocate (size, static_cast<std::size_t> (alignment)); }

// free needs neither size nor alignment, so the delete forms drop those arguments.
void operator delete (void* pointer) noexcept { release (pointer); }
void operator delete[] (void* pointer) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }

namespace veilcast::testing
{
AllocationCounter::AllocationCounter()
{
    allocations.store (0);
    deallocations.store (0);
    bytesAllocated.store (0);
    // Switched on last, after the totals have been zeroed.
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = false;
}

HeapActivity AllocationCounter::activity() const
{
    // Three separate loads; read on the counted thread, they belong together, since nothing else
    // adds to them.
    return { allocations.load(), deallocations.load(), bytesAllocated.load() };
}

bool AllocationCounter::countsMalloc()
{
#if VEILCAST_ASAN
    return hooksInstalled;
#else
    return false;
#endif
}

AllocationFailure::AllocationFailure (std::size_t smallest)
{
    smallestFailingSize.store (smallest);
}

AllocationFailure::~AllocationFailure()
{
    // Back to the largest value, not to an earlier threshold, so these objects are not meant to be
    // nested.
    smallestFailingSize.store (std::numeric_limits<std::size_t>::max());
}
} // namespace veilcast::testing
