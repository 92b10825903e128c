// The globe as the desktop background.  Each picture goes into a pixmap
// made on a connection of its own that is closed with its resources kept,
// so the background outlives the program; its id is left in the two root
// properties that compositors and desktop setters read, and the pixmap of
// the picture before is freed the way the setters free it.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "platform/desktop.h"
#include "shell/x11/display.h"

namespace {
// The pixmap a setter left in both properties: the one to free.
Pixmap RetainedPixmap(Display* display, Window root, Atom rootId, Atom setterId) {
    Pixmap ids[2] = {0, 0};
    Atom properties[2] = {rootId, setterId};
    for (int i = 0; i < 2; ++i) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, root, properties[i], 0, 1, False, XA_PIXMAP, &type, &format, &count, &after,
                               &data) == Success &&
            type == XA_PIXMAP && format == 32 && count == 1 && data) {
            ids[i] = *reinterpret_cast<Pixmap*>(data);
        }
        if (data) XFree(data);
    }
    return ids[0] != 0 && ids[0] == ids[1] ? ids[0] : 0;
}
}  // namespace

bool ShowOnRoot(int32_t width, int32_t height, const std::vector<uint8_t>& bgr, std::string* reason) {
    Display* display = XOpenDisplay(DisplayString(xDisplay));
    if (!display) {
        *reason = "cannot open the display again";
        return false;
    }
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    Pixmap pixmap = XCreatePixmap(display, root, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  static_cast<unsigned>(DefaultDepth(display, screen)));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    // MakeXImage works on the shared connection's screen; both connections
    // are to the same display.
    XImage* image = MakeXImage(width, height, bgr);
    if (!image) {
        XCloseDisplay(display);
        *reason = "the screen is not a 24-bit true-colour one";
        return false;
    }
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XDestroyImage(image);
    XFreeGC(display, gc);
    Atom rootId = XInternAtom(display, "_XROOTPMAP_ID", False);
    Atom setterId = XInternAtom(display, "ESETROOT_PMAP_ID", False);
    XGrabServer(display);
    Pixmap old = RetainedPixmap(display, root, rootId, setterId);
    if (old != 0) XKillClient(display, old);
    XChangeProperty(display, root, rootId, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pixmap),
                    1);
    XChangeProperty(display, root, setterId, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&pixmap),
                    1);
    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    XUngrabServer(display);
    XSetCloseDownMode(display, RetainPermanent);
    XCloseDisplay(display);
    return true;
}
