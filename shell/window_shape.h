#pragma once
#include <cstdint>

// Window-shape rules that need no window: squaring the client area, and
// keeping the circular window's colour key for the background alone.

struct WindowBox {
    int32_t x, y, width, height;
};

// The window box that makes the client area square with an odd side (the
// globe's diameter is odd), from the window box and the client size.  A
// left or top edge off the screen comes back to 0.  False when the client
// area is already that square: the window stays where it is.
bool SquareWindowBox(WindowBox window, int32_t clientWidth, int32_t clientHeight, WindowBox* out);

// The circular window's colour key, RGB (1, 3, 7), and the colour a globe
// pixel of that value is shown in instead.
const uint8_t COLOUR_KEY_RED = 1, COLOUR_KEY_GREEN = 3, COLOUR_KEY_BLUE = 7;
const uint8_t COLOUR_KEY_NUDGED_BLUE = 8;

// Copies width x height pixels at (left, top), counted from the top-left
// corner, out of a D x D bottom-up blue-green-red globe picture into out,
// bottom-up rows of outStride bytes.  Inside the disc a pixel equal to the
// colour key is given the nudged colour, so that only the background around
// the disc is transparent; the background keeps the key.
void CopyGlobeKeepingKey(const uint8_t* bits, int32_t stride, int32_t diameter, int32_t left, int32_t top,
                         int32_t width, int32_t height, uint8_t* out, int32_t outStride);
