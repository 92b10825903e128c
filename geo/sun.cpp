#include "geo/sun.h"

#include "core/clock.h"
#include "core/settings.h"
#include "platform/console.h"

namespace {

// Seconds from 1601-01-01 to 1990-01-01.
const int64_t FILETIME_1990_SECONDS = 12275625600LL;

// Remainder in 0..divisor-1: moments before 1990 (a far negative offset)
// must still land inside the tables.
int32_t FloorMod(int32_t value, int32_t divisor) {
    int32_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

}  // namespace

int32_t SecondsSince1990(uint64_t filetime) {
    const int64_t seconds = static_cast<int64_t>(filetime / 10000000u);
    return static_cast<int32_t>(seconds - FILETIME_1990_SECONDS);
}

void SunPositionAt(int32_t t, int32_t* declination, int32_t* subSolarLon) {
    // The tables describe one year from 1990-01-01; folding by the tropical
    // year keeps the seasons in place for decades.
    const int32_t s = FloorMod(t, TROPICAL_YEAR_SECONDS);
    const int32_t d = s / 86400;  // at most 365, so d + 1 stays in the table
    const int32_t u = s % 86400;

    const int32_t e0 = EquationOfTimeTable[d];
    const int32_t e = e0 + (EquationOfTimeTable[d + 1] - e0) * u / 86400;

    // Seconds since apparent noon at Greenwich, in -43199..43200.  Taking t
    // modulo a day first keeps the sum clear of the int32 limit.
    int32_t a = FloorMod(FloorMod(t, 86400) + e + 43200, 86400);
    if (a > 43200) a -= 86400;
    if (GlobeSettings.diag) {
        ConsolePrintf("Seconds since apparent solar noon: %li\n", static_cast<long>(a));
    }

    // 360000 millidegrees per 86400 s, westward.
    *subSolarLon = -a * 1800 / 432;

    const int32_t dec0 = DeclinationTable[d];
    *declination = dec0 + (DeclinationTable[d + 1] - dec0) * u / 86400;
}

void SunPosition(int32_t offset, int32_t* declination, int32_t* subSolarLon) {
    SunPositionAt(SecondsSince1990(NowFileTime()) - offset, declination, subSolarLon);
}

int32_t SunOffsetForViewLon(int32_t newViewLon) {
    int32_t declination = 0;
    int32_t subSolarLon = 0;
    SunPosition(0, &declination, &subSolarLon);
    // 6/25 s per millidegree: the sun moves 15 degrees an hour.
    int32_t offset = (newViewLon - subSolarLon) * 6 / 25;
    if (offset < -43200) {
        offset += 86400;
    } else if (offset > 43200) {
        offset -= 86400;
    }
    return offset;
}
