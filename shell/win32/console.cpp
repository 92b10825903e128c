// The diagnostics console: the message traces, and what closing the console
// window does to the viewer.
#include "platform/console.h"
#include "shell/message_names.h"
#include "shell/win32/viewer.h"

void TraceMessage(const char* prefix, UINT message, WPARAM wParam, LPARAM lParam) {
    // The traces show 32 bits of each parameter, also in the 64-bit build.
    ConsolePrintf("%s: %s [%08x %08x]\n", prefix, MessageName(message), static_cast<unsigned>(wParam),
                  static_cast<unsigned>(lParam));
}

namespace {
// The console's close box, logoff and shutdown end the whole process as soon
// as this returns; Ctrl+C and Ctrl+Break would end it at once without a
// handler.  Either way the viewer is asked to close as if its own close box
// had been used, so that the settings are saved.
BOOL WINAPI ConsoleControl(DWORD event) {
    HWND window = hMain;
    // Before the window exists there is nothing to save: the default ends it.
    if (!window) return FALSE;
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    // The process ends when the viewer's shutdown is done; until then this
    // thread must not return.  The system gives it about five seconds.
    Sleep(5000);
    return TRUE;
}
}  // namespace

void WatchConsoleClose() {
    static bool installed;
    if (installed) return;
    // A program started in a new process group inherits Ctrl+C switched
    // off; in the viewer's own console it is to close the viewer.
    SetConsoleCtrlHandler(nullptr, FALSE);
    installed = SetConsoleCtrlHandler(ConsoleControl, TRUE) != 0;
}
