#include <cstdio>

#include "platform/console.h"

void ConsoleVPrintf(const char* format, va_list args) {
    vfprintf(stdout, format, args);
    // Lines must appear at once: other threads print too, and a console
    // opened later must not miss what was buffered.
    fflush(stdout);
}

void ConsolePrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ConsoleVPrintf(format, args);
    va_end(args);
}
