/*
 * Hands out zeroed read-write pages straight from the system; they must go back through the free
 * functions here, not the C heap.
 */
#include "platform/large_memory.h"

#include <windows.h>

#include <cstdlib>

void* AllocateLarge(size_t bytes) {
    // Committed pages come zeroed.
    return VirtualAlloc(nullptr, bytes ? bytes : 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void FreeLarge(void* memory, size_t) {
    if (memory) VirtualFree(memory, 0, MEM_RELEASE);
}

void* AllocatePresent(size_t bytes) { return AllocateLarge(bytes); }

void FreePresent(void* memory, size_t bytes) { FreeLarge(memory, bytes); }
