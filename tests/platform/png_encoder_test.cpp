// The PNG writer against an independent reader: every size that splits the
// rows differently, rows given both in place and through the scratch.
#include <gtest/gtest.h>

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

TEST(PngEncoder, ReadsBackAsTheSamePixels) {
    const struct {
        int32_t width, height;
    } sizes[] = {{1, 1}, {3, 1}, {1, 2}, {5, 63}, {7, 64}, {9, 65}, {300, 201}, {1023, 1023}};
    for (const auto& size : sizes) {
        Picture picture = Pattern(size.width, size.height);
        std::vector<uint8_t> file;
        ASSERT_TRUE(EncodePng(size.width, size.height, RowOf, &picture, Append, &file)) << size.width;
        int w = 0, h = 0, channels = 0;
        stbi_uc* rgb = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 3);
        ASSERT_NE(rgb, nullptr) << size.width << "x" << size.height << ": " << stbi_failure_reason();
        ASSERT_EQ(w, size.width);
        ASSERT_EQ(h, size.height);
        int wrong = 0;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const stbi_uc* px = rgb + (static_cast<size_t>(y) * w + x) * 3;
                wrong += px[0] != picture.At(x, y, 2) || px[1] != picture.At(x, y, 1) || px[2] != picture.At(x, y, 0);
            }
        }
        stbi_image_free(rgb);
        EXPECT_EQ(wrong, 0) << size.width << "x" << size.height;
    }
}
}  // namespace
