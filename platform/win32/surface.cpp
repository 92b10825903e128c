// The renderer's pixel buffers as GDI bitmap sections: the RenderThread
// writes their memory directly, GDI draws text on the sprite and copies the
// globe to the window.
#include "platform/surface.h"

#include <windows.h>

#include "core/palette.h"
#include "platform/files.h"

namespace {
// Keeps the product in Stride far inside 32 bits: 24 * 32767 is 786408.
const int32_t kMaxSize = 32767;

// Bytes per row, rounded up to a multiple of four as GDI lays out bitmap rows. At 24 bits, 5
// pixels give (120 + 31) / 32 = 4 units, so 16 bytes for 15 bytes of pixels.
int32_t Stride(int32_t bitsPerPixel, int32_t size) { return ((bitsPerPixel * size + 31) / 32) * 4; }

// GDI does not always set an error code when it fails; the caller still has
// to see a failure.
int32_t LastError() {
    DWORD error = GetLastError();
    return error ? static_cast<int32_t>(error) : -1;
}

BITMAPINFOHEADER Header(int32_t width, int32_t height, WORD bitsPerPixel) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;  // positive: bottom-up
    header.biPlanes = 1;
    header.biBitCount = bitsPerPixel;
    header.biCompression = BI_RGB;
    return header;
}

// A 24-bit section; 0 or the error code.
int32_t Create24(int32_t width, int32_t height, HBITMAP* bitmap, uint8_t** bits) {
    BITMAPINFO info = {};
    info.bmiHeader = Header(width, height, 24);
    void* memory = nullptr;
    // Cleared first, so that a failure which sets no code is not reported with a stale one.
    SetLastError(0);
    *bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    if (!*bitmap) return LastError();
    *bits = static_cast<uint8_t*>(memory);
    return 0;
}

int32_t DeleteBitmap(void* bitmap) {
    SetLastError(0);
    return DeleteObject(static_cast<HBITMAP>(bitmap)) ? 0 : LastError();
}
}  // namespace

// The surface is reset before the size check, so after a failure bits is null, which
// CreateGlobeBitmaps takes as not yet created.
int32_t CreateGlobeSurface(int32_t size, GlobeSurface* out) {
    *out = GlobeSurface{};
    if (size < 1 || size > kMaxSize) return ERROR_INVALID_PARAMETER;
    HBITMAP bitmap = nullptr;
    if (int32_t error = Create24(size, size, &bitmap, &out->bits)) return error;
    out->size = size;
    out->stride = Stride(24, size);
    out->platform = bitmap;
    return 0;
}

// On failure failedStep names the step that failed; a size out of range counts as the bitmap step.
// The bitmap stays selected in the context for the surface's whole life, so DeleteSpriteContext
// has to run before DeleteSpriteBitmap.
int32_t CreateSpriteSurface(int32_t size, SpriteSurface* out, int* failedStep) {
    *out = SpriteSurface{};
    int step = SPRITE_STEP_BITMAP;
    if (failedStep) *failedStep = step;
    if (size < 1 || size > kMaxSize) return ERROR_INVALID_PARAMETER;

    // BITMAPINFO has room for one colour only; a 4-bit section needs all 16 directly behind the
    // header.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[16];
    } info = {};
    info.header = Header(size, size, 4);
    info.header.biClrUsed = 16;
    for (int i = 0; i < 16; i++) {
        info.colours[i].rgbBlue = Palette[i].blue;
        info.colours[i].rgbGreen = Palette[i].green;
        info.colours[i].rgbRed = Palette[i].red;
    }
    void* memory = nullptr;
    SetLastError(0);
    HBITMAP bitmap =
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &memory, nullptr, 0);
    if (!bitmap) return LastError();

    // Compatible with the screen: the window's own context is not at hand
    // here, and both have the screen's format.
    step = SPRITE_STEP_CONTEXT;
    HDC context = CreateCompatibleDC(nullptr);
    int32_t error = context ? 0 : LastError();
    if (!error) {
        step = SPRITE_STEP_SELECT;
        SetLastError(0);
        if (!SelectObject(context, bitmap)) error = LastError();
    }
    if (error) {
        // The context goes first: a bitmap cannot be deleted while it is selected into one.
        if (context) DeleteDC(context);
        DeleteObject(bitmap);
        if (failedStep) *failedStep = step;
        return error;
    }
    if (failedStep) *failedStep = SPRITE_STEP_NONE;
    out->bits = static_cast<uint8_t*>(memory);
    out->size = size;
    out->stride = Stride(4, size);
    out->platform = bitmap;
    out->context = context;
    return 0;
}

