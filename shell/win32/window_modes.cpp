// The window commands and the sizing border, the square window and what a
// system command changes before the default procedure carries it out.  The
// preview's shape belongs to the window it lives in: nothing here changes it.
#include <vector>

#include "core/redraw.h"
#include "core/settings.h"
#include "platform/surface.h"
#include "render/render_state.h"
#include "resources/resource_ids.h"
#include "shell/menu_state.h"
#include "shell/refresh.h"
#include "shell/win32/viewer.h"
#include "shell/window_rules.h"
#include "shell/window_shape.h"

void SetThickFrame(bool on) {
    if (previewMode || !hMain) return;
    const LONG_PTR bits = WS_BORDER | WS_THICKFRAME;
    LONG_PTR style = GetWindowLongPtrA(hMain, GWL_STYLE);
    SetWindowLongPtrA(hMain, GWL_STYLE, on ? (style | bits) : (style & ~bits));
    GlobeSettings.thickFrame = on;
    // The new frame takes effect, and the client area is recomputed, only
    // when the window is told its frame changed.
    RECT r;
    GetWindowRect(hMain, &r);
    SetWindowPos(hMain, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED);
}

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

bool PaintKeyedGlobe(HDC dc, const PaintPlan& plan) {
    const GlobeSurface& globe = Bitmaps.globe;
    int32_t width = plan.target.right - plan.target.left, height = plan.target.bottom - plan.target.top;
    if (!globe.bits || width <= 0 || height <= 0) return false;
    int32_t stride = ((24 * width + 31) / 32) * 4;
    // Painting runs on the UI thread only; the buffer is kept for the next
    // paint, which is usually of the same rows.
    static std::vector<uint8_t> scratch;
    scratch.resize(static_cast<size_t>(stride) * height);
    GdiFlush();
    CopyGlobeKeepingKey(globe.bits, globe.stride, globe.size, plan.sourceX, plan.sourceY, width, height, scratch.data(),
                        stride);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return SetDIBitsToDevice(dc, plan.target.left, plan.target.top, width, height, 0, 0, 0, height, scratch.data(),
                             &info, DIB_RGB_COLORS) != 0;
}
