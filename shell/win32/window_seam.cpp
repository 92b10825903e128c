// The core's view of the main window, carried out with Win32 calls.  Any
// thread may call these; what must happen on the UI thread is posted to it.
#include "core/settings.h"
#include "platform/window.h"
#include "resources/resource_ids.h"
#include "shell/win32/viewer.h"

void ShowMessageBox(const char* caption, const char* text, int icon) {
    UINT style = icon == BOX_WARNING ? MB_ICONEXCLAMATION : icon == BOX_ERROR ? MB_ICONHAND : MB_OK;
    MessageBoxA(hMain, text, caption, style);
}

// Without a window a post would land in the calling thread's own queue,
// and a null window in InvalidateRect means every window on the screen.
void PostToMainWindow(uint32_t message, intptr_t wParam, intptr_t lParam) {
    if (!hMain) return;
    PostMessageA(hMain, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
}

void InvalidateClientArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!hMain) return;
    RECT area = {left, top, right, bottom};
    InvalidateRect(hMain, &area, FALSE);
}

void SoundErrorBeep() { MessageBeep(MB_ICONHAND); }

// Both menus, by command id: the popup sits inside its holder so that the
// same id reaches it as it reaches the menu bar.
void SetMenuItemChecked(int id, bool on) {
    UINT flags = MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED);
    if (hMenuBar) CheckMenuItem(hMenuBar, static_cast<UINT>(id), flags);
    if (popupHolder) CheckMenuItem(popupHolder, static_cast<UINT>(id), flags);
}

void SetMenuItemEnabled(int id, bool on) {
    UINT flags = MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED);
    if (hMenuBar) EnableMenuItem(hMenuBar, static_cast<UINT>(id), flags);
    if (popupHolder) EnableMenuItem(popupHolder, static_cast<UINT>(id), flags);
}

// SetTimer fails for a window of another thread, and the refresh schedule
// changes on the CommandThread too: the UI thread sets the timer.  The
// schedule posts its changes in order under its own lock, so the last
// message carries the period that holds.
void StartWindowTimer(int periodMs) { PostToMainWindow(UM_WINDOWTIMER, periodMs, 0); }

void StopWindowTimer() { PostToMainWindow(UM_WINDOWTIMER, 0, 0); }

bool WindowSetTitle(const char* title) { return !hMain || SetWindowTextA(hMain, title); }

void WindowSetMenuBar(bool on) { ApplyMenuBar(on); }
void WindowSetTitleBar(bool on) { ApplyTitleBar(on); }
void WindowSetCircular(bool on) { ApplyCircular(on); }

void WindowSetHover(bool on) {
    if (hMain && GetWindowThreadProcessId(hMain, nullptr) != GetCurrentThreadId()) {
        PostToMainWindow(UM_APPLYHOVER, 0, 0);
        return;
    }
    ApplyHover(on);
}

void WindowSetConsole(bool on) {
    if (on) WatchConsoleClose();
    SwitchConsoleWindow(on);
    if (hCommandDialog) CheckDlgButton(hCommandDialog, IDC_COMMAND_CONSOLE, on ? BST_CHECKED : BST_UNCHECKED);
}
