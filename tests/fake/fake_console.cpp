// The console of the test binary: everything printed is kept for the
// tests to read back.
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/sync.h"
#include "tests/fake/recorder.h"

namespace {
Lock* consoleLock = NewLock();
std::string printed;
}  // namespace

void ConsoleVPrintf(const char* format, va_list args) {
    char buffer[4096];
    vsnprintf(buffer, sizeof buffer, format, args);
    LockGuard guard(consoleLock);
    printed += buffer;
}

void ConsolePrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ConsoleVPrintf(format, args);
    va_end(args);
}

std::string TakeConsoleOutput() {
    LockGuard guard(consoleLock);
    std::string taken;
    taken.swap(printed);
    return taken;
}
