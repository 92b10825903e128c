#include "shell/calc_state.h"

CalcSelection SelectPoint(CalcState& s, int32_t lat, int32_t lon) {
    CalcSelection result{};
    result.slot = (s.pointFixed[0] || s.pointCount >= 1) && !s.pointFixed[1] ? 1 : 0;
    if (result.slot == 1 && !s.pointFixed[0] && s.pointCount == 2) {
        s.pointLat[0] = s.pointLat[1];
        s.pointLon[0] = s.pointLon[1];
        result.slid = true;
    }
    s.pointLat[result.slot] = lat;
    s.pointLon[result.slot] = lon;
    int32_t other = 1 - result.slot;
    // While tracking, or with the other point fixed, a second fix would
    // leave nothing to click.
    result.enableFix = !s.pointFixed[other] && !s.trackOn;
    if (result.slot == 0) {
        s.pointCount = s.pointFixed[1] ? 2 : 1;
    } else {
        s.pointCount = 2;
    }
    result.distance = s.pointCount == 2;
    return result;
}
