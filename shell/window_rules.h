#pragma once
#include <cstdint>

// The main window's rules that need no window: when a resize asks for a
// new globe and how a paint splits into margins and the globe copy.

// Whether a client-area resize from old to new size changes the globe.  The
// diameter is the smaller side made odd, so shrinking an even smaller side
// by one pixel, or changing only the larger side, leaves it as it was.
bool ResizeNeedsRedraw(int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight);

struct ClientRect {
    int32_t left, top, right, bottom;
};

// What one paint does with its update rectangle: fill up to four margin
// strips with the background, then copy the rest from the globe bitmap.
struct PaintPlan {
    int32_t fillCount;
    ClientRect fills[4];
    bool copy;             // false: the fills cover everything
    ClientRect target;     // client area to copy to
    int32_t sourceX, sourceY;  // top-left of the copy in the bitmap (top-down)
    bool fillUntouched;        // fill untouched with the globe bitmap's own colour
    ClientRect untouched;
};

// haveGlobe: a globe bitmap of the given diameter exists.
PaintPlan PlanPaint(ClientRect update, int32_t clientWidth, int32_t clientHeight, int32_t diameter, bool haveGlobe);

// Takes the bottom untouchedRows rows of the globe's square out of the copy:
// the bitmap holds only its first colour there, which a fill gives as well.
void SkipUntouchedRows(PaintPlan* plan, int32_t clientHeight, int32_t diameter, int32_t untouchedRows);
