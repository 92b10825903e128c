#pragma once
#include <cstdint>
#include <string>

// The two lines of the hover window and its size and place.

struct HoverText {
    std::string line1;  // the longitude
    std::string line2;  // the latitude
    int32_t width;      // pixels
};

const int32_t HOVER_HEIGHT = 40;

// The line whose degree sign comes earlier is moved right by two blanks per
// character of difference (a blank is about half a digit in the system
// font), so that the two degree signs line up.
HoverText FormatHoverText(int32_t lon, int32_t lat);

struct HoverPlace {
    int32_t x, y;
};

// Screen position of the hover window, 5 pixels from the mouse at client
// (x, y): below it (or above with hoverAbove), flipped to the other side
// when it would leave the screen, and pulled left at the right edge.
HoverPlace PlaceHover(int32_t originX, int32_t originY, int32_t x, int32_t y, bool hoverAbove, int32_t width,
                      int32_t screenWidth, int32_t screenHeight);
