/*
 * Checks the path from an encoded picture to the fixed-size image bitmap: decoding BMP, GIF and
 * JPEG bytes into red-green-blue pixels, decoding straight into the bitmap, and scaling decoded
 * pixels to fit it. The input is built in memory, read from fixture files or taken from the
 * built-in maps. Helpers read both pixel layouts back as one colour type, so the same comparison
 * serves the decoder and the bitmap. The refusal tests patch or cut good files, and the scaling
 * tests use generated pictures whose result can be worked out by hand. The only changing state the
 * tests share is the countdown behind the stoppable decode, which must be set before each such
 * decode.
 */
#include "platform/image_decode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/builtin_images.h"
#include "platform/surface.h"
#include "render/image_scale.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The channels are int, not uint8_t, so that a failure message prints them as numbers instead of
// characters.
struct Rgb {
    int r, g, b;
};

// Fixtures made with ImageMagick from the colours below.
Bytes ReadFixture(const std::string& name) {
    // A file that cannot be opened gives an empty vector, not an error, so callers must check for
    // empty before trusting a result.
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/tests/data/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the image so that tests can cut it freely. An unknown id gives an empty vector, which
// callers check for.
Bytes BuiltinBytes(int id) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!BuiltinImageBytes(id, &data, &size)) return Bytes();
    return Bytes(data, data + size);
}

// Each channel differs, so a swapped channel order shows.
const Rgb COLOURS_4X2[8] = {{200, 30, 60}, {10, 220, 90},  {40, 70, 250},  {255, 255, 255},
                            {0, 0, 0},     {250, 200, 20}, {120, 60, 180}, {90, 160, 140}};

// 16 x 16 in four 8 x 8 blocks: north-west, north-east, south-west, south-east.
const Rgb QUADRANTS[4] = {{220, 40, 40}, {40, 200, 60}, {50, 60, 210}, {200, 190, 90}};

// Low byte first, as BMP stores its numbers: 0x1234 goes out as 34 12.
void Put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// The low half goes first, which keeps all four bytes little-endian: 0x12345678 goes out as 78 56
// 34 12.
void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A 24-bit BMP; `pixels` top row first. Stored bottom-up like most BMPs
// unless topDown (negative height).
Bytes MakeBmp(int32_t width, int32_t height, const Rgb* pixels, bool topDown) {
    // BMP rows are padded to a multiple of four bytes. Width 4 needs 12 bytes and stays 12; width
    // 5 needs 15 and becomes 16.
    int32_t rowBytes = (width * 3 + 3) / 4 * 4;
    Bytes out = {'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte info header, so a 4 x 2 picture makes a file
    // of 54 + 12 * 2 = 78 bytes. The same 54 is written below as the offset of the pixels.
    Put32(out, 54 + rowBytes * height);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    // Width lands at byte 18 and height at byte 22. The test of bad data patches these offsets, so
    // the fields before them must keep their sizes.
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(topDown ? -height : height));
    Put16(out, 1);
    Put16(out, 24);
    // These 24 zero bytes complete the 40-byte info header. The first field is the compression,
    // where zero means plain uncompressed pixels.
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    for (int32_t row = 0; row < height; ++row) {
        // For a bottom-up file the last picture row is written first: with height 2, stored row 0
        // takes y = 1 and stored row 1 takes y = 0.
        int32_t y = topDown ? row : height - 1 - row;
        for (int32_t x = 0; x < width; ++x) {
            const Rgb& p = pixels[y * width + x];
            out.push_back(uint8_t(p.b));
            out.push_back(uint8_t(p.g));
            out.push_back(uint8_t(p.r));
        }
        out.resize(out.size() + (rowBytes - width * 3), 0);
    }
    return out;
}

// Rows are packed with no padding: in a picture 4 wide, pixel (2, 1) starts at byte (4 + 2) * 3 =
// 18. Nothing here checks bounds, so tests assert the decoded size first.
Rgb PixelAt(const DecodedImage& image, int32_t x, int32_t y) {
    const uint8_t* p = &image.rgb[(size_t(y) * image.width + x) * 3];
    return {p[0], p[1], p[2]};
}

// The bitmap holds blue, green, red.
Rgb BitmapAt(const std::vector<uint8_t>& bits, int32_t x, int32_t y) {
    // Rows are IMAGE_STRIDE bytes apart, and the indices 2, 1, 0 turn the stored order back into
    // red, green, blue.
    const uint8_t* p = &bits[size_t(y) * IMAGE_STRIDE + x * 3];
    return {p[2], p[1], p[0]};
}

