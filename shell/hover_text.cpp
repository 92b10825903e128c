/*
 * Lays out the two hover lines and finds a place for their window. The width from FormatHoverText
 * is what PlaceHover needs to keep the window inside the right edge.
 */
#include "shell/hover_text.h"

#include "geo/projection.h"

namespace {
int32_t DegreeIndex(const char* text) {
    for (int32_t i = 0; text[i]; ++i) {
        // Where char is signed this byte reads as negative, so without the cast it would never
        // equal 0xB0.
        if (static_cast<unsigned char>(text[i]) == 0xB0) return i;
    }
    return 0;
}
}  // namespace

HoverText FormatHoverText(int32_t lon, int32_t lat) {
    char lonText[16], latText[16];
    FormatLatLon(lon, lat, lonText, latText);
    int32_t a = DegreeIndex(lonText);
    int32_t b = DegreeIndex(latText);
    HoverText hover;
    // With degree signs at 2 and 4, line1 gets 4 blanks, line2 none, and the width is 4 * 8 + 58 =
    // 90.
    hover.line1 = std::string(a < b ? 2 * (b - a) : 0, ' ') + lonText;
    hover.line2 = std::string(b < a ? 2 * (a - b) : 0, ' ') + latText;
    hover.width = (a > b ? a : b) * 8 + 58;
    return hover;
}

HoverPlace PlaceHover(int32_t originX, int32_t originY, int32_t x, int32_t y, bool hoverAbove, int32_t width,
                      int32_t screenWidth, int32_t screenHeight) {
    HoverPlace place;
    place.x = originX + x + 5;
    if (hoverAbove) {
        place.y = originY + y - 5 - HOVER_HEIGHT;
        if (place.y < 0) place.y = originY + y + 5;
    } else {
        place.y = originY + y + 5;
        if (place.y + HOVER_HEIGHT > screenHeight) place.y = originY + y - 5 - HOVER_HEIGHT;
    }
    if (place.x + width >= screenWidth) place.x = screenWidth - width - 1;
    return place;
}
