#pragma once

struct ImageSurface;

// Fills an image bitmap: id 1 the built-in day image, 2 the night image,
// 3 the file named by name.  False after its alert or console line.
bool LoadImageBitmap(int id, ImageSurface* surface, const char* name);

// Decodes both built-in images into their bitmaps, side by side, on the
// RenderThread before its first pass; the first pass that wants them finds
// them loaded.  alongside(), if given, runs meanwhile on the thread of the
// night image, the smaller one.  Returns when all is done.  Quiet: a
// failure is left to the pass, which loads again and reports.
void DecodeBuiltinImagesEarly(void (*alongside)() = nullptr);

// Forgets what the bitmaps hold, so the next pass loads them again (tests).
void ForgetLoadedImages();
