/*
 * Checks the pixel memory behind the globe, sprite and image surfaces, and text drawn into a
 * sprite. The layout tests create surfaces, compare sizes and strides, write to the whole area and
 * delete it again. The text tests draw on a sprite full of transparent pixels and read it back:
 * FindInk scans it through PixelAt, and the bounds of the ink are compared with the font's
 * measures. Draw adds to what the sprite already holds, so tests clear it between drawings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/palette.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace {

// Multiplying by 0x11 puts the same index in both halves of the byte.
const uint8_t kClear = PALETTE_TRANSPARENT * 0x11;  // two transparent pixels
const int32_t kInk = 12;

// Pixel of a sprite counted from the top-left of the picture.
int PixelAt(const SpriteSurface& sprite, int32_t x, int32_t y) {
    // Rows are stored from the bottom up, and the left pixel of a pair is the high half: in a
    // 61-pixel sprite, x = 3, y = 0 is the low half of byte 1 in row 60.
    uint8_t pair = sprite.bits[(sprite.size - 1 - y) * sprite.stride + x / 2];
    return x % 2 ? pair & 0x0F : pair >> 4;
}

// Bounds are inclusive, so a width is right - left + 1. Without ink they keep their extreme start
// values, so pixels must be checked before subtracting them.
struct InkBox {
    int32_t pixels = 0, left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    std::vector<int> strayIndexes;  // indexes other than the ink and transparent
};

InkBox FindInk(const SpriteSurface& sprite) {
    InkBox box;
    for (int32_t y = 0; y < sprite.size; y++) {
        for (int32_t x = 0; x < sprite.size; x++) {
            int index = PixelAt(sprite, x, y);
            if (index == PALETTE_TRANSPARENT) continue;
            if (index != kInk) {
                box.strayIndexes.push_back(index);
                continue;
            }
            box.pixels++;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

TEST(SurfaceLayout, StridesAndZeroedMemoryForEachSize) {
    struct Case {
        int32_t size, globeStride, spriteStride;
    };
    // A globe pixel takes 3 bytes and a sprite pixel half a byte, and rows are padded to a
    // multiple of 4: size 61 needs 183 and 31 bytes, which become 184 and 32.
    const Case cases[] = {{1, 4, 4}, {5, 16, 4}, {8, 24, 4}, {61, 184, 32}, {1023, 3072, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        GlobeSurface globe;
        ASSERT_EQ(0, CreateGlobeSurface(c.size, &globe));
        EXPECT_EQ(c.size, globe.size);
        EXPECT_EQ(c.globeStride, globe.stride);
        SpriteSurface sprite;
        int step = -1;
        ASSERT_EQ(0, CreateSpriteSurface(c.size, &sprite, &step));
        EXPECT_EQ(SPRITE_STEP_NONE, step);
        EXPECT_EQ(c.size, sprite.size);
        EXPECT_EQ(c.spriteStride, sprite.stride);

        // The whole stride x size area is there and starts out zeroed.
        std::vector<uint8_t> zeros(static_cast<size_t>(c.globeStride) * c.size, 0);
        EXPECT_EQ(0, memcmp(globe.bits, zeros.data(), zeros.size()));
        EXPECT_EQ(0, memcmp(sprite.bits, zeros.data(), static_cast<size_t>(c.spriteStride) * c.size));
        // Writing every byte lets a memory checker catch an area smaller than stride x size.
        memset(globe.bits, 0xA5, zeros.size());
        memset(sprite.bits, kClear, static_cast<size_t>(c.spriteStride) * c.size);

        EXPECT_EQ(0, DeleteGlobeSurface(&globe));
        EXPECT_EQ(nullptr, globe.bits);
        EXPECT_EQ(0, DeleteSpriteContext(&sprite));
        EXPECT_EQ(0, DeleteSpriteBitmap(&sprite));
        EXPECT_EQ(nullptr, sprite.bits);
        // Deleting what is already gone is harmless.
        EXPECT_EQ(0, DeleteGlobeSurface(&globe));
        EXPECT_EQ(0, DeleteSpriteContext(&sprite));
        EXPECT_EQ(0, DeleteSpriteBitmap(&sprite));
    }
}

TEST(SurfaceLayout, ImpossibleSizesFailAtTheBitmapStep) {
    // INT32_MAX is positive, but at 3 bytes a pixel its row length no longer fits in 32 bits.
    for (int32_t size : {0, -1, INT32_MAX}) {
        SCOPED_TRACE(size);
        GlobeSurface globe;
        EXPECT_NE(0, CreateGlobeSurface(size, &globe));
        EXPECT_EQ(nullptr, globe.bits);
        SpriteSurface sprite;
        // Starts as the success value, so the check below passes only if the failing call names
        // its step.
        int step = SPRITE_STEP_NONE;
        EXPECT_NE(0, CreateSpriteSurface(size, &sprite, &step));
        EXPECT_EQ(SPRITE_STEP_BITMAP, step);
        EXPECT_EQ(nullptr, sprite.bits);
    }
}

TEST(SurfaceLayout, ImageSurfaceHoldsAWholeImage) {
    ImageSurface image;
    ASSERT_EQ(0, CreateImageSurface(&image));
    ASSERT_NE(nullptr, image.bits);
    memset(image.bits, 0x5A, static_cast<size_t>(IMAGE_STRIDE) * IMAGE_HEIGHT);
    EXPECT_EQ(0, DeleteImageSurface(&image));
    EXPECT_EQ(nullptr, image.bits);
}

// A cleared sprite and the default face at 16 pixels.
class TextOnSprite : public ::testing::Test {
protected:
    // 61 pixels fill 30 and a half bytes of a 32-byte row, so the low half of byte 30 and all of
    // byte 31 are padding.
    static constexpr int32_t kSize = 61;  // its rows have a padding nibble and byte
    SpriteSurface sprite{};
    TextFont* font = nullptr;
    TextMeasure measure{};

    void SetUp() override {
        int step = 0;
        ASSERT_EQ(0, CreateSpriteSurface(kSize, &sprite, &step));
        // A new sprite is zeroed, which means index 0 and not transparent, so FindInk would report
        // its pixels as stray.
        memset(sprite.bits, kClear, static_cast<size_t>(sprite.stride) * kSize);
        font = CreateTextFont("", 16);
        ASSERT_NE(nullptr, font);
        ASSERT_TRUE(MeasureText(font, "Hg", &measure));
    }
    void TearDown() override {
        DeleteTextFont(font);
        DeleteSpriteContext(&sprite);
        DeleteSpriteBitmap(&sprite);
    }
    // FlushDrawing comes before the scan so that pending drawing has reached the pixel memory.
    // EXPECT_TRUE is used because GoogleTest's fatal assertions need a function returning void.
    InkBox Draw(int32_t x, int32_t baseline, const char* text) {
        EXPECT_TRUE(DrawSpriteText(&sprite, font, x, baseline, text, kInk));
        FlushDrawing();
        return FindInk(sprite);
    }
};

TEST(TextFont, HeightIsTheCharacterHeight) {
    for (int32_t height : {8, 16, 32, 64}) {
        SCOPED_TRACE(height);
        TextFont* font = CreateTextFont("", height);
        ASSERT_NE(nullptr, font);
        TextMeasure m;
        ASSERT_TRUE(MeasureText(font, "x", &m));
        // The cell adds the internal leading to the character height.
        EXPECT_GE(m.ascent + m.descent, height);
        // For height 16 the whole cell may be 16 to 24 pixels tall.
        EXPECT_LE(m.ascent + m.descent, height * 3 / 2);
        EXPECT_GT(m.ascent, m.descent);
        EXPECT_GT(m.descent, 0);
        EXPECT_EQ(m.ascent + m.descent, m.height);
        DeleteTextFont(font);
    }
}

TEST(TextFont, UnknownFaceGetsANearMatch) {
    TextFont* font = CreateTextFont("No Such Face Anywhere", 16);
    ASSERT_NE(nullptr, font);
    TextMeasure m;
    EXPECT_TRUE(MeasureText(font, "x", &m));
    EXPECT_GT(m.width, 0);
    DeleteTextFont(font);
}

TEST_F(TextOnSprite, WidthGrowsWithTheText) {
    // Each text extends the one before, so the width must rise strictly, while ascent and height
    // belong to the font and must equal those of "Hg".
    int32_t previous = 0;
    for (const char* text : {"1", "11", "11:", "11:30 Tokyo"}) {
        SCOPED_TRACE(text);
        TextMeasure m;
        ASSERT_TRUE(MeasureText(font, text, &m));
        EXPECT_GT(m.width, previous);
        EXPECT_EQ(measure.ascent, m.ascent);
        EXPECT_EQ(measure.height, m.height);
        previous = m.width;
    }
}

TEST_F(TextOnSprite, TextSitsOnItsBaselineInItsColourOnly) {
    const int32_t x = 5, baseline = 30;
    const char* text = "Hg 09";
    TextMeasure m;
    ASSERT_TRUE(MeasureText(font, text, &m));
    // Text reaching past the right edge would be clipped, and ink.right would no longer say
    // anything about the measured width.
    ASSERT_LT(x + m.width, kSize);
    InkBox ink = Draw(x, baseline, text);
    EXPECT_TRUE(ink.strayIndexes.empty());
    ASSERT_GT(ink.pixels, 20);
    // y grows downwards, so the ink must lie between baseline - ascent and baseline + descent.
    EXPECT_GE(ink.top, baseline - m.ascent);
    EXPECT_LT(ink.bottom, baseline + m.descent);
    EXPECT_GT(ink.bottom, baseline);  // the g's tail hangs below it
    EXPECT_GE(ink.left, x);
    EXPECT_LE(ink.left, x + 3);
    EXPECT_LT(ink.right, x + m.width);
    EXPECT_GT(ink.right, x + m.width / 2);
}

TEST_F(TextOnSprite, TextFollowsXPixelByPixel) {
    InkBox previous;
    // Steps through even and odd x, so that the text starts at the high and the low half of a byte
    // by turns. Bounds that both move by 1 with an equal pixel count show that no column is lost
    // or doubled.
    for (int32_t x = 10; x <= 13; x++) {
        SCOPED_TRACE(x);
        memset(sprite.bits, kClear, static_cast<size_t>(sprite.stride) * kSize);
        InkBox ink = Draw(x, 30, "l|");
        if (x > 10) {
            EXPECT_EQ(previous.left + 1, ink.left);
            EXPECT_EQ(previous.right + 1, ink.right);
            EXPECT_EQ(previous.pixels, ink.pixels);
        }
        previous = ink;
    }
}

// The clock's day mark and the degree sign arrive as single Western bytes.
TEST_F(TextOnSprite, WesternBytesDrawTheirOwnGlyphs) {
    struct Case {
        const char* name;
        const char* text;
        int32_t maxRows;       // how tall the glyph's ink may be
        int32_t minAbove;      // how far its lowest pixel stays above the baseline
        int32_t minWidth;
    };
    // With baseline 30 the dash must end at row 27 or higher up and the degree sign at row 25 or
    // higher up. Together with maxRows this tells them from a letter-sized glyph.
    const Case cases[] = {
        {"en dash", "\x96", 2, 3, 5},
        {"degree sign", "\xB0", 7, 5, 3},
    };
    const int32_t baseline = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memset(sprite.bits, kClear, static_cast<size_t>(sprite.stride) * kSize);
        InkBox ink = Draw(10, baseline, c.text);
        // Ends the test on an empty box, whose start values would overflow in the subtractions
        // below.
        ASSERT_GT(ink.pixels, 0);
        EXPECT_LE(ink.bottom - ink.top + 1, c.maxRows);
        EXPECT_LE(ink.bottom, baseline - c.minAbove);
        EXPECT_GE(ink.right - ink.left + 1, c.minWidth);
    }
}

TEST_F(TextOnSprite, TextAcrossTheEdgesIsClipped) {
    const char* text = "Wide text Wg";
    // Past the right edge: nothing may reach the padding after the last
    // pixel or wrap round to the left of the same or the next row.
    InkBox ink = Draw(kSize - 20, 20, text);
    EXPECT_TRUE(ink.strayIndexes.empty());
    EXPECT_GT(ink.pixels, 0);
    EXPECT_GE(ink.left, kSize - 20);
    // Looks at the raw bytes because FindInk stops at the last pixel of a row and does not see the
    // padding.
    for (int32_t row = 0; row < kSize; row++) {
        const uint8_t* bytes = sprite.bits + row * sprite.stride;
        EXPECT_EQ(PALETTE_TRANSPARENT, bytes[kSize / 2] & 0x0F) << "row " << row;
        EXPECT_EQ(kClear, bytes[sprite.stride - 1]) << "row " << row;
    }
    // Off the top-left and bottom-left corners.
    for (int32_t baseline : {4, kSize + 2}) {
        SCOPED_TRACE(baseline);
        memset(sprite.bits, kClear, static_cast<size_t>(sprite.stride) * kSize);
        // The text starts 7 pixels left of the picture. Baseline 4 cuts off the tops of the
        // letters; baseline 63 lies below the last row, 60, and leaves only their upper parts.
        ink = Draw(-7, baseline, text);
        EXPECT_TRUE(ink.strayIndexes.empty());
        EXPECT_GT(ink.pixels, 0);
    }
}

// A sprite inside a larger buffer shows whether anything is written beyond
// its first and last rows.  Only a platform that draws into the pixel
// memory itself can draw on such a borrowed buffer.
TEST_F(TextOnSprite, NothingIsWrittenOutsideTheSpriteMemory) {
    const int32_t guardRows = 40;
    std::vector<uint8_t> buffer(static_cast<size_t>(sprite.stride) * (kSize + 2 * guardRows), kClear);
    // The copy keeps size and stride but points into the middle of the buffer; the fixture still
    // owns and deletes the real sprite.
    SpriteSurface inner = sprite;
    inner.bits = buffer.data() + guardRows * sprite.stride;
    inner.context = nullptr;
    inner.platform = nullptr;
    const char* text = "Wide text Wg";
    const struct {
        int32_t x, baseline;
    } places[] = {{-7, 4}, {-7, kSize + 2}, {kSize - 20, 4}, {kSize - 20, kSize + 2}, {-200, 30}, {kSize + 5, 30}};
    for (const auto& place : places) {
        if (!DrawSpriteText(&inner, font, place.x, place.baseline, text, kInk)) {
            GTEST_SKIP() << "this platform draws only on sprites it made";
        }
    }
    // Rows run from the bottom up, so the guard rows before the sprite lie below the picture and
    // those after it above.
    for (int32_t row = 0; row < guardRows; row++) {
        for (int32_t column = 0; column < sprite.stride; column++) {
            EXPECT_EQ(kClear, buffer[row * sprite.stride + column]) << "below, row " << row;
            EXPECT_EQ(kClear, buffer[(guardRows + kSize + row) * sprite.stride + column]) << "above, row " << row;
        }
    }
    // The guards would also stay clear if nothing had been drawn at all, so some ink must be
    // found.
    EXPECT_GT(FindInk(inner).pixels, 0);
}

TEST(TextFont, RefusesWhatCannotBeDrawn) {
    TextFont* font = CreateTextFont("", 16);
    ASSERT_NE(nullptr, font);
    SpriteSurface sprite;
    int step = 0;
    ASSERT_EQ(0, CreateSpriteSurface(8, &sprite, &step));
    TextMeasure m;
    EXPECT_FALSE(MeasureText(nullptr, "x", &m));
    EXPECT_FALSE(DrawSpriteText(&sprite, nullptr, 0, 5, "x", kInk));
    // A sprite pixel has 4 bits, so 16 is the first index that does not fit.
    EXPECT_FALSE(DrawSpriteText(&sprite, font, 0, 5, "x", 16));
    EXPECT_FALSE(DrawSpriteText(&sprite, font, 0, 5, "x", -1));
    DeleteSpriteContext(&sprite);
    DeleteSpriteBitmap(&sprite);
    DeleteTextFont(font);
}

}  // namespace
