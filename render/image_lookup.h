#pragma once
#include <cstdint>

#include "platform/surface.h"

// The pixel of a day or night image (IMAGE_WIDTH x IMAGE_HEIGHT, blue,
// green, red, north in memory row 0) under a point in millidegrees, lon
// -180000..180000 and lat -90000..90000.  Both axes truncate, so the last
// column and the last row are reached only at exactly +-180 and +-90
// degrees.  Inline because the surface pass asks for every pixel.

// The byte offset of the texel's row and of its column within the row, for
// a caller that meets the same latitude many times.  The sums are never
// negative in range, and dividing them unsigned is shorter;
// (lon + 180000) * 2047 is at most 736,920,000.
inline int32_t ImageRowOffset(int32_t lat) {
    const uint32_t iy = static_cast<uint32_t>(lat + 90000) * (IMAGE_HEIGHT - 1) / 180000u;
    return static_cast<int32_t>((IMAGE_HEIGHT - 1 - iy) * IMAGE_STRIDE);
}

inline int32_t ImageColumnOffset(int32_t lon) {
    const uint32_t ix = static_cast<uint32_t>(lon + 180000) * (IMAGE_WIDTH - 1) / 360000u;
    return static_cast<int32_t>(ix * 3);
}

inline int32_t ImageTexelOffset(int32_t lon, int32_t lat) { return ImageRowOffset(lat) + ImageColumnOffset(lon); }

inline const uint8_t* ImageTexel(const uint8_t* bits, int32_t lon, int32_t lat) {
    return bits + ImageTexelOffset(lon, lat);
}
