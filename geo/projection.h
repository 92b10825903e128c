#pragma once
#include <cstdint>

#include "core/relaxed.h"

// Orthographic view of the globe.  Globe coordinates have their origin at the
// globe's centre, x right, y up, z toward the viewer, in whole pixels or in
// x32 units (1/32 pixel).  Angles are millidegrees.

// The view last sized and drawn, published by the RenderThread and read
// without a lock: a reader may briefly see the drawing just started.
struct ViewGeometryRecord {
    Relaxed<int32_t> radius32;   // 32 * R; 0 until the first globe is sized
    Relaxed<int32_t> centreLon;  // view centre of the drawing in progress
    Relaxed<int32_t> centreLat;
};
extern ViewGeometryRecord ViewGeometry;

// Projects a position onto the globe of ViewGeometry.  raw: x, y, z in x32
// units; otherwise rounded to whole pixels, half away from zero.  Returns 1
// when the point is on the hidden hemisphere (z < 0), else 0; the outputs
// are filled in either case.
int LL2PEL(int32_t lon, int32_t lat, bool raw, int32_t* x, int32_t* y, int32_t* z);

// x32 units to whole pixels, half away from zero, as LL2PEL rounds: every
// overlay that places pixels from raw coordinates must agree with it.
int32_t RoundX32(int32_t v);

// The position under client pixel (px, py), y downward, for the current
// view of GlobeSettings.  0 success; -1 outside the globe's square; -2 no
// globe, or outside the disc.
int PEL2LL(int32_t px, int32_t py, int32_t* lon, int32_t* lat);

// Arc-cosine of a / b in millidegrees (0 <= a <= b, b > 0), interpolated
// between the steps of the table.
int32_t LACOSR(int32_t a, int32_t b);

// Great-circle distance, measured through the chord on the current globe
// (more pixels, more precision).  0 km and 0 miles before any globe is sized.
void GlobeDistance(int32_t lat1, int32_t lon1, int32_t lat2, int32_t lon2, int32_t* km,
                   int32_t* miles);

// "51° 30' N" style texts, the degree sign being the ANSI byte 0xB0.  Each
// buffer holds at least 16 bytes.
void FormatLatLon(int32_t lon, int32_t lat, char* lonText, char* latText);
