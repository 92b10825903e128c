#pragma once
#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

// The one connection to the X display that the live modes share.
extern Display* xDisplay;

// A picture (top row first, blue-green-red) as an image of the screen's
// visual; null when the visual is not a 24-bit true-colour one.
XImage* MakeXImage(int32_t width, int32_t height, const std::vector<uint8_t>& bgr);

// The main thread has taken what the watcher woke it for.
void DesktopEventsTaken();

// Sends what is waiting for the server; events it read on the way wake the
// main thread again.
void FlushDisplay();

// Fills a drawable's area with a picture.
bool PutPicture(Drawable target, GC gc, int32_t width, int32_t height, const std::vector<uint8_t>& bgr);