// Reports each channel separately and lets the test go on after a mismatch. A tolerance of 0
// demands the exact colour.
void ExpectNear(const Rgb& want, const Rgb& got, int tolerance, const std::string& where) {
    EXPECT_LE(std::abs(want.r - got.r), tolerance) << where << " red " << got.r;
    EXPECT_LE(std::abs(want.g - got.g), tolerance) << where << " green " << got.g;
    EXPECT_LE(std::abs(want.b - got.b), tolerance) << where << " blue " << got.b;
}

bool Decode(const Bytes& bytes, DecodedImage* image, std::string* reason) {
    return DecodeImage(bytes.data(), bytes.size(), image, reason);
}

// JPEG stores sizes high byte first, the reverse of Put16: 60000 is 0xEA60 and goes in as EA 60.
// It overwrites in place, so both bytes must already exist.
void PutBigEndian16(Bytes& bytes, size_t at, uint32_t v) {
    bytes[at] = uint8_t(v >> 8);
    bytes[at + 1] = uint8_t(v);
}

// The offset of the frame header (baseline or progressive) of a JPEG.
size_t JpegFrameHeader(const Bytes& jpeg) {
    // Starts after the two-byte start marker. The bound keeps bytes i + 5 to i + 8, the height and
    // width that the caller overwrites, inside the file. Since no match can be at 0, a result of 0
    // means none was found.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i;
    }
    return 0;
}

TEST(ImageDecode, SmallImagesDecodeWithExactColours) {
    Bytes gif = ReadFixture("colours-4x2.gif");
    ASSERT_FALSE(gif.empty());
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"BMP bottom-up", MakeBmp(4, 2, COLOURS_4X2, false)},
        {"BMP top-down", MakeBmp(4, 2, COLOURS_4X2, true)},
        {"GIF", gif},
    };
    for (const Case& c : cases) {
        DecodedImage image;
        std::string reason;
        ASSERT_TRUE(Decode(c.bytes, &image, &reason)) << c.name << ": " << reason;
        ASSERT_EQ(4, image.width) << c.name;
        ASSERT_EQ(2, image.height) << c.name;
        ASSERT_EQ(size_t(4 * 2 * 3), image.rgb.size()) << c.name;
        // Pixels are numbered row by row, so i = 6 is column 2 of row 1. BMP and GIF store these
        // colours without loss, hence the tolerance of 0.
        for (int32_t i = 0; i < 8; ++i) {
            ExpectNear(COLOURS_4X2[i], PixelAt(image, i % 4, i / 4), 0,
                       std::string(c.name) + " pixel " + std::to_string(i));
        }
    }
}

TEST(ImageDecode, JpegDecodesBaselineAndProgressive) {
    for (const char* name : {"quadrants-16x16.jpg", "quadrants-16x16-progressive.jpg"}) {
        Bytes jpeg = ReadFixture(name);
        ASSERT_FALSE(jpeg.empty()) << name;
        DecodedImage image;
        std::string reason;
        ASSERT_TRUE(Decode(jpeg, &image, &reason)) << name << ": " << reason;
        ASSERT_EQ(16, image.width) << name;
        ASSERT_EQ(16, image.height) << name;
        for (int32_t q = 0; q < 4; ++q) {
            // Samples the middle of each 8 x 8 block, at 4 or 12 on either axis, away from the
            // edges between colours. JPEG is lossy, so a difference of up to 8 per channel is
            // accepted.
            ExpectNear(QUADRANTS[q], PixelAt(image, 4 + 8 * (q % 2), 4 + 8 * (q / 2)), 8,
                       std::string(name) + " quadrant " + std::to_string(q));
        }
    }
}

