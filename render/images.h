#pragma once

// Decodes both built-in images into their bitmaps, side by side, on the
// RenderThread before its first pass; the first pass that wants them finds
// them loaded.  alongside(), if given, runs meanwhile on the thread of the
// night image, the smaller one.  Returns when all is done.  Quiet: a
// failure is left to the pass, which loads again and reports.
void DecodeBuiltinImagesEarly(void (*alongside)() = nullptr);

// Forgets what the bitmaps hold, so the next pass loads them again (tests).
void ForgetLoadedImages();
