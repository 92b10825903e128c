#pragma once
#include <cstdint>
#include <vector>

#include "platform/surface.h"

// A point of the globe in x32 units (1/32 pixel), origin at the centre,
// x right, y up, z toward the viewer, as LL2PEL gives it raw.
struct Point32 {
    int32_t x, y, z;
};

// The globe radius in x32 units for a radius of R pixels, half a pixel
// generous: LSQRT(1024 * R * (R + 1)).  R must be at most 511.
int32_t SphereRadius32(int32_t R);

// Plots, in Palette index colour, the arc of the great circle from a to b
// that lies on the visible hemisphere, as a chain of single pixels.  a and
// b come raw from LL2PEL; midLon and midLat (millidegrees) are the
// arithmetic means of the end points' coordinates and fix the circle when
// a and b are nearly antipodal.  R is the globe radius in pixels and M =
// SphereRadius32(R).  Returns the number of pixels plotted.  With dots,
// every pixel handed to the sprite is also appended there (y << 16 | x).
int32_t GreatCircleSegment(SpriteSurface& sprite, int32_t colour, const Point32& a, const Point32& b, int32_t midLon,
                           int32_t midLat, int32_t R, int32_t M, std::vector<uint32_t>* dots = nullptr);
