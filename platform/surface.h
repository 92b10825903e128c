#pragma once
#include <cstdint>

// The renderer's off-screen pixel buffers.  On Windows they are bitmap
// sections that GDI can draw on and copy to the window; elsewhere plain
// memory in exactly the same layout, so the logic addresses the pixels the
// same way everywhere.
//
// Every routine that can fail returns 0 on success or the system's error
// code (a negative value when the system failed without giving one).  The
// buffers start out zeroed.

// D x D, 24 bits blue-green-red, bottom-up: memory row 0 is the BOTTOM row
// of the picture.  stride = ((24 * D + 31) / 32) * 4.
struct GlobeSurface {
    uint8_t* bits;
    int32_t size;
    int32_t stride;
    void* platform;  // the bitmap object, where there is one
};

// D x D, 4-bit Palette indices (0..15), bottom-up, the high nibble is the
// left pixel of a byte.  stride = ((4 * D + 31) / 32) * 4.
struct SpriteSurface {
    uint8_t* bits;
    int32_t size;
    int32_t stride;
    void* platform;  // the bitmap object, where there is one
    void* context;   // the drawing context the bitmap is selected into
};

// The day and night images: 2048 x 1024, 24 bits blue-green-red.
enum { IMAGE_WIDTH = 2048, IMAGE_HEIGHT = 1024, IMAGE_STRIDE = IMAGE_WIDTH * 3 };
struct ImageSurface {
    uint8_t* bits;
    void* platform;
    void* view;  // the mapped file the pixels are in, where they are
};

// Which step of making the sprite failed, for the caller's message.
enum { SPRITE_STEP_NONE = 0, SPRITE_STEP_BITMAP = 1, SPRITE_STEP_CONTEXT = 2, SPRITE_STEP_SELECT = 3 };

// size must be 1..32767.  On failure *out is left empty.
int32_t CreateGlobeSurface(int32_t size, GlobeSurface* out);
// On failure *out is left empty and *failedStep (when given) names the step.
int32_t CreateSpriteSurface(int32_t size, SpriteSurface* out, int* failedStep);
int32_t CreateImageSurface(ImageSurface* out);

// Deleting an absent surface succeeds.  A part is forgotten (its fields
// cleared) only when its deletion succeeded, so a failed one can be
// retried.  The sprite goes in two steps, its context first.
int32_t DeleteGlobeSurface(GlobeSurface* surface);
int32_t DeleteSpriteContext(SpriteSurface* sprite);
int32_t DeleteSpriteBitmap(SpriteSurface* sprite);
int32_t DeleteImageSurface(ImageSurface* surface);

// Fills an image surface that exists with the IMAGE_STRIDE * IMAGE_HEIGHT
// bytes of an open file from its read position, which is offset bytes in.
// The surface becomes a private copy-on-write view of the file and its old
// memory is released: the file's pages are already in the file cache,
// while fresh memory has to be made present and cleared (under Wine every
// fresh page of a bitmap section is a fault of its own).  Writing to the
// pixels never changes the file, which may be closed afterwards.  When
// mapping fails the bytes are read into the surface.  False when they
// could not be had; the surface then keeps memory of its own, its content
// undefined.
struct RegularFile;
bool FillImageFromFile(ImageSurface* surface, RegularFile* file, uint64_t offset);

// Completes pending drawing on the sprite before its pixels are read.
void FlushDrawing();
