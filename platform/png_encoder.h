#pragma once
#include <cstddef>
#include <cstdint>

// Where the encoded file goes: consecutive pieces, in order.  The sink keeps
// its own error; the encoder carries on regardless (a failed disk write is
// reported by whoever owns the file).
typedef void (*PngWrite)(void* context, const void* data, size_t size);

// Row `row` of the picture, 0 at the top, as blue-green-red pixels: either a
// pointer into the caller's own memory or `scratch` (3 * width bytes) filled.
// It may be called from several threads at once, each with a scratch of its
// own, and more than once for a row: it must only read.
typedef const uint8_t* (*PngRow)(void* context, int32_t row, uint8_t* scratch);

// Encodes a width x height picture as a 24-bit PNG.  False only when the
// encoder itself failed (no memory).
bool EncodePng(int32_t width, int32_t height, PngRow row, void* rowContext, PngWrite write, void* writeContext);

// How many bands of rows may be compressed side by side: 0 (the default)
// one a core, up to eight.  A time-lapse frame, drawn beside other copies
// of the program, takes its share of the cores; tests join bands on any
// machine.
void SetPngBands(int bands);
