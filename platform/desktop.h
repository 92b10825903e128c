#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The X desktop of the live modes: a window that shows the globe, or the
// root window's background.  Only the main thread calls these, except
// WatchDesktop's own thread.

// Connects to the display DISPLAY names.  False, with the reason, when
// there is none.
bool OpenDesktop(std::string* reason);
void DesktopScreenSize(int32_t* width, int32_t* height);

// Starts a thread that calls wake whenever the display has something for
// the main thread, and then waits until TakeDesktopEvents has run.
bool WatchDesktop(void (*wake)());

bool OpenGlobeWindow(int32_t width, int32_t height);

struct DesktopEvents {
    bool closed = false;   // the window manager's close
    bool resized = false;  // the client area is now width x height
    int32_t width = 0, height = 0;
    bool moved = false;  // the pointer is over the client area at (x, y)
    bool left = false;   // the pointer left the client area
    int32_t x = 0, y = 0;
    bool clicked = false;  // a left click at (clickX, clickY)
    int32_t clickX = 0, clickY = 0;
};

// Handles what the display sent since the last call (exposed areas are
// painted again from the last picture) and reports the rest.
void TakeDesktopEvents(DesktopEvents* events);

// Shows a picture (top row first, blue-green-red) in the window, whole.
void ShowInWindow(int32_t width, int32_t height, const std::vector<uint8_t>& bgr);
// The window's title, in the program's Windows-1252 text.
void SetGlobeWindowTitle(const std::string& title);
// Cuts the window to the disc of the given diameter, centred, where the
// server can; 0 gives the whole window back.
void ShapeGlobeWindow(int32_t diameter);

// Makes a picture the root window's background, as desktop setters do, so
// that it stays after the program ends.  False, with the reason, when it
// cannot.
bool ShowOnRoot(int32_t width, int32_t height, const std::vector<uint8_t>& bgr, std::string* reason);
