#include "geo/projection.h"

#include <cstdio>
#include <cstdlib>

#include "core/settings.h"
#include "geo/trig.h"
#include "platform/console.h"

ViewGeometryRecord ViewGeometry;

int32_t RoundX32(int32_t v) { return v >= 0 ? (v + 16) / 32 : (v - 16) / 32; }

namespace {

// One consistent reading of ViewGeometry, so that a caller projecting
// several points uses the same view for all of them.
struct ViewSnapshot {
    int32_t radius32;
    int32_t centreLon;
    int32_t centreLat;
};

ViewSnapshot TakeView() {
    return {ViewGeometry.radius32, ViewGeometry.centreLon, ViewGeometry.centreLat};
}

// Every product stays below 2^31 for R <= 511: |h| <= 16352 times a
// sine or cosine of at most 1000.
int Project(const ViewSnapshot& view, int32_t lon, int32_t lat, bool raw, int32_t* outX,
            int32_t* outY, int32_t* outZ) {
    int32_t h = view.radius32;
    int32_t x = 0;
    int32_t y = 0;
    if (lat != 0) {
        y = h * LSIN(lat) / 1000;
        h = h * LCOS(lat) / 1000;
    }
    int32_t d = lon - view.centreLon;
    if (d != 0) {
        x = h * LSIN(d) / 1000;
        h = h * LCOS(d) / 1000;
    }
    if (view.centreLat != 0) {
        int32_t s = LSIN(-view.centreLat);
        int32_t k = LCOS(-view.centreLat);
        int32_t tiltedY = (h * s + y * k) / 1000;
        int32_t tiltedH = (h * k - y * s) / 1000;
        y = tiltedY;
        h = tiltedH;
    }
    int32_t z = h;
    if (raw) {
        *outX = x;
        *outY = y;
        *outZ = z;
    } else {
        *outX = RoundX32(x);
        *outY = RoundX32(y);
        *outZ = RoundX32(z);
    }
    return z < 0 ? 1 : 0;
}

}  // namespace

int LL2PEL(int32_t lon, int32_t lat, bool raw, int32_t* x, int32_t* y, int32_t* z) {
    return Project(TakeView(), lon, lat, raw, x, y, z);
}

int PEL2LL(int32_t px, int32_t py, int32_t* lon, int32_t* lat) {
    const int32_t diameter = GlobeSettings.diameter;
    const int32_t clientWidth = GlobeSettings.clientWidth;
    const int32_t clientHeight = GlobeSettings.clientHeight;
    const int32_t viewLat = GlobeSettings.viewLat;
    const int32_t viewLon = GlobeSettings.viewLon;

    if (diameter == 0) return -2;
    int32_t x = px - (clientWidth - diameter) / 2;
    if (x < 0 || x >= diameter) return -1;
    int32_t y = (clientHeight - 1 - py) - (clientHeight - diameter) / 2;
    if (y < 0 || y >= diameter) return -1;

    const int32_t r = (diameter - 1) / 2;
    x -= r;
    y -= r;
    // R * (R + 1) rather than R * R keeps the rim pixels on the globe.
    if (x * x + y * y > r * (r + 1)) return -2;
    if (r == 0) {
        // A one-pixel globe is all centre; the ratios below would divide by 0.
        *lon = viewLon;
        *lat = viewLat;
        return 0;
    }

    // x32 units keep a fraction of a pixel through the rotation.  With
    // R <= 511, Q = 1024 R (R + 1) < 2^28, so the squares fit in int32.
    const int32_t x32 = 32 * x;
    const int32_t y32 = 32 * y;
    const int32_t q2 = 1024 * r * (r + 1);
    const int32_t rc = 32 * r;
    const int32_t z32 = LSQRT(q2 - 1024 * x * x - 1024 * y * y);

    const int32_t cL = LCOS(viewLat);
    const int32_t sL = LSIN(viewLat);
    const int32_t p = (z32 * sL + y32 * cL) / 1000;  // along the polar axis
    const int32_t q = (z32 * cL - y32 * sL) / 1000;  // toward the view's meridian
    const int32_t m = LSQRT(q2 - p * p);             // distance from the axis

    // Each angle comes from the smaller of its sine and cosine, where the
    // arc-cosine table is steep and so most precise.
    int32_t latitude;
    if (std::abs(m) < std::abs(p)) {
        latitude = LACOS(m * 1000 / rc);
        if (p < 0) latitude = -latitude;
    } else {
        latitude = 90000 - LACOS(p * 1000 / rc);
    }

    int32_t relLon = 0;
    if (m != 0) {
        if (std::abs(q) < std::abs(x32)) {
            relLon = LACOS(q * 1000 / m);
            if (x < 0) relLon = -relLon;
        } else {
            relLon = 90000 - LACOS(x32 * 1000 / m);
            if (q < 0) {
                relLon = 180000 - relLon;
                if (relLon > 180000) relLon -= 360000;
            }
        }
    }

    int32_t longitude = relLon + viewLon;
    if (longitude > 180000) {
        longitude -= 360000;
    } else if (longitude < -180000) {
        longitude += 360000;
    }
    *lon = longitude;
    *lat = latitude;
    return 0;
}