TEST(ImageDecode, BadDataFailsCleanly) {
    Bytes jpeg = ReadFixture("quadrants-16x16.jpg");
    Bytes progressive = ReadFixture("quadrants-16x16-progressive.jpg");
    Bytes gif = ReadFixture("colours-4x2.gif");
    Bytes day = BuiltinBytes(BUILTIN_IMAGE_DAY);
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(progressive.empty());
    ASSERT_FALSE(gif.empty());
    ASSERT_FALSE(day.empty());
    Bytes bmp = MakeBmp(4, 2, COLOURS_4X2, false);

    // Headers that claim more pixels than any map needs: refused before the
    // decoder tries to allocate them.
    auto bmpSized = [&](uint32_t width, uint32_t height) {
        Bytes b = bmp;
        for (int i = 0; i < 4; ++i) {
            b[18 + i] = uint8_t(width >> (8 * i));
            b[22 + i] = uint8_t(height >> (8 * i));
        }
        return b;
    };
    Bytes jpegHuge = jpeg;
    size_t frame = JpegFrameHeader(jpegHuge);
    ASSERT_NE(0u, frame);
    PutBigEndian16(jpegHuge, frame + 5, 60000);
    PutBigEndian16(jpegHuge, frame + 7, 60000);
    Bytes gifHuge = gif;  // both the screen and the picture descriptor
    size_t picture = 0;
    // The search begins after the 6-byte signature and the 7-byte screen descriptor, and takes the
    // first 0x2C as the start of the picture descriptor. This needs a fixture whose colour table
    // does not contain that byte.
    for (size_t i = 13; i < gifHuge.size(); ++i) {
        if (gifHuge[i] == 0x2C) {
            picture = i;
            break;
        }
    }
    ASSERT_NE(0u, picture);
    // Width and height sit side by side at byte 6 for the screen, and 5 bytes into the picture
    // descriptor, after its marker, left and top.
    for (size_t at : {size_t(6), picture + 5}) {
        gifHuge[at] = 0x80, gifHuge[at + 1] = 0x3E;  // 16000
        gifHuge[at + 2] = 0x80, gifHuge[at + 3] = 0x3E;
    }

    // Some cases sit just past a limit: 8193 x 8193 is 67,125,249 pixels, while 8192 x 8192 is
    // 67,108,864. The 16000-square GIF is narrower than the 16385-wide BMP, but claims 256 million
    // pixels.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"BMP claiming 100000 x 100000", bmpSized(100000, 100000)},
        {"BMP 16385 wide", bmpSized(16385, 2)},
        {"BMP of 8193 x 8193 (over 64 megapixels)", bmpSized(8193, 8193)},
        {"BMP 0 wide", bmpSized(0, 2)},
        {"JPEG claiming 60000 x 60000", jpegHuge},
        {"GIF claiming 16000 x 16000", gifHuge},
        {"JPEG cut inside its picture data", Bytes(jpeg.begin(), jpeg.end() - 12)},
        {"progressive JPEG cut in its last scan",
         Bytes(progressive.begin(), progressive.end() - 12)},
        {"day image cut short", Bytes(day.begin(), day.begin() + day.size() * 6 / 10)},
        {"BMP missing its last row", Bytes(bmp.begin(), bmp.end() - 16)},
        {"GIF missing its data", Bytes(gif.begin(), gif.end() - 12)},
        {"JPEG header only", Bytes(jpeg.begin(), jpeg.begin() + 3)},
        {"garbage", Bytes({0x12, 0x9A, 0x00, 0xFF, 0x33, 0x47, 0x10, 0x80, 0x7F, 0x01})},
        {"BMP signature then garbage", Bytes({'B', 'M', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0})},
        {"GIF signature then garbage",
         Bytes({'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0})},
        {"JPEG start then garbage", Bytes({0xFF, 0xD8, 0xFF, 0x00, 0x13, 0x37, 0xAB, 0xCD})},
        {"empty", Bytes()},
    };
    for (const Case& c : cases) {
        DecodedImage image;
        // Leftovers from an earlier picture are planted here, so the checks below prove that a
        // failed decode clears its output and does not merely leave it alone.
        image.width = 7;
        image.rgb.assign(5, 1);
        std::string reason;
        EXPECT_FALSE(Decode(c.bytes, &image, &reason)) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
        EXPECT_EQ(0, image.width) << c.name;
        EXPECT_EQ(0, image.height) << c.name;
        EXPECT_TRUE(image.rgb.empty()) << c.name;
    }
}

TEST(ImageDecode, BuiltinMapsDecodeToBitmapSize) {
    for (int id : {BUILTIN_IMAGE_DAY, BUILTIN_IMAGE_NIGHT}) {
        Bytes bytes = BuiltinBytes(id);
        ASSERT_FALSE(bytes.empty()) << id;
        DecodedImage image;
        std::string reason;
        ASSERT_TRUE(Decode(bytes, &image, &reason)) << id << ": " << reason;
        EXPECT_EQ(IMAGE_WIDTH, image.width) << id;
        EXPECT_EQ(IMAGE_HEIGHT, image.height) << id;
    }
    const uint8_t* data = nullptr;
    size_t size = 0;
    // The ids 0 and 3 belong to no built-in image and must be refused.
    EXPECT_FALSE(BuiltinImageBytes(0, &data, &size));
    EXPECT_FALSE(BuiltinImageBytes(3, &data, &size));
}

// Straight into a bitmap: the same bytes the general path gives through
// a picture of its own size, for the pictures of the bitmap's size; any
// other picture is left alone, and a damaged one fails.
TEST(ImageDecode, BitmapSizedPicturesDecodeStraightIntoTheBitmap) {
    const size_t bitmapBytes = size_t(IMAGE_STRIDE) * IMAGE_HEIGHT;
    for (int id : {BUILTIN_IMAGE_DAY, BUILTIN_IMAGE_NIGHT}) {
        Bytes bytes = BuiltinBytes(id);
        ASSERT_FALSE(bytes.empty()) << id;
        DecodedImage image;
        std::string reason;
        ASSERT_TRUE(Decode(bytes, &image, &reason)) << id << ": " << reason;
        // The two buffers start with different fills, so a byte that neither path writes shows up
        // as a difference in the comparison.
        std::vector<uint8_t> general(bitmapBytes, 0xAA);
        ScaleIntoImageBitmap(image, general.data());
        std::vector<uint8_t> direct(bitmapBytes, 0x55);
        ASSERT_EQ(IMAGE_DIRECT_DONE, DecodeImageDirect(bytes.data(), bytes.size(), direct.data(), &reason))
            << id << ": " << reason;
        EXPECT_TRUE(general == direct) << id;
    }

    Bytes day = BuiltinBytes(BUILTIN_IMAGE_DAY);
    struct Case {
        const char* name;
        Bytes bytes;
        int want;
    } cases[] = {
        {"JPEG of 16 x 16", ReadFixture("quadrants-16x16.jpg"), IMAGE_DIRECT_OTHER_SIZE},
        {"BMP", MakeBmp(4, 2, COLOURS_4X2, false), IMAGE_DIRECT_OTHER_SIZE},
        {"GIF", ReadFixture("colours-4x2.gif"), IMAGE_DIRECT_OTHER_SIZE},
        {"day image cut short", Bytes(day.begin(), day.begin() + day.size() * 6 / 10), IMAGE_DIRECT_FAILED},
        {"JPEG start then garbage", Bytes({0xFF, 0xD8, 0xFF, 0x00, 0x13, 0x37, 0xAB, 0xCD}), IMAGE_DIRECT_FAILED},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        std::vector<uint8_t> bits(bitmapBytes, 0x55);
        std::string reason;
        EXPECT_EQ(c.want, DecodeImageDirect(c.bytes.data(), c.bytes.size(), bits.data(), &reason)) << c.name;
        // Only a failure gives a reason. A picture of another size is an ordinary answer that
        // sends the caller to the general path, so its reason stays empty.
        EXPECT_EQ(c.want == IMAGE_DIRECT_FAILED, !reason.empty()) << c.name;
        // The general path may follow, so the bitmap must be untouched here. After a failure its
        // contents are not checked.
        if (c.want == IMAGE_DIRECT_OTHER_SIZE) {
            EXPECT_TRUE(std::vector<uint8_t>(bitmapBytes, 0x55) == bits) << c.name << ": written";
        }
    }
}

// The callback takes no arguments, so its countdown has to live outside it. Starting from 3, it
// answers yes three times and no from the fourth ask on.
int asksLeft;  // how many times a decode in advance is still wanted
bool WantedWhileAsksLeft() { return asksLeft-- > 0; }

// A decode made in advance asks now and then whether it is still wanted:
// it stops at the first no, and one that is always wanted gives the bytes
// of a decode that never asks.
TEST(ImageDecode, ADecodeInAdvanceStopsWhenNoLongerWanted) {
    const size_t bitmapBytes = size_t(IMAGE_STRIDE) * IMAGE_HEIGHT;
    Bytes day = BuiltinBytes(BUILTIN_IMAGE_DAY);
    ASSERT_FALSE(day.empty());
    std::vector<uint8_t> whole(bitmapBytes, 0x55);
    std::string reason;
    ASSERT_EQ(IMAGE_DIRECT_DONE, DecodeImageDirect(day.data(), day.size(), whole.data(), &reason)) << reason;
    struct Case {
        int asks;
        // Zero stops at the very first ask. Three must also stop, which shows that the decode asks
        // at least four times. The last count is too large to run out.
        int want;
    } cases[] = {{0, IMAGE_DIRECT_STOPPED}, {3, IMAGE_DIRECT_STOPPED}, {1 << 30, IMAGE_DIRECT_DONE}};
    for (const Case& c : cases) {
        asksLeft = c.asks;
        std::vector<uint8_t> bits(bitmapBytes, 0x55);
        EXPECT_EQ(c.want, DecodeImageDirect(day.data(), day.size(), bits.data(), &reason, WantedWhileAsksLeft))
            << c.asks;
        // The same string serves all the cases, so the final, completed decode must also clear the
        // reason that the stopped one left behind.
        EXPECT_EQ(c.want == IMAGE_DIRECT_STOPPED, !reason.empty()) << c.asks;
        if (c.want == IMAGE_DIRECT_DONE) {
            EXPECT_TRUE(whole == bits);
        } else {
            // Stopped early, the bottom of the picture was never written.
            EXPECT_EQ(0x55, bits[bitmapBytes - 1]) << c.asks;
        }
    }
}

// The colour comes through a plain function pointer, so a lambda passed here cannot capture
// anything. Values are cut to 8 bits and should lie within 0 to 255.
DecodedImage MakeImage(int32_t width, int32_t height, Rgb (*colour)(int32_t x, int32_t y)) {
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize(size_t(width) * height * 3);
    uint8_t* p = image.rgb.data();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x, p += 3) {
            Rgb c = colour(x, y);
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
        }
    }
    return image;
}

