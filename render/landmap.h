#pragma once
#include <cstddef>
#include <cstdint>

// The classic land map: one bit per 0.2 degree cell, 1 land, 0 water.
//
// Packed form: four little-endian int32 (width 1800, height 900, planes 1,
// reserved), then a run stream.  A run byte 0..250 is that many bits of the
// current value, which starts as water and flips after every byte except 250
// (so 250 continues the same value and a leading 0 means the map starts with
// land); a byte above 250 ends the stream.  The stream covers the whole
// unpacked plane, row padding included, exactly.
//
// Unpacked plane: LANDMAP_ROWS rows of LANDMAP_ROW_BYTES bytes, row 0 at
// latitude -90 (south); the most significant bit of byte 0 of a row is
// longitude -180.  The last 24 bits of every row are padding.

enum {
    LANDMAP_WIDTH = 1800,
    LANDMAP_ROWS = 900,
    LANDMAP_ROW_BYTES = 228,
    LANDMAP_PLANE_BYTES = LANDMAP_ROW_BYTES * LANDMAP_ROWS,  // 205,200
};

// Unpacks a packed map into a new plane (never freed by the program: it
// lives as long as the renderer; FreeLandMap gives it back).  Null after a
// console line saying why: wrong header, no memory, or a damaged run stream.
unsigned char* UnpackLandMapFrom(const unsigned char* packed, size_t size);
void FreeLandMap(unsigned char* plane);

// Unpacks the built-in map.
unsigned char* UnpackLandMap();

// 0 water or 1 land at a point in millidegrees, lon -180000..180000 and lat
// -90000..90000; the edges are reached only at exactly +-180 and +-90
// degrees.  Inline because the surface pass asks once per pixel.
inline int LandBit(const unsigned char* plane, int32_t lon, int32_t lat) {
    int32_t mx = ((lon + 180000) * 1799) / 360000;
    int32_t my = ((lat + 90000) * 899) / 180000;
    return (plane[my * LANDMAP_ROW_BYTES + mx / 8] & (0x80 >> (mx % 8))) != 0;
}
