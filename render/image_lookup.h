#pragma once
#include <cstdint>

#include "platform/surface.h"

// The pixel of a day or night image (IMAGE_WIDTH x IMAGE_HEIGHT, blue,
// green, red, north in memory row 0) under a point in millidegrees, lon
// -180000..180000 and lat -90000..90000.  Both axes truncate, so the last
// column and the last row are reached only at exactly +-180 and +-90
// degrees.  Inline because the surface pass asks for every pixel.
inline int32_t ImageTexelOffset(int32_t lon, int32_t lat) {
    // (lon + 180000) * 2047 stays below 2^31 (at most 736,920,000).
    const int32_t ix = ((lon + 180000) * (IMAGE_WIDTH - 1)) / 360000;
    const int32_t iy = ((lat + 90000) * (IMAGE_HEIGHT - 1)) / 180000;
    return (IMAGE_HEIGHT - 1 - iy) * IMAGE_STRIDE + ix * 3;
}

inline const uint8_t* ImageTexel(const uint8_t* bits, int32_t lon, int32_t lat) {
    return bits + ImageTexelOffset(lon, lat);
}
