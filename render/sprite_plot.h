#pragma once
#include <cstdint>

#include "platform/surface.h"

// Single-pixel drawing on the 4-bit sprite.  Coordinates are picture
// pixels: px from the left, py from the TOP.  Whatever falls outside the
// sprite is dropped, so callers never clip.

// Sets one pixel to Palette index colour (0..15; other values draw nothing).
// Returns whether the pixel lay inside the sprite.
bool PlotDot(SpriteSurface& sprite, int32_t px, int32_t py, int32_t colour);

// The marker symbol of a mark centred on (px, py):
//   '!' the pixel itself, '.' a plus of arm 1, '+' a plus of arm 2,
//   'x' both diagonals of arm 2, 'X' both diagonals of arm 4;
// any other character (a space included) draws nothing.  Returns whether
// any pixel was set.
bool DrawMarker(SpriteSurface& sprite, char markerChar, int32_t px, int32_t py, int32_t colour);
