/*
 * Draws markers on the 4-bit sprite: DrawMarker picks a shape and arm length, and every pixel goes
 * through PlotDot, which alone checks bounds, so a marker over the edge is drawn in part.
 */
#include "render/sprite_plot.h"

bool PlotDot(SpriteSurface& sprite, int32_t px, int32_t py, int32_t colour) {
    if (!sprite.bits || colour < 0 || colour > 15) return false;
    if (px < 0 || py < 0 || px >= sprite.size || py >= sprite.size) return false;
    // Memory rows run bottom-up; the high nibble holds the even column.
    uint8_t* pair = sprite.bits + static_cast<int64_t>(sprite.size - 1 - py) * sprite.stride + px / 2;
    // The colour check above keeps this within one nibble, so the merge leaves the neighbouring
    // pixel intact; with size 5, (3, 0) is the low nibble of byte 1 in memory row 4.
    const uint8_t value = static_cast<uint8_t>(colour);
    *pair = (px % 2) ? static_cast<uint8_t>((*pair & 0xF0) | value)
                     : static_cast<uint8_t>((*pair & 0x0F) | (value << 4));
    return true;
}

namespace {

bool PlotPlus(SpriteSurface& sprite, int32_t px, int32_t py, int32_t arm, int32_t colour) {
    bool any = false;
    for (int32_t i = -arm; i <= arm; i++) {
        // PlotDot stands left of || so that it still runs once any is true; swapped, drawing would
        // stop after the first pixel set.
        any = PlotDot(sprite, px + i, py, colour) || any;
        any = PlotDot(sprite, px, py + i, colour) || any;
    }
    return any;
}

bool PlotCross(SpriteSurface& sprite, int32_t px, int32_t py, int32_t arm, int32_t colour) {
    bool any = false;
    for (int32_t i = -arm; i <= arm; i++) {
        any = PlotDot(sprite, px + i, py + i, colour) || any;
        any = PlotDot(sprite, px + i, py - i, colour) || any;
    }
    return any;
}

}  // namespace

bool DrawMarker(SpriteSurface& sprite, char markerChar, int32_t px, int32_t py, int32_t colour) {
    switch (markerChar) {
        case '!':
            return PlotDot(sprite, px, py, colour);
        case '.':
            return PlotPlus(sprite, px, py, 1, colour);
        case '+':
            return PlotPlus(sprite, px, py, 2, colour);
        case 'x':
            return PlotCross(sprite, px, py, 2, colour);
        // Offsets run from -4 to 4, so this covers 9 by 9 pixels.
        case 'X':
            return PlotCross(sprite, px, py, 4, colour);
        default:
            return false;
    }
}