int32_t CreateImageSurface(ImageSurface* out) {
    *out = ImageSurface{};
    HBITMAP bitmap = nullptr;
    if (int32_t error = Create24(IMAGE_WIDTH, IMAGE_HEIGHT, &bitmap, &out->bits)) return error;
    out->platform = bitmap;
    return 0;
}

// Does nothing on an empty surface. When the deletion fails the handle is kept, so a later call
// can try again.
int32_t DeleteGlobeSurface(GlobeSurface* surface) {
    if (!surface->platform) return 0;
    if (int32_t error = DeleteBitmap(surface->platform)) return error;
    *surface = GlobeSurface{};
    return 0;
}

int32_t DeleteSpriteContext(SpriteSurface* sprite) {
    if (!sprite->context) return 0;
    SetLastError(0);
    if (!DeleteDC(static_cast<HDC>(sprite->context))) return LastError();
    sprite->context = nullptr;
    return 0;
}

int32_t DeleteSpriteBitmap(SpriteSurface* sprite) {
    if (!sprite->platform) return 0;
    if (int32_t error = DeleteBitmap(sprite->platform)) return error;
    // Survives the reset: if DeleteSpriteContext failed earlier, its handle is still here for
    // another attempt.
    void* context = sprite->context;
    *sprite = SpriteSurface{};
    sprite->context = context;
    return 0;
}

// The pixels belong either to a mapped file view or to a bitmap section, and each has its own
// release call. The surface is cleared only after that call succeeded.
int32_t DeleteImageSurface(ImageSurface* surface) {
    if (surface->view) {
        SetLastError(0);
        if (!UnmapViewOfFile(surface->view)) return LastError();
    } else if (surface->platform) {
        if (int32_t error = DeleteBitmap(surface->platform)) return error;
    }
    *surface = ImageSurface{};
    return 0;
}

// Tries to map the file in place of the bitmap section and falls back to reading into the existing
// pixels. The surface must already have pixels. True means the whole image is there.
bool FillImageFromFile(ImageSurface* surface, RegularFile* file, uint64_t offset) {
    const size_t bytes = static_cast<size_t>(IMAGE_STRIDE) * IMAGE_HEIGHT;
    if (!surface->bits) return false;
    if (file->size >= offset + bytes) {
        // Copy-on-write: later changes to the pixels stay in this process and never reach the
        // file.
        HANDLE section = CreateFileMappingA(reinterpret_cast<HANDLE>(file->handle), nullptr, PAGE_WRITECOPY, 0, 0,
                                            nullptr);
        // The view keeps the mapping, and the mapping the file.
        void* view = section ? MapViewOfFile(section, FILE_MAP_COPY, 0, 0, 0) : nullptr;
        if (section) CloseHandle(section);
        if (view) {
            // The old pixels are given up only once the view exists. If they cannot be released,
            // the view is dropped and the read below still has them as its target.
            if (DeleteImageSurface(surface) == 0) {
                // The view starts at byte 0 of the file, so the pixels begin offset bytes into it;
                // view keeps the base address that UnmapViewOfFile needs.
                surface->bits = static_cast<uint8_t*>(view) + offset;
                surface->view = view;
                return true;
            }
            UnmapViewOfFile(view);
        }
    }
    // No offset is passed here: the file must already stand at the pixels, as it does once
    // LoadCachedImage has read the header.
    return ReadRegularFile(file, surface->bits, bytes) == bytes;
}

// GDI batches its calls, so text drawn on the sprite may not be in its memory yet; flush on the
// drawing thread before touching the bits directly.
void FlushDrawing() { GdiFlush(); }
