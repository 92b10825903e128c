// The PNG writer against an independent reader: every size that splits the
// rows differently into one band or several, rows given both in place and
// through the scratch.  The reader does not check the stream's Adler-32,
// which joined bands compute from their parts, so the test does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/png_encoder.h"

// stb's reader, in this file only (its folder is a system one here, so
// its own warnings stay quiet).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {
// A picture in blue-green-red rows whose bytes change along and across the
// rows, so that the Up differences are never all zero.
struct Picture {
    int32_t width, height;
    std::vector<uint8_t> bgr;
    uint8_t At(int32_t x, int32_t y, int c) const { return bgr[(static_cast<size_t>(y) * width + x) * 3 + c]; }
};

Picture Pattern(int32_t width, int32_t height) {
    Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* px = &p.bgr[(static_cast<size_t>(y) * width + x) * 3];
            px[0] = static_cast<uint8_t>(x * 7 + y * 3);
            px[1] = static_cast<uint8_t>((x ^ y) * 13);
            px[2] = static_cast<uint8_t>(y * y + x / 3);
        }
    }
    return p;
}

// Odd rows come through the scratch, even ones straight from the picture.
const uint8_t* RowOf(void* context, int32_t row, uint8_t* scratch) {
    const Picture& p = *static_cast<const Picture*>(context);
    const uint8_t* source = &p.bgr[static_cast<size_t>(row) * p.width * 3];
    if (row % 2 == 0) return source;
    for (size_t i = 0; i < static_cast<size_t>(p.width) * 3; ++i) scratch[i] = source[i];
    return scratch;
}

void Append(void* context, const void* data, size_t size) {
    auto& out = *static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The zlib stream that the IDAT chunks carry, one after the other.
std::vector<uint8_t> ImageData(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> stream;
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = BigEndian32(&file[at]);
        if (at + 12 + length > file.size()) break;
        if (std::equal(file.begin() + at + 4, file.begin() + at + 8, "IDAT")) {
            stream.insert(stream.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
        }
        at += 12 + length;
    }
    return stream;
}

uint32_t Adler32(const uint8_t* data, size_t size) {
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

TEST(PngEncoder, ReadsBackAsTheSamePixels) {
    const struct {
        int32_t width, height;
    } sizes[] = {{1, 1}, {3, 1}, {1, 2}, {5, 63}, {7, 64}, {9, 65}, {300, 201}, {2, 257}, {1023, 1023}};
    struct DefaultBack {
        ~DefaultBack() { SetPngBands(0); }
    } defaultBack;
    // 0: as many bands as the machine's cores; 3 splits unevenly.
    for (int bands : {1, 2, 3, 8, 0}) {
        SetPngBands(bands);
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << ", " << bands << " bands");
            Picture picture = Pattern(size.width, size.height);
            std::vector<uint8_t> file;
            ASSERT_TRUE(EncodePng(size.width, size.height, RowOf, &picture, Append, &file));
            const std::vector<uint8_t> stream = ImageData(file);
            ASSERT_GE(stream.size(), 6u);
            int inflated = 0;
            char* raw = stbi_zlib_decode_malloc(reinterpret_cast<const char*>(stream.data()),
                                                static_cast<int>(stream.size()), &inflated);
            ASSERT_NE(raw, nullptr);
            EXPECT_EQ(inflated, size.height * (3 * size.width + 1));
            EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(raw), static_cast<size_t>(inflated)),
                      BigEndian32(&stream[stream.size() - 4]));
            STBI_FREE(raw);
            int w = 0, h = 0, channels = 0;
            stbi_uc* rgb = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 3);
            ASSERT_NE(rgb, nullptr) << stbi_failure_reason();
            ASSERT_EQ(w, size.width);
            ASSERT_EQ(h, size.height);
            int wrong = 0;
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    const stbi_uc* px = rgb + (static_cast<size_t>(y) * w + x) * 3;
                    wrong +=
                        px[0] != picture.At(x, y, 2) || px[1] != picture.At(x, y, 1) || px[2] != picture.At(x, y, 0);
                }
            }
            stbi_image_free(rgb);
            EXPECT_EQ(wrong, 0);
        }
    }
}
}  // namespace
