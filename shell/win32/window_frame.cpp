// The window side of the menu-bar, title-bar and circular settings.  The
// settings themselves and their check marks are kept by the portable
// setters; these only reshape the window, and never a preview, whose shape
// belongs to the window it lives in.
#include "core/settings.h"
#include "platform/console.h"
#include "resources/resource_ids.h"
#include "shell/menu_state.h"
#include "shell/win32/viewer.h"
#include "shell/window_shape.h"

namespace {
// What the window's frame was last made from.
struct Frame {
    HWND window;
    LONG_PTR style, exStyle;
    HMENU menu;
};
Frame framed = {nullptr, 0, 0, nullptr};

Frame CurrentFrame() {
    return Frame{hMain, GetWindowLongPtrA(hMain, GWL_STYLE), GetWindowLongPtrA(hMain, GWL_EXSTYLE), GetMenu(hMain)};
}

bool SameFrame(const Frame& a, const Frame& b) {
    return a.window == b.window && a.style == b.style && a.exStyle == b.exStyle && a.menu == b.menu;
}

// A style change takes effect, and the client area is recomputed, only
// when the window is told its frame changed.  Start-up applies the bars and
// the thick frame twice over, and the circular setting applies the bars
// once more: under Wine each re-frame of the hidden window costs about a
// millisecond on the way to the first globe, for a frame that has not
// changed.  A visible window is always re-framed, as the move to the top
// and the activation that come with it are part of what the user sees.
void Reframe(UINT moreFlags = 0) {
    const Frame now = CurrentFrame();
    if (moreFlags == 0 && !IsWindowVisible(hMain) && SameFrame(now, framed)) return;
    framed = now;
    RECT r;
    GetWindowRect(hMain, &r);
    SetWindowPos(hMain, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED | moreFlags);
}

void ChangeStyle(LONG_PTR bits, bool on) {
    LONG_PTR style = GetWindowLongPtrA(hMain, GWL_STYLE);
    SetWindowLongPtrA(hMain, GWL_STYLE, on ? (style | bits) : (style & ~bits));
}
}  // namespace

void SetThickFrame(bool on) {
    if (previewMode || !hMain) return;
    ChangeStyle(WS_BORDER | WS_THICKFRAME, on);
    GlobeSettings.thickFrame = on;
    Reframe();
}

void ApplyMenuBar(bool on) {
    if (previewMode || !hMain) return;
    HMENU menu = on ? hMenuBar : nullptr;
    // Setting the menu a hidden window already has would only re-frame it
    // once more.
    if (GetMenu(hMain) != menu || IsWindowVisible(hMain)) SetMenu(hMain, menu);
    Reframe();
}

void ApplyTitleBar(bool on) {
    if (previewMode || !hMain) return;
    ChangeStyle(WS_DLGFRAME, on);
    Reframe();
    if (on) SetThickFrame(true);
}

void ApplyCircular(bool on) {
    if (previewMode || !hMain) return;
    LONG_PTR exStyle = GetWindowLongPtrA(hMain, GWL_EXSTYLE);
    if (on) {
        ChangeStyle(WS_CAPTION | WS_THICKFRAME, false);
        SetMenu(hMain, nullptr);
        SetWindowLongPtrA(hMain, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
        SetLayeredWindowAttributes(hMain, RGB(COLOUR_KEY_RED, COLOUR_KEY_GREEN, COLOUR_KEY_BLUE), 255, LWA_COLORKEY);
        Reframe(SWP_SHOWWINDOW);
        // The bars are gone, and a right click always opens the popup menu.
        CheckMenuCommand(ID_TITLEBAR, false);
        CheckMenuCommand(ID_MENUBAR, false);
        CheckMenuCommand(ID_FOCUSRIGHT, false);
    } else {
        SetWindowLongPtrA(hMain, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
        SetThickFrame(true);
        SetTitleBar(GlobeSettings.titleBar != 0);
        SetMenuBar(GlobeSettings.menuBar != 0);
        CheckMenuCommand(ID_FOCUSRIGHT, GlobeSettings.focusRight != 0);
    }
    // While circular only Restore and Circular window lead back.
    static const int kShapeItems[] = {ID_TITLEBAR, ID_MENUBAR, ID_FOCUSRIGHT, ID_FULLSCREEN,
                                      ID_SQUARE,   ID_MAXIMIZE, ID_MINIMIZE};
    for (int id : kShapeItems) EnableMenuCommand(id, !on);
    ConsolePrintf("Circular: %d\n", on ? 1 : 0);
}
