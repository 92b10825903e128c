#include "render/landmap.h"

#include <cstring>

#include "core/clock.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/large_memory.h"
#include "resources/landmap_data.h"

namespace {

const size_t HEADER_BYTES = 16;
const int LONG_RUN = 250;  // a run that does not flip the value

int32_t ReadInt32LE(const unsigned char* p) {
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                 uint32_t(p[3]) << 24;
    return int32_t(v);
}

// Decodes the run stream into the plane, byte by byte: long runs become
// whole-byte fills, so the map unpacks in a few hundred thousand stores
// instead of 1.6 million bit steps.  False when the stream would write past
// the plane, leaves part of it unwritten or has no end byte.
bool DecodeRuns(const unsigned char* stream, size_t size, unsigned char* plane,
                size_t planeSize) {
    unsigned char* out = plane;
    unsigned char* const end = plane + planeSize;
    unsigned value = 0;       // current bit, 0 water
    unsigned char fill = 0;   // a whole byte of the current bit
    int open = 0;             // bits still to come in the current byte
    unsigned current = 0;     // the current byte, assembled until complete

    for (size_t pos = 0;; ++pos) {
        if (pos >= size) return false;
        int n = stream[pos];
        if (n > LONG_RUN) break;
        int run = n;
        if (run < open) {
            current = (current << run) | (value ? (1u << run) - 1 : 0);
            open -= run;
        } else {
            if (open > 0) {
                current = (current << open) | (value ? (1u << open) - 1 : 0);
                *out++ = (unsigned char)current;  // room was checked when it opened
                run -= open;
                open = 0;
            }
            size_t whole = size_t(run / 8);
            if (size_t(end - out) < whole) return false;
            memset(out, fill, whole);
            out += whole;
            int rest = run % 8;
            if (rest > 0) {
                if (out == end) return false;
                current = value ? (1u << rest) - 1 : 0;
                open = 8 - rest;
            }
        }
        if (n != LONG_RUN) {
            value ^= 1;
            fill ^= 0xFF;
        }
    }
    return out == end && open == 0;
}

}  // namespace

unsigned char* UnpackLandMapFrom(const unsigned char* packed, size_t size) {
    if (packed == nullptr || size < HEADER_BYTES) {
        ConsolePrintf("GLOBE map data is damaged\n");
        return nullptr;
    }
    int32_t width = ReadInt32LE(packed);
    int32_t height = ReadInt32LE(packed + 4);
    int32_t planes = ReadInt32LE(packed + 8);

    if (planes > 1) {
        ConsolePrintf("GLOBE can only handle one LANDMAP plane\n");
        return nullptr;
    }
    if (width % 8 != 0) {
        ConsolePrintf("GLOBE maps must be a multiple of 8 wide\n");
        return nullptr;
    }
    if (width != LANDMAP_WIDTH || height != LANDMAP_ROWS) {
        ConsolePrintf("GLOBE map is not expected size\n");
        return nullptr;
    }

    int32_t rowBytes = ((width + 31) / 32) * 4;
    int32_t planeBytes = rowBytes * height;
    // Every byte of the plane is written next.
    unsigned char* plane = static_cast<unsigned char*>(AllocatePresent(size_t(planeBytes)));
    if (plane == nullptr) {
        ConsolePrintf("No memory for %li bytes of world bitmap -- sorry\n", (long)planeBytes);
        return nullptr;
    }
    if (GlobeSettings.diag) ConsolePrintf("%li bytes allocated for map\n", (long)planeBytes);

    int64_t started = MonotonicMs();
    if (!DecodeRuns(packed + HEADER_BYTES, size - HEADER_BYTES, plane, size_t(planeBytes))) {
        FreeLandMap(plane);
        ConsolePrintf("GLOBE map data is damaged\n");
        return nullptr;
    }
    if (GlobeSettings.diag)
        ConsolePrintf("Unpack took %lims\n", (long)(MonotonicMs() - started));
    return plane;
}

void FreeLandMap(unsigned char* plane) { FreePresent(plane, LANDMAP_PLANE_BYTES); }

unsigned char* UnpackLandMap() {
    return UnpackLandMapFrom(LandMapPacked, LandMapPackedSize);
}
