// The live globe in an X window: the last picture is kept in a pixmap of
// the server's, from which exposed areas are painted again, and each new
// picture reaches the window in one copy, so nothing stale or half-drawn
// shows.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include "platform/desktop.h"
#include "shell/x11/display.h"

namespace {
Window window = 0;
GC gc = nullptr;
Pixmap picture = 0;
int32_t pictureWidth = 0, pictureHeight = 0;
unsigned long pictureBackground = 0;
int32_t windowWidth = 0, windowHeight = 0;
Atom deleteWindow = 0;

// Paints an area of the window from the picture; beyond the picture (a
// resize whose drawing has not come yet) the background colour.
void Repaint(int x, int y, int width, int height) {
    if (!picture) return;
    XCopyArea(xDisplay, picture, window, gc, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), x, y);
    XSetForeground(xDisplay, gc, pictureBackground);
    if (x + width > pictureWidth) {
        int from = x > pictureWidth ? x : pictureWidth;
        XFillRectangle(xDisplay, window, gc, from, y, static_cast<unsigned>(x + width - from),
                       static_cast<unsigned>(height));
    }
    if (y + height > pictureHeight) {
        int from = y > pictureHeight ? y : pictureHeight;
        XFillRectangle(xDisplay, window, gc, x, from, static_cast<unsigned>(width),
                       static_cast<unsigned>(y + height - from));
    }
}
}  // namespace

bool OpenGlobeWindow(int32_t width, int32_t height) {
    int screen = DefaultScreen(xDisplay);
    XSetWindowAttributes attributes;
    // No background: the server never clears an exposed area to a colour
    // before it is painted from the picture.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = ExposureMask | StructureNotifyMask | PointerMotionMask | LeaveWindowMask | ButtonPressMask;
    window = XCreateWindow(xDisplay, RootWindow(xDisplay, screen), 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
    if (!window) return false;
    windowWidth = width;
    windowHeight = height;
    XClassHint hint;
    char name[] = "quorvel-cli", className[] = "Quorvel";
    hint.res_name = name;
    hint.res_class = className;
    XSetClassHint(xDisplay, window, &hint);
    deleteWindow = XInternAtom(xDisplay, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(xDisplay, window, &deleteWindow, 1);
    gc = XCreateGC(xDisplay, window, 0, nullptr);
    // Copies come from a pixmap, which is never obscured: the NoExpose
    // reply to each would only wake the main thread for nothing.
    XSetGraphicsExposures(xDisplay, gc, False);
    XMapWindow(xDisplay, window);
    FlushDisplay();
    return true;
}

void TakeDesktopEvents(DesktopEvents* events) {
    while (XPending(xDisplay) > 0) {
        XEvent event;
        XNextEvent(xDisplay, &event);
        switch (event.type) {
        case Expose:
            Repaint(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
            break;
        case ConfigureNotify:
            if (event.xconfigure.width != windowWidth || event.xconfigure.height != windowHeight) {
                windowWidth = event.xconfigure.width;
                windowHeight = event.xconfigure.height;
                events->resized = true;
                events->width = windowWidth;
                events->height = windowHeight;
            }
            break;
        case MotionNotify:
            events->moved = true;
            events->left = false;
            events->x = event.xmotion.x;
            events->y = event.xmotion.y;
            break;
        case LeaveNotify:
            events->left = true;
            events->moved = false;
            break;
        case ButtonPress:
            if (event.xbutton.button == Button1) {
                events->clicked = true;
                events->clickX = event.xbutton.x;
                events->clickY = event.xbutton.y;
            }
            break;
        case ClientMessage:
            if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) events->closed = true;
            break;
        case DestroyNotify:
            events->closed = true;
            break;
        default:
            break;
        }
    }
    FlushDisplay();
    DesktopEventsTaken();
}

void ShowInWindow(int32_t width, int32_t height, const std::vector<uint8_t>& bgr) {
    if (width != pictureWidth || height != pictureHeight) {
        if (picture) XFreePixmap(xDisplay, picture);
        picture = XCreatePixmap(xDisplay, window, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                static_cast<unsigned>(DefaultDepth(xDisplay, DefaultScreen(xDisplay))));
        pictureWidth = width;
        pictureHeight = height;
    }
    if (!PutPicture(picture, gc, width, height, bgr)) return;
    if (!bgr.empty()) {
        pictureBackground =
            (static_cast<unsigned long>(bgr[2]) << 16) | (static_cast<unsigned long>(bgr[1]) << 8) | bgr[0];
    }
    Repaint(0, 0, windowWidth, windowHeight);
    FlushDisplay();
}

void SetGlobeWindowTitle(const std::string& title) {
    // The program's text is Windows-1252; a title property of type STRING
    // is Latin-1, which agrees with it on the degree sign and every other
    // character the positions use.
    XStoreName(xDisplay, window, title.c_str());
    // Window managers show the UTF-8 name first.
    std::string utf8;
    for (unsigned char c : title) {
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    XChangeProperty(xDisplay, window, XInternAtom(xDisplay, "_NET_WM_NAME", False),
                    XInternAtom(xDisplay, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    FlushDisplay();
}

void ShapeGlobeWindow(int32_t diameter) {
    int eventBase, errorBase;
    if (!XShapeQueryExtension(xDisplay, &eventBase, &errorBase)) return;
    if (diameter <= 0) {
        XShapeCombineMask(xDisplay, window, ShapeBounding, 0, 0, None, ShapeSet);
        FlushDisplay();
        return;
    }
    unsigned side = static_cast<unsigned>(diameter);
    Pixmap mask = XCreatePixmap(xDisplay, window, side, side, 1);
    GC maskGc = XCreateGC(xDisplay, mask, 0, nullptr);
    XSetForeground(xDisplay, maskGc, 0);
    XFillRectangle(xDisplay, mask, maskGc, 0, 0, side, side);
    XSetForeground(xDisplay, maskGc, 1);
    XFillArc(xDisplay, mask, maskGc, 0, 0, side, side, 0, 360 * 64);
    XShapeCombineMask(xDisplay, window, ShapeBounding, (windowWidth - diameter) / 2, (windowHeight - diameter) / 2,
                      mask, ShapeSet);
    XFreeGC(xDisplay, maskGc);
    XFreePixmap(xDisplay, mask);
    FlushDisplay();
}
