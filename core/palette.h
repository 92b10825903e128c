#pragma once
#include <cstdint>

// The 17 colours: 0..15 are the named colours of settings, fonts, marks and
// graphics; 16 is the colour key of the circular window.  Index 7 marks a
// transparent sprite pixel, so overlays never use it.
enum { PALETTE_SIZE = 17, PALETTE_TRANSPARENT = 7, PALETTE_COLOUR_KEY = 16 };

struct PaletteEntry {
    uint8_t red, green, blue;
};

extern const PaletteEntry Palette[PALETTE_SIZE];

// Index of a colour name, or INVALID_VALUE.  A name is accepted only when
// count reaches the colour's threshold: 16 accepts every name, 15 all but
// the pale gray.
int32_t ColourFromName(const char* word, int count);
// The name of a Palette index; empty outside 0..15.
const char* ColourName(int32_t index);
