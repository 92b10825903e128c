// The connection to the X display and the pictures it shows.
#include "shell/x11/display.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <cstdlib>
#include <cstring>

#include "platform/desktop.h"
#include "platform/sync.h"

Display* xDisplay = nullptr;

namespace {
void (*wakeMain)() = nullptr;
int connection = -1;
Event* eventsTaken = NewAutoEvent();

// Only polls: every Xlib call stays on the main thread.
void WatchConnection(void*) {
    struct pollfd watched = {connection, POLLIN, 0};
    while (true) {
        if (poll(&watched, 1, -1) <= 0) continue;
        if (watched.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            // The display has gone: wake the main thread once, for good.
            wakeMain();
            return;
        }
        wakeMain();
        WaitForEvent(eventsTaken, -1);
    }
}

// Events Xlib has already read off the connection wake no poll.
void WakeIfQueued() {
    if (wakeMain && XEventsQueued(xDisplay, QueuedAlready) > 0) wakeMain();
}

int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}
}  // namespace

bool OpenDesktop(std::string* reason) {
    const char* name = getenv("DISPLAY");
    if (!name || !*name) {
        *reason = "no X display (DISPLAY is not set)";
        return false;
    }
    xDisplay = XOpenDisplay(name);
    if (!xDisplay) {
        *reason = std::string("cannot open the X display ") + name;
        return false;
    }
    return true;
}

void DesktopScreenSize(int32_t* width, int32_t* height) {
    int screen = DefaultScreen(xDisplay);
    *width = DisplayWidth(xDisplay, screen);
    *height = DisplayHeight(xDisplay, screen);
}

bool WatchDesktop(void (*wake)()) {
    wakeMain = wake;
    connection = ConnectionNumber(xDisplay);
    if (!StartThread(WatchConnection, nullptr, 0)) return false;
    // What the window's making already read is in the queue, not the
    // connection.
    WakeIfQueued();
    return true;
}

void DesktopEventsTaken() { SignalEvent(eventsTaken); }

void FlushDisplay() {
    XFlush(xDisplay);
    // Sending can read what the server sent meanwhile into Xlib's queue,
    // where the watcher, polling the connection, never sees it.
    WakeIfQueued();
}

XImage* MakeXImage(int32_t width, int32_t height, const std::vector<uint8_t>& bgr) {
    int screen = DefaultScreen(xDisplay);
    Visual* visual = DefaultVisual(xDisplay, screen);
    int depth = DefaultDepth(xDisplay, screen);
    if (visual->c_class != TrueColor || depth < 24) return nullptr;
    XImage* image = XCreateImage(xDisplay, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image) return nullptr;
    image->data = static_cast<char*>(malloc(static_cast<size_t>(image->bytes_per_line) * height));
    if (!image->data) {
        XDestroyImage(image);
        return nullptr;
    }
    int redShift = ShiftOf(visual->red_mask), greenShift = ShiftOf(visual->green_mask),
        blueShift = ShiftOf(visual->blue_mask);
    const uint8_t* source = bgr.data();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x, source += 3) {
            unsigned long pixel = (static_cast<unsigned long>(source[2]) << redShift) |
                                  (static_cast<unsigned long>(source[1]) << greenShift) |
                                  (static_cast<unsigned long>(source[0]) << blueShift);
            XPutPixel(image, x, y, pixel);
        }
    }
    return image;
}

bool PutPicture(Drawable target, GC gc, int32_t width, int32_t height, const std::vector<uint8_t>& bgr) {
    XImage* image = MakeXImage(width, height, bgr);
    if (!image) return false;
    XPutImage(xDisplay, target, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XDestroyImage(image);
    return true;
}
