/*
 * Counts one thread's heap calls by standing in front of the allocator: either the public
 * allocation functions are defined here and forward to glibc, or a sanitizer calls two hooks. Both
 * routes add to shared totals, and only while the calling thread's flag is set. Creating a counter
 * clears the totals and raises the flag; destroying it lowers the flag. Since the totals are
 * shared by the process, two counters must not be alive at once.
 */
#include "tests/host/thread_heap_counter.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

// AddressSanitizer and ThreadSanitizer replace the allocator of the whole process.
#if defined(__has_feature)
    #if __has_feature(address_sanitizer)
        #define VEILCAST_SANITIZER_ALLOCATOR 1
    #endif
    #if __has_feature(thread_sanitizer)
        #define VEILCAST_SANITIZER_ALLOCATOR 1
        #define VEILCAST_THREAD_SANITIZER 1
    #endif
#endif
#if defined(__SANITIZE_ADDRESS__)
    // GCC announces its sanitizers by these macros. Defining a macro again with the same value is
    // allowed, so both kinds of check may match.
    #define VEILCAST_SANITIZER_ALLOCATOR 1
#endif
#if defined(__SANITIZE_THREAD__)
    #define VEILCAST_SANITIZER_ALLOCATOR 1
    #define VEILCAST_THREAD_SANITIZER 1
#endif

#if VEILCAST_SANITIZER_ALLOCATOR
    #include <sanitizer/allocator_interface.h>
#endif

namespace
{
// The constant initial value needs no code to run, so malloc can read the flag on a thread's very
// first call.
thread_local bool counting = false;
std::atomic<std::size_t> allocationCount { 0 };
std::atomic<std::size_t> deallocationCount { 0 };

void countAllocation()
{
    // No other data is published through the count, so relaxed order is enough.
    if (counting)
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}

void countDeallocation (const volatile void* pointer)
{
    if (pointer != nullptr && counting)
        deallocationCount.fetch_add (1, std::memory_order_relaxed);
}

#if VEILCAST_SANITIZER_ALLOCATOR
// The sanitizer replaces the allocator of the whole process and reports each call here.
void mallocHook (const volatile void*, std::size_t)
{
    countAllocation();
}

void freeHook (const volatile void* pointer)
{
    countDeallocation (pointer);
}

// Initialising this constant is what installs the hooks.
[[maybe_unused]] const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks (mallocHook, freeHook) != 0;
#endif
} // namespace

#if ! VEILCAST_SANITIZER_ALLOCATOR
// glibc's allocator under its own names; the functions below take the public names in front of it.
extern "C"
{
void* __libc_malloc (std::size_t size);
void* __libc_calloc (std::size_t count, std::size_t size);
void* __libc_realloc (void* pointer, std::size_t size);
void* __libc_memalign (std::size_t alignment, std::size_t size);
void* __libc_valloc (std::size_t size);
void* __libc_pvalloc (std::size_t size);
void __libc_free (void* pointer);
}

// C linkage and default visibility let the dynamic linker bind other libraries' calls to these
// definitions, even in a build that hides symbols.
#define VEILCAST_EXPORTED extern "C" __attribute__ ((visibility ("default")))

VEILCAST_EXPORTED void* malloc (std::size_t size) noexcept
{
    countAllocation();
    // Calling the public name here would come straight back into this function.
    return __libc_malloc (size);
}

VEILCAST_EXPORTED void* calloc (std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (count, size);
}

VEILCAST_EXPORTED void* realloc (void* pointer, std::size_t size) noexcept
{
    // A realloc counts as one allocation and no release, even when the block moves.
    countAllocation();
    return __libc_realloc (pointer, size);
}

VEILCAST_EXPORTED void* reallocarray (void* pointer, std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    // Tests for overflow without multiplying: with a 64-bit size_t, 2^61 items of 8 bytes would
    // wrap to 0, but 2^61 is above SIZE_MAX / 8 and is refused.
    if (size != 0 && count > SIZE_MAX / size)
    {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc (pointer, count * size);
}

VEILCAST_EXPORTED void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

VEILCAST_EXPORTED void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

VEILCAST_EXPORTED int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32 and
    // is refused. Errors are returned, and *result stays untouched.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    auto* pointer = __libc_memalign (alignment, size);
    if (pointer == nullptr)
        return ENOMEM;

    *result = pointer;
    return 0;
}

VEILCAST_EXPORTED void* valloc (std::size_t size) noexcept
{
    countAllocation();
    return __libc_valloc (size);
}

VEILCAST_EXPORTED void* pvalloc (std::size_t size) noexcept
{
    countAllocation();
    return __libc_pvalloc (size);
}

VEILCAST_EXPORTED void free (void* pointer) noexcept
{
    countDeallocation (pointer);
    __libc_free (pointer);
}
#endif

namespace veilcast::host
{
ThreadHeapCounter::ThreadHeapCounter()
{
    // Cleared before the flag goes up, so that nothing counted for this instance is wiped.
    allocationCount.store (0);
    deallocationCount.store (0);
    counting = true;
}

ThreadHeapCounter::~ThreadHeapCounter()
{
    counting = false;
}

std::size_t ThreadHeapCounter::allocations() const
{
    return allocationCount.load();
}

std::size_t ThreadHeapCounter::deallocations() const
{
    return deallocationCount.load();
}

bool ThreadHeapCounter::seesAlignedAllocations()
{
#if VEILCAST_THREAD_SANITIZER
    return false;
#else
    return true;
#endif
}
} // namespace veilcast::host
