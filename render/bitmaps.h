#pragma once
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