int32_t LACOSR(int32_t a, int32_t b) {
    if (b <= 0) return 0;
    // a * 100000 stays below 2^31 for a <= 16352 (R <= 511).
    const int32_t i = a * 1000 / b;
    const int32_t f = (a * 100000 / b) % 100;
    // With no fraction the upper neighbour has no weight; not reading it
    // keeps a == b from tripping the LACOS range warning.
    if (f == 0) return LACOS(i);
    return ((100 - f) * LACOS(i) + f * LACOS(i + 1)) / 100;
}

void GlobeDistance(int32_t lat1, int32_t lon1, int32_t lat2, int32_t lon2, int32_t* km,
                   int32_t* miles) {
    const ViewSnapshot view = TakeView();
    const int32_t r = view.radius32;
    if (r <= 0) {
        *km = 0;
        *miles = 0;
        return;
    }
    int32_t x1, y1, z1, x2, y2, z2;
    // The chord does not depend on the view, so a point on the far side is
    // still measured correctly; the line only tells that it happened.
    if (Project(view, lon1, lat1, true, &x1, &y1, &z1) != 0) {
        ConsolePrintf("*** Bad RC from LL2PEL\n");
    }
    if (Project(view, lon2, lat2, true, &x2, &y2, &z2) != 0) {
        ConsolePrintf("*** Bad RC from LL2PEL\n");
    }
    // The full chord squared is at most 1024 * 1023^2 < 2^31 for R <= 511.
    const int32_t dx = x1 - x2;
    const int32_t dy = y1 - y2;
    const int32_t dz = z1 - z2;
    const int32_t h2 = (dx * dx + dy * dy + dz * dz) / 4;  // half chord, squared

    // Keep the arc-cosine's argument at or below about 0.707, where the
    // table is precise: arc-sine of the half chord for short distances.
    int32_t half;
    if (h2 < r * r / 2) {
        half = 90000 - LACOSR(LSQRT(h2), r);
    } else {
        half = LACOSR(LSQRT(r * r - h2), r);
    }
    // A sphere of 40000 km and 24860 miles round; both rounded half up.
    *km = (half * 4000 + 9000) / 18000;
    *miles = (half * 2486 + 9000) / 18000;
}

void FormatLatLon(int32_t lon, int32_t lat, char* lonText, char* latText) {
    // Magnitudes as unsigned so that even INT32_MIN cannot overflow.
    const char lonLetter = lon < 0 ? 'W' : 'E';
    const char latLetter = lat < 0 ? 'S' : 'N';
    const uint32_t lonAbs = lon < 0 ? 0u - static_cast<uint32_t>(lon) : static_cast<uint32_t>(lon);
    const uint32_t latAbs = lat < 0 ? 0u - static_cast<uint32_t>(lat) : static_cast<uint32_t>(lat);
    std::snprintf(lonText, 16, "%li\xB0 %02li' %c", static_cast<long>(lonAbs / 1000),
                  static_cast<long>((lonAbs % 1000) * 60 / 1000), lonLetter);
    std::snprintf(latText, 16, "%li\xB0 %02li' %c", static_cast<long>(latAbs / 1000),
                  static_cast<long>((latAbs % 1000) * 60 / 1000), latLetter);
}
