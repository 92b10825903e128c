#pragma once

struct ImageSurface;

// Fills an image bitmap: id 1 the built-in day image, 2 the night image,
// 3 the file named by name.  False after its alert or console line.
bool LoadImageBitmap(int id, ImageSurface* surface, const char* name);

// Forgets what the bitmaps hold, so the next pass loads them again (tests).
void ForgetLoadedImages();