std::vector<uint8_t> Scale(const DecodedImage& image) {
    // The 0xAA fill makes unwritten bytes visible: 170 lies outside the ranges that the shrinking
    // test accepts.
    std::vector<uint8_t> bits(size_t(IMAGE_STRIDE) * IMAGE_HEIGHT, 0xAA);
    ScaleIntoImageBitmap(image, bits.data());
    return bits;
}

TEST(ImageScale, TopLeftOfImageIsNorthWestInRowZero) {
    DecodedImage image =
        MakeImage(4, 2, [](int32_t x, int32_t y) { return COLOURS_4X2[y * 4 + x]; });
    std::vector<uint8_t> bits = Scale(image);
    // The corners lie beyond the outermost source pixel centres, where no blending takes place, so
    // the colours must match exactly.
    ExpectNear(COLOURS_4X2[0], BitmapAt(bits, 0, 0), 0, "north-west");
    ExpectNear(COLOURS_4X2[3], BitmapAt(bits, IMAGE_WIDTH - 1, 0), 0, "north-east");
    ExpectNear(COLOURS_4X2[4], BitmapAt(bits, 0, IMAGE_HEIGHT - 1), 0, "south-west");
    ExpectNear(COLOURS_4X2[7], BitmapAt(bits, IMAGE_WIDTH - 1, IMAGE_HEIGHT - 1), 0,
               "south-east");
}

