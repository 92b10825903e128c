#pragma once
#include <cstdint>

#include "platform/image_decode.h"

// Fills an image bitmap (IMAGE_WIDTH x IMAGE_HEIGHT, IMAGE_STRIDE bytes a
// row, blue, green, red; see platform/surface.h) with `image` stretched to
// cover it exactly. The image's top row lands in memory row 0 and its left
// column in column 0, so a world map with north up and longitude -180 at the
// left edge ends up with north in row 0. Shrinking averages the area each
// target pixel covers; enlarging interpolates linearly. Each axis is treated
// on its own. An empty or inconsistent image gives a black bitmap.
void ScaleIntoImageBitmap(const DecodedImage& image, uint8_t* bits);
