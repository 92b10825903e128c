#pragma once
#include <cstdarg>

// The program's standard output: QUERY lines, "=> ..." results and the
// diagnostic trace all go here.  Each call writes one formatted piece whole.
void ConsolePrintf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
void ConsoleVPrintf(const char* format, va_list args);
