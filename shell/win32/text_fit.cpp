// Texts measured with the font a control draws them in: the dialogs have no
// font of their own, so their fixed sizes may be too small for the font the
// system gives.
#include "shell/win32/viewer.h"

SIZE NeededTextSize(HWND control, const char* text, bool wrap) {
    SIZE size = {0, 0};
    HDC dc = GetDC(control);
    if (!dc) return size;
    // No font set: the control draws in the device context's own, the
    // system font.
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT client = {0, 0, 0, 0};
    GetClientRect(control, &client);
    RECT need = {0, 0, wrap ? client.right : 0, 0};
    DrawTextA(dc, text, -1, &need, DT_CALCRECT | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    if (old) SelectObject(dc, old);
    ReleaseDC(control, dc);
    size.cx = need.right;
    size.cy = need.bottom;
    return size;
}

RECT ChildRect(HWND child) {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}
