// Standard output of the viewer.  Every print is written whole under one
// lock, which the console switch takes too, so no thread prints into a
// stream that is being replaced.
#include <cstdio>

#include "platform/console.h"
#include "platform/sync.h"
#include "shell/win32/viewer.h"

namespace {
Lock* printLock = NewLock();
// Output that the caller sent to a file or a pipe belongs to the caller:
// opening the console window must not take it away.
bool outputRedirected;
}  // namespace

void NoteRedirectedOutput() {
    DWORD type = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE));
    outputRedirected = type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

void SwitchConsoleWindow(bool on) {
    LockGuard guard(printLock);
    if (on) {
        AllocConsole();
        if (!outputRedirected && freopen("CONOUT$", "w", stdout)) setvbuf(stdout, nullptr, _IONBF, 0);
    } else {
        fflush(stdout);
        FreeConsole();
    }
}

void ConsoleVPrintf(const char* format, va_list args) {
    LockGuard guard(printLock);
    vfprintf(stdout, format, args);
    fflush(stdout);
}

void ConsolePrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ConsoleVPrintf(format, args);
    va_end(args);
}
