// MinGW has no libpng or zlib of its own, so the Windows quorvel-cli keeps
// stb's header-only writer (it wants the whole picture, top row first, as
// red-green-blue).
#include "platform/png_encoder.h"

#include <memory>
#include <new>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {
// Carries the caller's write function and its context through the single context pointer that stb
// passes back.
struct Output {
    PngWrite write;
    void* context;
};

void WritePiece(void* context, void* data, int size) {
    const Output* out = static_cast<const Output*>(context);
    out->write(out->context, data, static_cast<size_t>(size));
}
}  // namespace

bool EncodePng(int32_t width, int32_t height, PngRow row, void* rowContext, PngWrite write, void* writeContext) {
    if (width <= 0 || height <= 0) return false;
    size_t stride = static_cast<size_t>(width) * 3;
    std::unique_ptr<uint8_t[]> rgb(new (std::nothrow) uint8_t[stride * static_cast<size_t>(height)]);
    if (!rgb) return false;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* target = rgb.get() + stride * static_cast<size_t>(y);
        // The row function is offered the target row as a buffer, but the pixels are read from the
        // pointer it returns, which may be that buffer or other memory.
        const uint8_t* source = row(rowContext, y, target);
        for (size_t x = 0; x < stride; x += 3) {
            // All three bytes are read before any is written, so swapping works in place when
            // source is target: 10, 20, 30 becomes 30, 20, 10.
            uint8_t blue = source[x], green = source[x + 1], red = source[x + 2];
            target[x] = red;
            target[x + 1] = green;
            target[x + 2] = blue;
        }
    }
    Output out{write, writeContext};
    // stb calls WritePiece before it returns, so out can live on the stack.
    return stbi_write_png_to_func(WritePiece, &out, width, height, 3, rgb.get(), static_cast<int>(stride)) != 0;
}

void SetPngBands(int) {}
