// The window commands and the sizing border, the square window and what a
// system command changes before the default procedure carries it out.  The
// preview's shape belongs to the window it lives in: nothing here changes it.
#include "core/redraw.h"
#include "core/settings.h"
#include "resources/resource_ids.h"
#include "shell/menu_state.h"
#include "shell/refresh.h"
#include "shell/win32/viewer.h"
#include "shell/window_shape.h"

namespace {
void MakeSquare() {
    RECT r;
    if (hMain && GetWindowRect(hMain, &r)) {
        WindowBox window{r.left, r.top, r.right - r.left, r.bottom - r.top}, square;
        if (SquareWindowBox(window, GlobeSettings.clientWidth, GlobeSettings.clientHeight, &square)) {
            SetWindowPos(hMain, nullptr, square.x, square.y, square.width, square.height, SWP_SHOWWINDOW);
        }
    }
    RequestRedraw();
}
}  // namespace

namespace {
void ShowWithBars(int showCommand) {
    SetTitleBar(true);
    SetMenuBar(true);
    ShowWindow(hMain, showCommand);
}
}  // namespace

void WindowCommand(int id) {
    bool circular = GlobeSettings.circular != 0;
    switch (id) {
    case ID_SQUARE:
        MakeSquare();
        break;
    case ID_FULLSCREEN:
        // The circular window has no frame to take away; F5 would only
        // stretch its disc.
        if (circular) break;
        SetMenuBar(false);
        SetTitleBar(false);
        ShowWindow(hMain, SW_MAXIMIZE);
        break;
    case ID_MAXIMIZE:
        ShowWithBars(SW_MAXIMIZE);
        break;
    case ID_MINIMIZE:
        ShowWithBars(SW_MINIMIZE);
        break;
    case ID_RESTORE:
        // Leaving the circular window is restoring enough: its size and
        // state stay as they are.
        if (circular) {
            SetCircular(false);
        } else {
            ShowWithBars(SW_RESTORE);
        }
        break;
    case ID_CIRCULAR:
        SetCircular(!circular);
        break;
    case ID_MENUBAR:
        SetMenuBar(GlobeSettings.menuBar == 0);
        break;
    case ID_TITLEBAR:
        SetTitleBar(GlobeSettings.titleBar == 0);
        break;
    default:
        break;
    }
}

void BeforeSystemCommand(WPARAM command) {
    switch (command & 0xFFF0) {
    case SC_RESTORE:
        if (GlobeSettings.circular) SetCircular(false);
        SetTitleBar(true);
        SetMenuBar(true);
        RequestRedraw();
        break;
    case SC_MINIMIZE:
        // Nobody sees the sun move on a minimised window; the next finished
        // drawing starts the timer again.
        SetRefreshTimer(0);
        break;
    case SC_MAXIMIZE:
        RequestRedraw();
        break;
    default:
        break;
    }
}
