/*
 * Feeds ScopedAllocationCounter by adding each heap allocation made on the current thread to a
 * thread-local total, but only while a counter on that thread has switched counting on. Under an
 * address or thread sanitizer the count comes from the sanitizer's allocation hook. Otherwise the
 * C allocation functions and the global operator new and delete are replaced here, and the C
 * functions forward to the C library's internal ones. A counter remembers the total when it is
 * built and reports the difference, so nested counters each see their own scope.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define VORTELIN_SANITIZER_ALLOCATOR 1
 #endif
#elif defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define VORTELIN_SANITIZER_ALLOCATOR 1
#endif

namespace
{
    // Both are thread-local, so allocations on other threads are never counted and never disturb a
    // count.
    thread_local bool counting = false;
    thread_local size_t allocations = 0;

    void noteAllocation() noexcept
    {
        if (counting)
            ++allocations;
    }
}

#if VORTELIN_SANITIZER_ALLOCATOR
// A sanitizer brings its own allocator, which must stay in charge; it reports every allocation,
// operator new's included, to these hooks.
#include <sanitizer/allocator_interface.h>

namespace
{
    void onAllocation (const volatile void*, std::size_t) { noteAllocation(); }
    void onRelease (const volatile void*) {}

    // Using the call as a namespace-scope initializer installs the hooks during static
    // initialization, before any test runs. Releases go to a hook that does nothing, so only
    // allocations are counted.
    [[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
}
#else
// Every heap allocation on the thread is counted: the C allocation functions are replaced
// (forwarding to the C library's own), so memory taken with std::malloc, as JUCE's HeapBlock
// does, is caught as well as operator new, which is built on them.
extern "C"
{
    // The C library's own allocators, which the replacements below forward to, so they do not call
    // themselves.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
}

namespace
{
    void* allocate (std::size_t size)
    {
        // Size zero is raised to one byte, so operator new still gets a distinct non-null block.
        // std::malloc is the replaced one, so each operator new is counted exactly once.
        if (auto* memory = std::malloc (size == 0 ? 1 : size))
            return memory;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        const auto align = static_cast<std::size_t> (alignment);
        // The size is rounded up to a multiple of the alignment, which aligned_alloc requires. For
        // example, 10 bytes at alignment 16 gives (10 + 15) / 16 * 16 = 16, and 0 bytes gives 0,
        // which is then replaced by one alignment.
        const auto rounded = (size + align - 1) / align * align;

        if (auto* memory = std::aligned_alloc (align, rounded == 0 ? align : rounded))
            return memory;

        throw std::bad_alloc();
    }
}
#endif

// The thread's total is never reset, so the counter keeps its value at this moment and reports
// only what comes after.
ScopedAllocationCounter::ScopedAllocationCounter()
    : wasCounting (counting), countBefore (allocations)
{
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    // The outer counter's setting is restored, so a nested counter ending does not stop an
    // enclosing one; the outer count still includes the inner scope's allocations.
    counting = wasCounting;
}

size_t ScopedAllocationCounter::count() const
{
    return allocations - countBefore;
}

#if ! VORTELIN_SANITIZER_ALLOCATOR
extern "C"
{
    void* malloc (std::size_t size)                                 { noteAllocation(); return __libc_malloc (size); }
    void* calloc (std::size_t count, std::size_t size)              { noteAllocation(); return __libc_calloc (count, size); }
    // Each realloc call counts as one, whatever it does to the block.
    void* realloc (void* memory, std::size_t size)                  { noteAllocation(); return __libc_realloc (memory, size); }
    void* aligned_alloc (std::size_t alignment, std::size_t size)   { noteAllocation(); return __libc_memalign (alignment, size); }
    void* memalign (std::size_t alignment, std::size_t size)        { noteAllocation(); return __libc_memalign (alignment, size); }

    int posix_memalign (void** memory, std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        *memory = __libc_memalign (alignment, size);
        return *memory != nullptr ? 0 : 12; // ENOMEM
    }
}

// Operator new goes through allocate, and through it the counted malloc, which is why every delete
// below can release with std::free.
void* operator new (std::size_t size)                                          { return allocate (size); }
void* operator new[] (std::size_t size)                                        { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept          { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept        { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t alignment)              { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment)            { return allocateAligned (size, alignment); }
void operator delete (void* memory) noexcept                                   { std::free (memory); }
void operator delete[] (void* memory) noexcept                                 { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept                      { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept                    { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept                 { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept               { std::free (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept    { std::free (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept  { std::free (memory); }
#endif
