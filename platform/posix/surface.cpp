// The renderer's pixel buffers as plain memory, laid out as the Windows
// bitmap sections are.
#include "platform/surface.h"

#include "platform/files.h"
#include "platform/large_memory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
const int32_t kMaxSize = 32767;

int32_t Stride(int32_t bitsPerPixel, int32_t size) { return ((bitsPerPixel * size + 31) / 32) * 4; }

// Zeroed memory as a fresh bitmap section has.
int32_t Allocate(int32_t stride, int32_t rows, uint8_t** bits) {
    *bits = static_cast<uint8_t*>(AllocateLarge(static_cast<size_t>(rows) * static_cast<size_t>(stride)));
    return *bits ? 0 : ENOMEM;
}
}  // namespace

int32_t CreateGlobeSurface(int32_t size, GlobeSurface* out) {
    *out = GlobeSurface{};
    if (size < 1 || size > kMaxSize) return EINVAL;
    int32_t stride = Stride(24, size);
    if (int32_t error = Allocate(stride, size, &out->bits)) return error;
    out->size = size;
    out->stride = stride;
    return 0;
}

int32_t CreateSpriteSurface(int32_t size, SpriteSurface* out, int* failedStep) {
    *out = SpriteSurface{};
    if (failedStep) *failedStep = SPRITE_STEP_NONE;
    bool possible = size >= 1 && size <= kMaxSize;
    int32_t stride = possible ? Stride(4, size) : 0;
    int32_t error = possible ? Allocate(stride, size, &out->bits) : EINVAL;
    if (error) {
        if (failedStep) *failedStep = SPRITE_STEP_BITMAP;
        return error;
    }
    out->size = size;
    out->stride = stride;
    return 0;
}

int32_t CreateImageSurface(ImageSurface* out) {
    *out = ImageSurface{};
    return Allocate(IMAGE_STRIDE, IMAGE_HEIGHT, &out->bits);
}

int32_t DeleteGlobeSurface(GlobeSurface* surface) {
    FreeLarge(surface->bits, static_cast<size_t>(surface->stride) * static_cast<size_t>(surface->size));
    *surface = GlobeSurface{};
    return 0;
}

int32_t DeleteSpriteContext(SpriteSurface* sprite) {
    sprite->context = nullptr;
    return 0;
}

int32_t DeleteSpriteBitmap(SpriteSurface* sprite) {
    FreeLarge(sprite->bits, static_cast<size_t>(sprite->stride) * static_cast<size_t>(sprite->size));
    *sprite = SpriteSurface{};
    return 0;
}

int32_t DeleteImageSurface(ImageSurface* surface) {
    FreeLarge(surface->bits, static_cast<size_t>(IMAGE_STRIDE) * IMAGE_HEIGHT);
    *surface = ImageSurface{};
    return 0;
}

// Read into the surface's huge pages: on Linux that beat mapping the file,
// whose pages come in 4 KB at a time and are slower to read scattered.
bool FillImageFromFile(ImageSurface* surface, RegularFile* file, uint64_t) {
    const size_t bytes = static_cast<size_t>(IMAGE_STRIDE) * IMAGE_HEIGHT;
    return surface->bits && ReadRegularFile(file, surface->bits, bytes) == bytes;
}

void FlushDrawing() {}
