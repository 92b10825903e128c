/*
 * Forwards each call to a system function looked up at run time, or returns a failure value if
 * there is none. Each library's handle and flag persist between calls, while the function's
 * address is looked up on every call.
 */
#include "shell/win32/late_bound.h"

#include <shellapi.h>

#include "platform/win32/system_library.h"

namespace {
// The function `name` of the system library `library`, found once; null
// if either is missing.  Only the UI thread calls these.
template <typename Function>
Function Find(HMODULE& module, bool& tried, const char* library, const char* name) {
    if (!tried) {
        // Set before the load, so a failure is remembered too: later calls return null without
        // another attempt.
        tried = true;
        module = LoadSystemLibrary(library);
    }
    return module ? LibraryFunction<Function>(module, name) : nullptr;
}

HMODULE dialogLibrary = nullptr;
bool dialogTried = false;
HMODULE shellLibrary = nullptr;
bool shellTried = false;
}  // namespace

BOOL OpenFileDialog(OPENFILENAMEA* dialog) {
    auto open = Find<decltype(&GetOpenFileNameA)>(dialogLibrary, dialogTried, "comdlg32.dll", "GetOpenFileNameA");
    return open ? open(dialog) : FALSE;
}

DWORD FileDialogError() {
    auto error =
        Find<decltype(&CommDlgExtendedError)>(dialogLibrary, dialogTried, "comdlg32.dll", "CommDlgExtendedError");
    // Nonzero, so a caller can tell this from a cancelled dialog, for which the system function
    // gives 0.
    return error ? error() : CDERR_INITIALIZATION;
}

HINSTANCE ShellOpen(HWND owner, const char* operation, const char* file, const char* parameters,
                    const char* folder, int show) {
    auto execute = Find<decltype(&ShellExecuteA)>(shellLibrary, shellTried, "shell32.dll", "ShellExecuteA");
    // ShellExecuteA reports success as a value above 32; this code is 32, so a `<= 32` test
    // catches it.
    if (!execute) return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_DLLNOTFOUND));
    return execute(owner, operation, file, parameters, folder, show);
}
