#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/large_memory.h"

// A decoded picture: `rgb` holds width * height pixels, top row first,
// red, green, blue per pixel, no padding between rows.
struct DecodedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t, LargeAllocator<uint8_t>> rgb;
};

// Limits checked against the header before any pixel memory is allocated.
// The size fields of an image file are attacker-controlled: a few bytes can
// claim 100000 x 100000 pixels, and trusting them would try to allocate tens
// of gigabytes (or overflow a 32-bit size) before the first pixel is read.
// No world map needs more than 16384 pixels a side or 64 megapixels
// (192 MiB as RGB), so anything beyond is refused outright.
const int32_t IMAGE_MAX_SIDE = 16384;
const int64_t IMAGE_MAX_PIXELS = int64_t(64) * 1024 * 1024;

inline bool ImageSizeAcceptable(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= IMAGE_MAX_SIDE && height <= IMAGE_MAX_SIDE &&
           width * height <= IMAGE_MAX_PIXELS;
}

// Decodes a BMP, GIF or JPEG held in memory (the platform decoder may accept
// more formats). True with `out` filled on success. On failure returns false,
// leaves `out` empty and puts a short reason for the trace into `reason`;
// the caller owns the user-facing wording.
// Empties an image but keeps its pixel memory for the next decode.
inline void ClearImage(DecodedImage* image) {
    image->width = 0;
    image->height = 0;
    image->rgb.clear();
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* out, std::string* reason);

// Decodes a picture that has exactly the size of an image bitmap
// (IMAGE_WIDTH x IMAGE_HEIGHT of platform/surface.h) straight into one:
// blue, green, red, top row first, IMAGE_STRIDE bytes a row.  The pixels
// are the ones DecodeImage gives, only in the bitmap's order.  Any other
// picture is left to DecodeImage: IMAGE_DIRECT_OTHER_SIZE, with nothing
// written.  On IMAGE_DIRECT_FAILED `bits` may hold part of the picture and
// `reason` says why.  Safe to run on two threads at once.  A decode made
// in advance passes `wanted`, asked every few dozen rows: once it answers
// false the decode gives up with IMAGE_DIRECT_STOPPED, `bits` part written.
enum { IMAGE_DIRECT_DONE = 0, IMAGE_DIRECT_FAILED = 1, IMAGE_DIRECT_OTHER_SIZE = 2, IMAGE_DIRECT_STOPPED = 3 };
int DecodeImageDirect(const uint8_t* data, size_t size, uint8_t* bits, std::string* reason, bool (*wanted)() = nullptr);

// Names the decoder that made the pixels, and its build: pixels kept from
// an earlier decode are used only while the same decoder would make them.
uint64_t ImageDecoderIdentity();
