#pragma once
#include <cstdint>

// How the surface pass shares its rows among threads: at most `threads`
// (the RenderThread included; 0 means one per core) taking chunks of
// `chunkRows` rows.  The pictures are the same whatever the sharing; tests
// and benchmarks choose it, the program keeps the default (0, 16).
void SetSurfaceSharing(int threads, int32_t chunkRows);

// Whether the pass may draw eight pixels at a time where the processor can
// (it does by default); the pictures are the same either way, and tests
// turn it off to check the pixel-by-pixel drawing too.
void SetSurfaceVectors(bool wanted);

// How far apart in milliseconds a pass with showDraw shows the rows drawn
// so far: more than 11 by default.  Tests shorten it, so that a pass on a
// fast machine, over before 11 ms, shows any strip at all.
void SetStripInterval(int32_t ms);
