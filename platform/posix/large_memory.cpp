/*
 * Hands out zeroed memory, from the heap below 256 KB and from anonymous mappings otherwise.
 * FreeLarge picks free or munmap by the byte count alone, so it must get the count AllocateLarge
 * was given. AllocatePresent always maps, so its memory goes back through FreePresent.
 */
#include "platform/large_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace {
const size_t kHugePage = 2 * 1024 * 1024;
const size_t kSmall = 256 * 1024;

size_t Rounded(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
}  // namespace

void* AllocateLarge(size_t bytes) {
    if (bytes < kSmall) return calloc(1, bytes ? bytes : 1);
    // Map a huge page more than needed, keep the aligned middle and give
    // the ends back: the kernel can then back it with huge pages.
    size_t length = Rounded(bytes);
    void* mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    // With start 0.5 MB past a boundary and length 4 MB, 1.5 MB goes back in front and 0.5 MB
    // behind. An already aligned start gives back the whole spare 2 MB behind.
    uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) munmap(mapped, aligned - start);
    size_t tail = (start + length + kHugePage) - (aligned + length);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + length), tail);
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);  // advice only
    return reinterpret_cast<void*>(aligned);
}

void* AllocatePresent(size_t bytes) {
    void* mapped =
        mmap(nullptr, bytes ? bytes : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return mapped == MAP_FAILED ? nullptr : mapped;
}

void FreePresent(void* memory, size_t bytes) {
    if (memory) munmap(memory, bytes ? bytes : 1);
}

void FreeLarge(void* memory, size_t bytes) {
    if (!memory) return;
    if (bytes < kSmall) {
        free(memory);
        return;
    }
    // The mapping kept is the rounded length: 300 KB asked for means 2 MB to unmap.
    munmap(memory, Rounded(bytes));
}