TEST(ImageScale, SameSizeCopiesExactly) {
    DecodedImage image = MakeImage(IMAGE_WIDTH, IMAGE_HEIGHT, [](int32_t x, int32_t y) {
        // Red follows the column, green the row and blue both, so shifted rows, shifted columns
        // and swapped channels change the result.
        return Rgb{x & 255, y & 255, (x * 7 + y * 13) & 255};
    });
    std::vector<uint8_t> bits = Scale(image);
    for (int32_t y = 0; y < IMAGE_HEIGHT; ++y) {
        for (int32_t x = 0; x < IMAGE_WIDTH; ++x) {
            Rgb want = PixelAt(image, x, y), got = BitmapAt(bits, x, y);
            // A plain comparison with FAIL, which leaves the test at the first wrong pixel, avoids
            // one assertion per pixel and a flood of messages.
            if (want.r != got.r || want.g != got.g || want.b != got.b) {
                FAIL() << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(ImageScale, EnlargingInterpolatesLinearly) {
    DecodedImage image = MakeImage(2, 1, [](int32_t x, int32_t) {
        return x == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    });
    std::vector<uint8_t> bits = Scale(image);
    // Outside the two pixel centres the edge colour holds; between them the
    // ramp rises a quarter step per column.
    EXPECT_EQ(0, BitmapAt(bits, 0, 0).g);
    // With a width of 2048, the two source centres fall at columns 512 and 1536. Column x takes (x
    // + 0.5) / 1024 - 0.5 of the white pixel: about 0.0005 at 512, which rounds to 0, and about
    // 0.5005 at 1024, which gives 127.6.
    EXPECT_EQ(0, BitmapAt(bits, IMAGE_WIDTH / 4, 0).g);
    EXPECT_NEAR(128, BitmapAt(bits, IMAGE_WIDTH / 2, 0).g, 1);
    EXPECT_EQ(255, BitmapAt(bits, IMAGE_WIDTH * 3 / 4 + 1, 0).g);
    EXPECT_EQ(255, BitmapAt(bits, IMAGE_WIDTH - 1, 0).g);
    for (int32_t x = 1; x < IMAGE_WIDTH; ++x) {
        ASSERT_GE(BitmapAt(bits, x, 0).g, BitmapAt(bits, x - 1, 0).g) << x;
    }
    // Eight columns at a quarter step make about two levels, so a hard jump from black to white
    // elsewhere cannot pass as a ramp.
    EXPECT_LT(BitmapAt(bits, IMAGE_WIDTH / 2 - 8, 0).g, BitmapAt(bits, IMAGE_WIDTH / 2, 0).g);
    // The source has a single row, so there is nothing to blend downwards and the rows must be
    // identical.
    for (int32_t y : {1, IMAGE_HEIGHT / 2, IMAGE_HEIGHT - 1}) {
        ASSERT_EQ(0, std::memcmp(&bits[0], &bits[size_t(y) * IMAGE_STRIDE], IMAGE_STRIDE)) << y;
    }
}

TEST(ImageScale, ShrinkingAveragesEverySourcePixel) {
    // A checkerboard averages to grey. One lit column in four at 4:1 keeps a
    // quarter of its light, where sampling would hit or miss it.
    struct Case {
        // Half the light is 255 / 2 = 127.5 and a quarter is 255 / 4 = 63.75. Each range admits
        // the whole number on either side, so rounding up and rounding down both pass.
        const char* name;
        int32_t width, height;
        Rgb (*colour)(int32_t x, int32_t y);
        int low, high;
    } cases[] = {
        {"checkerboard 4096 x 2048", 4096, 2048,
         [](int32_t x, int32_t y) { return (x + y) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; },
         127, 128},
        {"every fourth column lit, 8192 x 1024", 8192, 1024,
         [](int32_t x, int32_t) { return x % 4 == 1 ? Rgb{255, 255, 255} : Rgb{0, 0, 0}; },
         63, 64},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bits = Scale(MakeImage(c.width, c.height, c.colour));
        // Goes through every byte of the bitmap, not just sampled pixels, so a single badly
        // weighted column or row is caught.
        for (size_t i = 0; i < bits.size(); ++i) {
            if (bits[i] < c.low || bits[i] > c.high) {
                FAIL() << c.name << ": byte " << i << " is " << int(bits[i]);
            }
        }
    }
}

TEST(ImageScale, UniformColourStaysExactAtAnySize) {
    // Weights that do not add up to one, or that reach past an edge, show as
    // a changed colour (or as a fault under a sanitizer).
    const Rgb colour = {17, 130, 243};
    // The sizes mix enlarging and shrinking. 2047 and 2049 are one column either side of the
    // bitmap's 2048, where the source and target pixels hardly ever line up, and 1 x 1 has no
    // neighbour to blend with.
    const int32_t sizes[][2] = {{1, 1},       {3, 5},       {2047, 1025}, {2049, 1023},
                                {3000, 1500}, {5000, 100},  {100, 3000},  {2048, 7}};
    for (const auto& size : sizes) {
        // The lambda cannot capture the colour above, so it repeats the numbers; the two must be
        // changed together.
        DecodedImage image =
            MakeImage(size[0], size[1], [](int32_t, int32_t) { return Rgb{17, 130, 243}; });
        std::vector<uint8_t> bits = Scale(image);
        for (int32_t y = 0; y < IMAGE_HEIGHT; ++y) {
            for (int32_t x = 0; x < IMAGE_WIDTH; ++x) {
                Rgb got = BitmapAt(bits, x, y);
                if (got.r != colour.r || got.g != colour.g || got.b != colour.b) {
                    FAIL() << size[0] << " x " << size[1] << ": pixel " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
