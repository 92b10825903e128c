#pragma once
#include <cstdint>

// What the core asks of the main window.  The viewer implements these with
// real Win32 calls; quorvel-cli prints boxes and queues the posted messages
// for its main thread; the tests record them.

enum { BOX_PLAIN = 0, BOX_WARNING = 1, BOX_ERROR = 2 };

// Shows a message box owned by the main window and returns when it has
// been acknowledged.
void ShowMessageBox(const char* caption, const char* text, int icon);

// Posts a message to the main window's queue; never blocks.
void PostToMainWindow(uint32_t message, intptr_t wParam, intptr_t lParam);

// Marks a rectangle of the client area for repainting, without erasing.
void InvalidateClientArea(int32_t left, int32_t top, int32_t right, int32_t bottom);
// The error beep (MB_ICONERROR).
void SoundErrorBeep();

// The menu bar and the popup menu, by command id.
void SetMenuItemChecked(int id, bool on);
void SetMenuItemEnabled(int id, bool on);

// The window timer of the refresh schedule (id 101).
void StartWindowTimer(int periodMs);
void StopWindowTimer();

// Window setters that SET reaches.
bool WindowSetTitle(const char* title);  // false when the window refused it
void WindowSetMenuBar(bool on);
void WindowSetTitleBar(bool on);
void WindowSetCircular(bool on);
void WindowSetHover(bool on);
void WindowSetConsole(bool on);
