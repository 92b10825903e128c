/*
 * Holds the fixed colour table and translates between colour words and indexes into it.
 * ColourFromName searches a word list with synonyms and weighs the caller's count against the
 * threshold of the word found. ColourName goes the other way through a table with one name per
 * index, so a colour set as DARKPINK reads back as PURPLE.
 */
#include "core/palette.h"

#include "core/values.h"
#include "core/words.h"

const PaletteEntry Palette[PALETTE_SIZE] = {
    {0, 0, 0},       {0, 0, 128},     {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
    {128, 128, 0},   {192, 192, 192}, {96, 96, 96},  {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},     {255, 0, 255},   {255, 255, 0}, {255, 255, 255}, {1, 3, 7},
};

namespace {
struct ColourWord {
    const char* name;
    int32_t index;
    int minCount;  // the name is accepted when count >= minCount
};

const ColourWord kColourWords[] = {
    {"BLACK", 0, 9},       {"DARKBLUE", 1, 10},     {"DARKGREEN", 2, 10}, {"DARKCYAN", 3, 10},
    {"DARKTURQUOISE", 3, 10}, {"DARKRED", 4, 10},   {"PURPLE", 5, 10},    {"DARKPINK", 5, 10},
    {"DARKMAGENTA", 5, 10}, {"BROWN", 6, 10},       {"PALEGRAY", 7, 16},  {"PALEGREY", 7, 16},
    {"GRAY", 8, 1},        {"GREY", 8, 1},          {"BLUE", 9, 1},       {"GREEN", 10, 1},
    {"CYAN", 11, 1},       {"TURQUOISE", 11, 1},    {"RED", 12, 1},       {"PINK", 13, 1},
    {"MAGENTA", 13, 1},    {"YELLOW", 14, 1},       {"WHITE", 15, 1},
};

// Read directly by index, so the order must follow Palette.
const char* const kColourNames[16] = {
    "BLACK", "DARKBLUE", "DARKGREEN", "DARKCYAN", "DARKRED", "PURPLE", "BROWN", "PALEGRAY",
    "GRAY",  "BLUE",     "GREEN",     "CYAN",     "RED",     "PINK",   "YELLOW", "WHITE",
};
}  // namespace

int32_t ColourFromName(const char* word, int count) {
    for (const ColourWord& colour : kColourWords) {
        if (KeywordEquals(word, colour.name)) {
            // A matching word ends the search even when refused: PALEGRAY with count 15 gives
            // INVALID_VALUE.
            return count >= colour.minCount ? colour.index : INVALID_VALUE;
        }
    }
    return INVALID_VALUE;
}

const char* ColourName(int32_t index) {
    if (index < 0 || index > 15) return "";
    return kColourNames[index];
}
