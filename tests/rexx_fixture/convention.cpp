#include "tests/rexx_fixture/convention.h"

#include <windows.h>

#include <cstdio>

long CallHostHandler(const char* what, void* handler, void* first, void* second, void* third) {
#if defined(__i386__)
    long result;
    long moved;
    // The arguments are pushed and the call made here, so the compiler
    // cannot fold a wrong pop into its own stack adjustments; %edi is kept
    // across the call by both conventions.
    __asm__ volatile(
        "movl %%esp, %%edi\n\t"
        "pushl %4\n\t"
        "pushl %3\n\t"
        "pushl %2\n\t"
        "call *%5\n\t"
        "movl %%esp, %%ecx\n\t"
        "subl %%edi, %%ecx\n\t"
        "movl %%edi, %%esp\n\t"
        : "=a"(result), "=c"(moved)
        : "r"(first), "r"(second), "r"(third), "r"(handler)
        : "edi", "edx", "memory", "cc");
    if (moved != 0) {
        fprintf(stderr, "test interpreter: the %s handler left the stack %ld bytes off: wrong calling convention\n",
                what, moved);
        fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 70);
    }
    return result;
#else
    (void)what;
    return reinterpret_cast<FixtureHandler>(handler)(first, second, third);
#endif
}
