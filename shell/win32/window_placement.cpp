/*
 * Judges whether a rectangle shows on a monitor, shifts work-area coordinates to screen ones and
 * brings a stray window back. KeepWindowOnScreen leaves a window alone when RectangleOnScreen
 * accepts it. Nothing is remembered between calls.
 */
#include "shell/win32/window_placement.h"

namespace {
// Enough of a window to see it and to drag it back by its caption.
const LONG kVisibleWidth = 40;
const LONG kVisibleHeight = 20;
}  // namespace

bool RectangleOnScreen(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
    // Picks the monitor with the largest overlap; a rectangle across several is judged by that one
    // alone.
    HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
    if (!monitor) return false;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info)) return false;
    RECT shown;
    if (!IntersectRect(&shown, &rect, &info.rcMonitor)) return false;
    // A rectangle smaller than the minimum must show its whole side: 30 x 100 needs 30 x 20.
    LONG needWidth = rect.right - rect.left < kVisibleWidth ? rect.right - rect.left : kVisibleWidth;
    LONG needHeight = rect.bottom - rect.top < kVisibleHeight ? rect.bottom - rect.top : kVisibleHeight;
    return shown.right - shown.left >= needWidth && shown.bottom - shown.top >= needHeight;
}

void WorkspaceToScreen(HWND window, RECT* rect) {
    LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    LONG_PTR exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
    if ((style & WS_CHILD) || (exStyle & WS_EX_TOOLWINDOW)) return;  // already screen pixels
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return;
    // With a 40-pixel bar at the top, y = 100 becomes 140; the size is unchanged.
    OffsetRect(rect, info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top);
}

void KeepWindowOnScreen(HWND window) {
    RECT rect;
    if (!GetWindowRect(window, &rect) || RectangleOnScreen(rect)) return;
    // The whole primary screen stands in if the work area cannot be read.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width > work.right - work.left || width <= 0) width = work.right - work.left;
    if (height > work.bottom - work.top || height <= 0) height = work.bottom - work.top;
    SetWindowPos(window, nullptr, work.left, work.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}
