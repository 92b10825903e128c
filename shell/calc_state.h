#pragma once
#include <cstdint>

// The calculator's points, fixes and track, apart from its window.

struct CalcState {
    int32_t pointCount;  // 0, 1 or 2 selected points
    int32_t pointLat[2], pointLon[2];
    bool pointFixed[2];
    bool trackOn;
    int32_t trackKm, trackMiles;
};

// What a new point changed, for the window to show.
struct CalcSelection {
    int32_t slot;    // 0 or 1: the slot that took the new point
    bool slid;       // point 2 moved into point 1 first
    bool enableFix;  // the Fix box of that slot may be used
    bool distance;   // two points: a distance to show
};

// Takes a clicked point: the pair always holds the last two clicks, and a
// fixed point stays while the other slot takes the clicks.
CalcSelection SelectPoint(CalcState& state, int32_t lat, int32_t lon);
