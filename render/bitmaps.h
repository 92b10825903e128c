#pragma once
#include <atomic>
#include <cstdint>

struct Lock;

// Held by painting for the whole paint and by BitmapCleanup.
extern Lock* BitmapMutex;

// Creates the globe bitmap (filled with the background) and the sprite with
// its drawing context; false after an alert when any of them failed.
bool CreateGlobeBitmaps(int32_t size, int32_t backIndex);
// Deletes the globe bitmap, the sprite context and bitmap, and with
// withImages the day and night bitmaps too.
void BitmapCleanup(bool withImages);
void InvalidateWholeWindow();

// The rows at the bottom of the globe bitmap that still hold nothing but the
// colour it was made with (count, 0 when none or no bitmap), and that
// colour's Palette index.  The surface pass draws from the top down, so a
// paint during a new globe's first pass can fill those rows with the brush
// instead of copying them; the rows drawn later are invalidated then, as
// they always are.  The index is set before the count.
struct UntouchedGlobeRows {
    std::atomic<int32_t> count{0};
    std::atomic<int32_t> index{0};
};
extern UntouchedGlobeRows GlobeUntouched;

// Before the surface pass writes memory rows lowest and up: only the rows
// below lowest stay untouched.
void TouchGlobeRowsFrom(int32_t lowest);
