#pragma once
// Where the main window and its two dialogs go at start-up, and the
// conversion of the placement Windows reports back to screen pixels.
#include <windows.h>

// Start-up, before the main window exists: reads the Position value into
// mainRect, calcPos and commandDialogPos (the dialog positions must already
// hold their defaults) and keeps it as savedPosition.  True when mainRect
// is a rectangle to create the window with; false when there was no value
// or its rectangle is empty or off every monitor: then use the default
// geometry.  A dialog position off every monitor keeps its default.
bool ReadPositionAtStartup();

// The rectangle (screen pixels) is not empty and enough of it lies on a
// monitor to be seen and grabbed.
bool RectangleOnScreen(const RECT& rect);

// GetWindowPlacement's rcNormalPosition of a top-level window is relative
// to the work area, which differs from the screen when a task bar sits at
// the left or the top.
void WorkspaceToScreen(HWND window, RECT* rect);

// The rectangle read at start-up is checked before the window exists, but
// the system then limits the window's size, which can leave a window made
// from a huge rectangle wholly off the screen.  This checks the rectangle
// the window really got and, when too little of it shows, moves it to the
// top left of the primary monitor's work area, no larger than that area.
void KeepWindowOnScreen(HWND window);
