#pragma once

// Decodes both built-in images into their bitmaps, side by side, on the
// RenderThread before its first pass; the first pass that wants them finds
// them loaded.  alongside(), if given, runs meanwhile on the thread of the
// night image, the smaller one.  Returns when all is done.  Quiet: a
// failure is left to the pass, which loads again and reports.
void DecodeBuiltinImagesEarly(void (*alongside)() = nullptr);

// Called before the RenderThread starts by a front end that knows its
// commands will choose the day or night image source themselves before a
// picture is drawn: that image is then not decoded in advance.  Only speed
// depends on it; a pass that finds an image wanted and not loaded loads it.
void SkipEarlyDecodes(bool day, bool night);

// Forgets what the bitmaps hold, so the next pass loads them again (tests).
void ForgetLoadedImages();
