#pragma once
#include <cstddef>
#include <new>

// Zeroed memory for the multi-megabyte pixel buffers.  Touching such a
// buffer page by page costs thousands of page faults, more than decoding
// or drawing into it; these come from the system in large pages where it
// offers them.  Null when the memory cannot be had.
void* AllocateLarge(size_t bytes);
void FreeLarge(void* memory, size_t bytes);

// Zeroed memory for a buffer of a few hundred kilobytes that is written
// whole at once: where the system can, all its pages are made present in
// one call instead of faulting in one by one (on a virtual machine each
// fault can cost more than writing the page).  Null when the memory cannot
// be had.
void* AllocatePresent(size_t bytes);
void FreePresent(void* memory, size_t bytes);

// A standard allocator over them, for byte vectors of pixels.
template <typename T>
struct LargeAllocator {
    typedef T value_type;
    LargeAllocator() = default;
    template <typename U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(size_t n) {
        void* memory = AllocateLarge(n * sizeof(T));
        if (!memory) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t n) { FreeLarge(memory, n * sizeof(T)); }
    template <typename U>
    bool operator==(const LargeAllocator<U>&) const { return true; }
    template <typename U>
    bool operator!=(const LargeAllocator<U>&) const { return false; }
};
