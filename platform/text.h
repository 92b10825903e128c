#pragma once
#include <cstdint>

#include "platform/surface.h"

// Fonts and text output for labels and clocks.  Texts are 8-bit Western
// (Windows-1252) text: the previous-day mark of a clock is the byte 0x96 (en
// dash), the degree sign 0xB0.

struct TextFont;  // the system's font object

// Vertical resolution of the screen, for turning points into pixels.
int32_t ScreenPixelsPerInch();

// A regular, upright, proportional font whose character height (the em,
// without internal leading) is pixelHeight.  An empty face selects the
// system's default face; an unknown name gets the nearest match.  Null when
// no font can be made.
TextFont* CreateTextFont(const char* face, int32_t pixelHeight);
void DeleteTextFont(TextFont* font);

// ascent and descent of the font; width and height of the text's box (for
// a non-empty text height = ascent + descent, the cell height including the
// internal leading).
struct TextMeasure {
    int32_t ascent, descent, width, height;
};
bool MeasureText(TextFont* font, const char* text, TextMeasure* out);

// Writes text in Palette colour colourIndex (0..15) with a transparent
// background, its baseline at baselineY and its left edge at x.  x and
// baselineY count sprite pixels from the TOP-left corner of the picture.
// Whatever falls outside the sprite is clipped.  False when the text could
// not be written.
bool DrawSpriteText(SpriteSurface* sprite, TextFont* font, int32_t x, int32_t baselineY, const char* text,
                    int32_t colourIndex);
