// The built-in images' decoded bitmaps kept between runs: an entry serves
// only the encoded picture it was made from, anything damaged is ignored and
// replaced, and a folder that cannot hold entries costs speed, nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/builtin_images.h"
#include "platform/surface.h"
#include "render/image_cache.h"
#include "render/images.h"
#include "render/render_state.h"
#include "tests/fake/test_support.h"

namespace {
const size_t kPixels = static_cast<size_t>(IMAGE_STRIDE) * IMAGE_HEIGHT;

std::vector<uint8_t> Pattern(uint8_t seed) {
    std::vector<uint8_t> pixels(kPixels);
    for (size_t i = 0; i < kPixels; ++i) pixels[i] = static_cast<uint8_t>(i * 31 + seed);
    return pixels;
}

class ImageCache : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ScratchPath(std::string("cache-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        UseImageCacheFolder(folder.c_str());
    }
    void TearDown() override { UseImageCacheFolder(nullptr); }

    // Into a surface of its own, as the renderer loads; the pixels are kept
    // in got and the surface goes, so that no entry stays in use.
    bool Load(int id, const uint8_t* encoded, size_t size) {
        got.assign(kPixels, 0);
        ImageSurface surface{};
        EXPECT_EQ(CreateImageSurface(&surface), 0);
        const bool ok = LoadCachedImage(id, encoded, size, &surface);
        if (ok) got.assign(surface.bits, surface.bits + kPixels);
        EXPECT_EQ(DeleteImageSurface(&surface), 0);
        return ok;
    }
    bool Load(int id, const std::string& encoded) {
        return Load(id, reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size());
    }
    void Store(int id, const std::string& encoded, const std::vector<uint8_t>& pixels) {
        StoreCachedImage(id, reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size(), pixels.data());
    }
    // The one entry in the folder.
    std::string Entry() {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(folder)) names.push_back(item.path().string());
        EXPECT_EQ(names.size(), 1u);
        return names.empty() ? std::string() : names[0];
    }

    std::string folder;
    std::vector<uint8_t> got;
};

TEST_F(ImageCache, AnEntryServesOnlyTheBytesItWasMadeFrom) {
    const std::string a = "\xFF\xD8\xFF encoded picture A, longer than a word";
    std::string b = a;
    b[20] ^= 1;
    const std::vector<uint8_t> first = Pattern(1), second = Pattern(2);
    EXPECT_FALSE(Load(1, a));
    Store(1, a, first);
    ASSERT_TRUE(Load(1, a));
    EXPECT_TRUE(got == first);
    EXPECT_FALSE(Load(1, b));
    EXPECT_FALSE(Load(1, a + "x"));
    EXPECT_FALSE(Load(1, a.substr(0, a.size() - 1)));
    EXPECT_FALSE(Load(2, a)) << "the night image's entry is its own";
    Store(1, b, second);
    EXPECT_FALSE(Load(1, a));
    ASSERT_TRUE(Load(1, b));
    EXPECT_TRUE(got == second);
}

// Where a loaded surface is a view of its entry, it must still be the
// renderer's own memory: a file decoded into it later must not reach the
// entry, and the surface must go cleanly.
TEST_F(ImageCache, ALoadedSurfaceIsItsOwnMemory) {
    const std::string encoded = "\xFF\xD8\xFF the day picture";
    const std::vector<uint8_t> pixels = Pattern(5);
    Store(1, encoded, pixels);
    const std::string before = ReadFile(Entry());
    ImageSurface surface{};
    ASSERT_EQ(CreateImageSurface(&surface), 0);
    ASSERT_TRUE(LoadCachedImage(1, reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size(), &surface));
    ASSERT_TRUE(std::equal(pixels.begin(), pixels.end(), surface.bits));
    std::memset(surface.bits, 0x5A, kPixels);
    EXPECT_EQ(surface.bits[kPixels - 1], 0x5A);
    EXPECT_EQ(DeleteImageSurface(&surface), 0);
    EXPECT_EQ(surface.bits, nullptr);
    EXPECT_TRUE(ReadFile(Entry()) == before);
    ASSERT_TRUE(Load(1, encoded));
    EXPECT_TRUE(got == pixels);
}

