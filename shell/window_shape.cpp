/*
 * Works out window geometry and copies globe pixels using plain numbers and caller-owned buffers,
 * with no window calls and no state kept.
 */
#include "shell/window_shape.h"

#include <cstring>

bool SquareWindowBox(WindowBox window, int32_t clientWidth, int32_t clientHeight, WindowBox* out) {
    int32_t side = clientWidth < clientHeight ? clientWidth : clientHeight;
    if (side % 2 == 0) side -= 1;
    int32_t dx = side - clientWidth, dy = side - clientHeight;
    if (dx == 0 && dy == 0) return false;
    out->x = window.x > 0 ? window.x : 0;
    out->y = window.y > 0 ? window.y : 0;
    // The frame keeps its size, as only the client's change is added: client 640 x 480 in a 656 x
    // 539 window gives side 479 and a 495 x 538 window.
    out->width = window.width + dx;
    out->height = window.height + dy;
    return true;
}

void CopyGlobeKeepingKey(const uint8_t* bits, int32_t stride, int32_t diameter, int32_t left, int32_t top,
                         int32_t width, int32_t height, uint8_t* out, int32_t outStride) {
    const int32_t r = (diameter - 1) / 2;
    // The disc that the surface pass draws, and PEL2LL reads back.
    const int32_t rr = r * (r + 1);
    for (int32_t row = 0; row < height; ++row) {
        int32_t t = top + row;  // top-down row in the picture
        // Both buffers are bottom-up, so top-down rows are flipped on each side. The caller must
        // keep the area inside the picture; nothing here clips it.
        const uint8_t* from = bits + static_cast<intptr_t>(diameter - 1 - t) * stride + 3 * left;
        uint8_t* to = out + static_cast<intptr_t>(height - 1 - row) * outStride;
        memcpy(to, from, static_cast<size_t>(3) * width);
        int32_t y = r - t;
        int32_t room = rr - y * y;
        if (room < 0) continue;
        for (int32_t col = 0; col < width; ++col) {
            uint8_t* p = to + 3 * col;
            if (p[0] != COLOUR_KEY_BLUE || p[1] != COLOUR_KEY_GREEN || p[2] != COLOUR_KEY_RED) continue;
            int32_t x = left + col - r;
            if (x * x <= room) p[0] = COLOUR_KEY_NUDGED_BLUE;
        }
    }
}
