#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/window_shape.h"

namespace {
TEST(SquareWindow, TheClientAreaBecomesAnOddSquare) {
    struct Case {
        WindowBox window;
        int32_t clientWidth, clientHeight;
        bool moves;
        WindowBox expected;
    } cases[] = {
        // A 16 x 58 frame around the client area.
        {{100, 50, 416, 358}, 400, 300, true, {100, 50, 315, 357}},  // 299 x 299
        {{100, 50, 317, 359}, 301, 301, false, {0, 0, 0, 0}},        // already square and odd
        {{100, 50, 316, 358}, 300, 300, true, {100, 50, 315, 357}},  // even: one less
        {{100, 50, 316, 459}, 300, 401, true, {100, 50, 315, 357}},  // the width is the smaller side
        {{-40, -7, 416, 358}, 400, 300, true, {0, 0, 315, 357}},     // back on the screen
        {{-40, 20, 317, 359}, 301, 301, false, {0, 0, 0, 0}},        // unchanged: not moved either
    };
    for (const Case& c : cases) {
        WindowBox out{0, 0, 0, 0};
        EXPECT_EQ(SquareWindowBox(c.window, c.clientWidth, c.clientHeight, &out), c.moves)
            << c.clientWidth << "x" << c.clientHeight;
        if (!c.moves) continue;
        EXPECT_EQ(out.x, c.expected.x);
        EXPECT_EQ(out.y, c.expected.y);
        EXPECT_EQ(out.width, c.expected.width);
        EXPECT_EQ(out.height, c.expected.height);
    }
}

// A 7 x 7 globe picture (bottom-up, rows padded to 24 bytes) wholly in the
// colour key but for one dark-blue pixel, as a circular window paints it.
struct KeyedPicture {
    static const int32_t D = 7, stride = 24;
    std::vector<uint8_t> bits = std::vector<uint8_t>(D * stride, 0);
    KeyedPicture() {
        for (int32_t row = 0; row < D; ++row) {
            for (int32_t col = 0; col < D; ++col) Set(col, row, COLOUR_KEY_RED, COLOUR_KEY_GREEN, COLOUR_KEY_BLUE);
        }
        Set(3, 1, 0, 0, 128);
    }
    // (col, top-down row) in red, green, blue.
    void Set(int32_t col, int32_t top, uint8_t red, uint8_t green, uint8_t blue) {
        uint8_t* p = &bits[(D - 1 - top) * stride + 3 * col];
        p[0] = blue;
        p[1] = green;
        p[2] = red;
    }
};

// One character per pixel, top row first: K the key, n the nudged key,
// o anything else.
std::string Picture(const std::vector<uint8_t>& out, int32_t width, int32_t height, int32_t outStride) {
    std::string text;
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* line = &out[(height - 1 - row) * outStride];
        for (int32_t col = 0; col < width; ++col) {
            const uint8_t* p = line + 3 * col;
            bool key = p[1] == COLOUR_KEY_GREEN && p[2] == COLOUR_KEY_RED;
            text += key && p[0] == COLOUR_KEY_BLUE ? 'K' : key && p[0] == COLOUR_KEY_NUDGED_BLUE ? 'n' : 'o';
        }
        text += '\n';
    }
    return text;
}

TEST(ColourKey, OnlyTheBackgroundAroundTheDiscKeepsTheKey) {
    KeyedPicture picture;
    std::vector<uint8_t> out(7 * 24, 0xEE);
    CopyGlobeKeepingKey(picture.bits.data(), 24, 7, 0, 0, 7, 7, out.data(), 24);
    // Radius 3: a pixel is on the disc when x^2 + y^2 <= 3 * 4.
    EXPECT_EQ(Picture(out, 7, 7, 24),
              "KKnnnKK\n"
              "KnnonnK\n"
              "nnnnnnn\n"
              "nnnnnnn\n"
              "nnnnnnn\n"
              "KnnnnnK\n"
              "KKnnnKK\n");
}

TEST(ColourKey, APartOfThePictureLandsBottomUpInItsOwnRows) {
    KeyedPicture picture;
    // Columns 4..6 of the top two rows, into rows of 12 bytes.
    std::vector<uint8_t> out(2 * 12, 0xEE);
    CopyGlobeKeepingKey(picture.bits.data(), 24, 7, 4, 0, 3, 2, out.data(), 12);
    EXPECT_EQ(Picture(out, 3, 2, 12), "nKK\nnnK\n");
    // The padding after the copied pixels is not the copy's to write.
    EXPECT_EQ(out[9], 0xEE);
    EXPECT_EQ(out[21], 0xEE);
}
}  // namespace