TEST_F(ImageCache, DamagedEntriesAreIgnoredAndReplaced) {
    namespace fs = std::filesystem;
    const std::string encoded = "\xFF\xD8\xFF the day picture";
    const std::vector<uint8_t> pixels = Pattern(7);
    struct Case {
        const char* name;
        void (*damage)(const std::string& path);
    } cases[] = {
        {"cut short", [](const std::string& path) { fs::resize_file(path, fs::file_size(path) - 1); }},
        {"a byte too many", [](const std::string& path) { fs::resize_file(path, fs::file_size(path) + 1); }},
        {"header only", [](const std::string& path) { fs::resize_file(path, 16); }},
        {"empty", [](const std::string& path) { fs::resize_file(path, 0); }},
        {"another format",
         [](const std::string& path) {
             std::string bytes = ReadFile(path);
             bytes[7] = '0';
             WriteFile(path, bytes);
         }},
        {"another key",
         [](const std::string& path) {
             std::string bytes = ReadFile(path);
             bytes[9] ^= 0x10;
             WriteFile(path, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(1, encoded, pixels);
        const std::string entry = Entry();
        c.damage(entry);
        EXPECT_FALSE(Load(1, encoded));
        Store(1, encoded, pixels);
        ASSERT_TRUE(Load(1, encoded));
        EXPECT_TRUE(got == pixels);
    }
    // A folder where the entry belongs cannot be replaced: no entry, no harm.
    const std::string entry = Entry();
    fs::remove(entry);
    fs::create_directory(entry);
    Store(1, encoded, pixels);
    EXPECT_FALSE(Load(1, encoded));
    EXPECT_TRUE(fs::is_directory(entry));
}

TEST_F(ImageCache, AFolderThatCannotHoldEntriesOnlyCostsTheDecode) {
    const std::string encoded = "\xFF\xD8\xFF the night picture";
    const std::string file = folder + "/not-a-folder";
    WriteFile(file, "text");
    for (const std::string& where : {std::string(), file, file + "/below"}) {
        SCOPED_TRACE(where);
        UseImageCacheFolder(where.c_str());
        Store(2, encoded, Pattern(3));
        EXPECT_FALSE(Load(2, encoded));
    }
    EXPECT_EQ(ReadFile(file), "text");
}

// The renderer's early decode keeps the built-in images and reads them
// back: what it keeps is the decode, and the entry it finds is what it uses.
TEST_F(ImageCache, TheBuiltinImagesAreKeptAndReadBack) {
    ResetGlobe();
    ForgetLoadedImages();
    DecodeBuiltinImagesEarly();
    ASSERT_NE(Bitmaps.day.bits, nullptr);
    ASSERT_NE(Bitmaps.night.bits, nullptr);
    struct Image {
        int id;
        const uint8_t* bits;
    } images[] = {{BUILTIN_IMAGE_DAY, Bitmaps.day.bits}, {BUILTIN_IMAGE_NIGHT, Bitmaps.night.bits}};
    for (const Image& image : images) {
        SCOPED_TRACE(image.id);
        const uint8_t* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(BuiltinImageBytes(image.id, &data, &size));
        ASSERT_TRUE(Load(image.id, data, size));
        EXPECT_TRUE(got == std::vector<uint8_t>(image.bits, image.bits + kPixels));
    }

    const uint8_t* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(BuiltinImageBytes(BUILTIN_IMAGE_DAY, &data, &size));
    const std::vector<uint8_t> planted = Pattern(9);
    StoreCachedImage(BUILTIN_IMAGE_DAY, data, size, planted.data());
    ForgetLoadedImages();
    DecodeBuiltinImagesEarly();
    EXPECT_TRUE(planted == std::vector<uint8_t>(Bitmaps.day.bits, Bitmaps.day.bits + kPixels));
    ForgetLoadedImages();
    // The day image may now be a view of the entry: it goes before the folder.
    EXPECT_EQ(DeleteImageSurface(&Bitmaps.day), 0);
    EXPECT_EQ(DeleteImageSurface(&Bitmaps.night), 0);
}
}  // namespace
