// The renderer's pixel buffers as plain memory, laid out as the Windows
// bitmap sections are.
#include "platform/surface.h"

#include "platform/files.h"
#include "platform/large_memory.h"

#include <sys/mman.h>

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

namespace {
const size_t kImageBytes = static_cast<size_t>(IMAGE_STRIDE) * IMAGE_HEIGHT;

// A view maps the file from its start: a mapping begins on a page.
size_t ViewLength(const ImageSurface* surface) {
    return static_cast<size_t>(surface->bits - static_cast<uint8_t*>(surface->view)) + kImageBytes;
}
}  // namespace

int32_t DeleteImageSurface(ImageSurface* surface) {
    if (surface->view) {
        if (munmap(surface->view, ViewLength(surface)) != 0) return errno ? errno : -1;
    } else {
        FreeLarge(surface->bits, kImageBytes);
    }
    *surface = ImageSurface{};
    return 0;
}

// A private view of the file's pages in the page cache, mapped at once:
// fresh memory to read them into is memory the kernel has to clear, and on
// a virtual machine the host to back, which now and then cost a run with
// both images 10 to 25 ms.  Populated read-only, so that the page cache's
// own pages are mapped (populating it writable would copy every page);
// writable afterwards, copy-on-write.
bool FillImageFromFile(ImageSurface* surface, RegularFile* file, uint64_t offset) {
    if (!surface->bits) return false;
    if (file->size >= offset + kImageBytes) {
        const size_t length = static_cast<size_t>(offset) + kImageBytes;
        void* view = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, static_cast<int>(file->handle), 0);
        if (view != MAP_FAILED && mprotect(view, length, PROT_READ | PROT_WRITE) != 0) {
            munmap(view, length);
            view = MAP_FAILED;
        }
        if (view != MAP_FAILED) {
            if (DeleteImageSurface(surface) == 0) {
                surface->bits = static_cast<uint8_t*>(view) + offset;
                surface->view = view;
                return true;
            }
            munmap(view, length);
        }
    }
    return ReadRegularFile(file, surface->bits, kImageBytes) == kImageBytes;
}

void FlushDrawing() {}
