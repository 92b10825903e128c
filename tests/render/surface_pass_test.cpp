#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/palette.h"
#include "core/settings.h"
#include "core/values.h"
#include "geo/projection.h"
#include "geo/sun.h"
#include "geo/trig.h"
#include "platform/surface.h"
#include "render/bitmaps.h"
#include "render/image_lookup.h"
#include "render/landmap.h"
#include "render/render_state.h"
#include "render/surface_pass.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"
#include "tests/render/surface_reference.h"

namespace {

// 2024-06-21 12:00 UTC: the sun stands near the Greenwich meridian, 23.4
// degrees north, so a view centred on 90 E has the terminator down its
// middle.
const int64_t kSolsticeNoon = 1718971200000LL;

struct Bgr {
    int blue, green, red;
    bool operator==(const Bgr& other) const {
        return blue == other.blue && green == other.green && red == other.red;
    }
    bool operator!=(const Bgr& other) const { return !(*this == other); }
};

std::ostream& operator<<(std::ostream& out, const Bgr& c) {
    return out << "(" << c.blue << ", " << c.green << ", " << c.red << ")";
}

Bgr PaletteColour(int index) { return Bgr{Palette[index].blue, Palette[index].green, Palette[index].red}; }

// Image pixels that tell where they are: blue and green carry the low bits
// of the column and the memory row, red the high bits and a flag naming
// the image, so that a globe pixel shows exactly which texel it copied.
const int kDayFlag = 0x80;
const int kNightFlag = 0x40;

void FillCoded(uint8_t* bits, int flag) {
    for (int32_t row = 0; row < IMAGE_HEIGHT; ++row) {
        for (int32_t column = 0; column < IMAGE_WIDTH; ++column) {
            uint8_t* texel = bits + row * IMAGE_STRIDE + column * 3;
            texel[0] = static_cast<uint8_t>(column & 0xFF);
            texel[1] = static_cast<uint8_t>(row & 0xFF);
            texel[2] = static_cast<uint8_t>(flag | (column >> 8) | ((row >> 8) << 3));
        }
    }
}

struct Texel {
    int flag;
    int32_t column, row;
};

Texel Decode(Bgr pixel) {
    return Texel{pixel.red & (kDayFlag | kNightFlag), pixel.blue | ((pixel.red & 7) << 8),
                 pixel.green | (((pixel.red >> 3) & 3) << 8)};
}

Texel TexelAt(int32_t lon, int32_t lat) {
    const int32_t offset = ImageTexelOffset(lon, lat);
    return Texel{0, (offset % IMAGE_STRIDE) / 3, offset / IMAGE_STRIDE};
}

void FillUniform(uint8_t* bits, Bgr colour) {
    for (int32_t i = 0; i < IMAGE_WIDTH * IMAGE_HEIGHT; ++i) {
        bits[3 * i] = static_cast<uint8_t>(colour.blue);
        bits[3 * i + 1] = static_cast<uint8_t>(colour.green);
        bits[3 * i + 2] = static_cast<uint8_t>(colour.red);
    }
}

enum class Source { Classic, Default, File, HalfDay, DarkDay, Black };

void SetDay(PassInputs& in, Source source) {
    in.dayImageClassic = source == Source::Classic;
    in.dayImageDefault = source == Source::Default;
    in.dayImageFile = source == Source::File;
}

void SetNight(PassInputs& in, Source source) {
    in.nightImageClassic = source == Source::Classic;
    in.nightImageDefault = source == Source::Default;
    in.nightImageFile = source == Source::File;
    in.nightImageHalfDay = source == Source::HalfDay;
    in.nightImageDarkDay = source == Source::DarkDay;
    in.nightImageBlack = source == Source::Black;
}

class SurfaceShading : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        GlobeSettings.showDraw = 0;  // on by default; the tests that want it say so
        ReleaseBitmaps();
        PinClock(kSolsticeNoon);
        LsqrtStartValue = 300;
    }

    void TearDown() override {
        SetSurfaceSharing(0, 0);
        ReleaseBitmaps();
        GlobeSettings.interruptDrawing = 0;
        GlobeSettings.showDraw = 0;
        GlobeSettings.diag = 0;
        ViewGeometry.radius32 = 0;
        ViewGeometry.centreLon = 0;
        ViewGeometry.centreLat = 0;
        PinClock(0);
    }

    // Whatever an earlier test left in the renderer's bitmaps goes.
    static void ReleaseBitmaps() {
        BitmapCleanup(true);
        Bitmaps = RenderBitmaps{};
    }

    // A globe of the given radius with an empty sprite, filling the client
    // area, and both images.
    void MakeGlobe(int32_t radius) {
        const int32_t size = 2 * radius + 1;
        ASSERT_EQ(0, CreateGlobeSurface(size, &Bitmaps.globe));
        int step = 0;
        ASSERT_EQ(0, CreateSpriteSurface(size, &Bitmaps.sprite, &step));
        memset(Bitmaps.sprite.bits, 0x77, static_cast<size_t>(Bitmaps.sprite.stride) * size);
        if (!Bitmaps.day.bits) {
            ASSERT_EQ(0, CreateImageSurface(&Bitmaps.day));
        }
        if (!Bitmaps.night.bits) {
            ASSERT_EQ(0, CreateImageSurface(&Bitmaps.night));
        }
        Bitmaps.radius = radius;
        GlobeSettings.diameter = size;
        GlobeSettings.clientWidth = size;
        GlobeSettings.clientHeight = size;
        ViewGeometry.radius32 = 32 * radius;
    }

    // Land west of the Greenwich meridian, water east of it.
    void UseWesternLand() {
        plane_.assign(LANDMAP_PLANE_BYTES, 0);
        for (int32_t row = 0; row < LANDMAP_ROWS; ++row) {
            for (int32_t column = 0; column < LANDMAP_WIDTH / 2; ++column) {
                plane_[row * LANDMAP_ROW_BYTES + column / 8] |= static_cast<unsigned char>(0x80 >> (column % 8));
            }
        }
        Bitmaps.landPlane = plane_.data();
    }

    static PassInputs View(int32_t lat, int32_t lon) {
        PassInputs in{};
        in.viewLat = lat;
        in.viewLon = lon;
        in.landColor = 10;
        in.waterColor = 9;
        in.backIndex = 12;
        SetDay(in, Source::Default);
        SetNight(in, Source::Default);
        return in;
    }

    // The RenderThread publishes the view it draws before the pass.
    static void Publish(const PassInputs& in) {
        ViewGeometry.centreLon = in.viewLon;
        ViewGeometry.centreLat = in.viewLat;
        GlobeSettings.viewLon = in.viewLon;
        GlobeSettings.viewLat = in.viewLat;
    }

    static bool Draw(const PassInputs& in, int32_t* resume = nullptr) {
        Publish(in);
        int32_t fromTop = 0;
        return SurfacePass(in, resume ? resume : &fromTop);
    }

    static int32_t R() { return Bitmaps.radius; }
    static int32_t RR() { return R() * (R() + 1); }
    // The disc is |x| <= LSQRT(RR - y^2) per row, which is floor(sqrt) or
    // one more: certainly inside within RR, certainly outside beyond RR + 1.
    static bool Inside(int32_t x, int32_t y) { return x * x + y * y <= RR(); }
    static bool Outside(int32_t x, int32_t y) { return x * x + y * y > RR() + 1; }

    static uint8_t* PixelAddress(int32_t x, int32_t y) {
        return Bitmaps.globe.bits + static_cast<size_t>(y + R()) * Bitmaps.globe.stride + 3 * (x + R());
    }
    static Bgr At(int32_t x, int32_t y) {
        const uint8_t* p = PixelAddress(x, y);
        return Bgr{p[0], p[1], p[2]};
    }
    static void SetSprite(int32_t x, int32_t y, int index) {
        uint8_t& pair = Bitmaps.sprite.bits[static_cast<size_t>(y + R()) * Bitmaps.sprite.stride + (x + R()) / 2];
        if ((x + R()) % 2 == 0) {
            pair = static_cast<uint8_t>((pair & 0x0F) | (index << 4));
        } else {
            pair = static_cast<uint8_t>((pair & 0xF0) | index);
        }
    }
    // Every byte of the globe bitmap, row padding included.
    static void FillGlobe(uint8_t value) {
        memset(Bitmaps.globe.bits, value, static_cast<size_t>(Bitmaps.globe.stride) * Bitmaps.globe.size);
    }
    // A paint fills the rows the bitmap's untouched count covers instead of
    // copying them, so no pixel there may have been drawn.
    static void ExpectUntouchedRowsHold(uint8_t value) {
        const int32_t untouched = GlobeUntouched.count.load();
        for (int32_t row = 0; row < untouched; ++row) {
            const uint8_t* start = Bitmaps.globe.bits + static_cast<size_t>(row) * Bitmaps.globe.stride;
            const uint8_t* end = start + 3 * Bitmaps.globe.size;
            ASSERT_EQ(end, std::find_if(start, end, [value](uint8_t b) { return b != value; }))
                << "memory row " << row << " of " << untouched << " untouched";
        }
    }
    // The pixel bytes, without the row padding.
    static std::vector<uint8_t> Picture() {
        std::vector<uint8_t> bytes;
        for (int32_t row = 0; row < Bitmaps.globe.size; ++row) {
            const uint8_t* start = Bitmaps.globe.bits + static_cast<size_t>(row) * Bitmaps.globe.stride;
            bytes.insert(bytes.end(), start, start + 3 * Bitmaps.globe.size);
        }
        return bytes;
    }

    std::vector<unsigned char> plane_;
};

TEST(SurfaceImageTexel, PutsNorthInTheFirstRowAndTruncates) {
    struct Case {
        int32_t lon, lat;
        int32_t row, column;
    };
    const Case cases[] = {
        {-180000, 90000, 0, 0},       {180000, -90000, 1023, 2047}, {180000, 90000, 0, 2047},
        {-180000, -90000, 1023, 0},   {0, 0, 512, 1023},            {179999, 89999, 1, 2046},
        {-179824, -89912, 1023, 1},
    };
    static uint8_t bits[1];
    for (const Case& c : cases) {
        const uint8_t* texel = ImageTexel(bits, c.lon, c.lat);
        EXPECT_EQ(c.row * IMAGE_STRIDE + c.column * 3, texel - bits) << c.lon << " " << c.lat;
    }
}

TEST_F(SurfaceShading, WithoutLightEveryDiscPixelIsItsDayTexel) {
    MakeGlobe(60);
    FillCoded(Bitmaps.day.bits, kDayFlag);
    FillCoded(Bitmaps.night.bits, kNightFlag);
    const std::pair<int32_t, int32_t> views[] = {{0, 0}, {0, -150000}, {40000, 10000}, {-75000, 170000}};
    for (const auto& view : views) {
        SCOPED_TRACE(testing::Message() << "view " << view.first << " " << view.second);
        const PassInputs in = View(view.first, view.second);
        ASSERT_TRUE(Draw(in));
        for (int32_t y = -R(); y <= R(); ++y) {
            for (int32_t x = -R(); x <= R(); ++x) {
                if (Outside(x, y)) {
                    ASSERT_EQ(PaletteColour(12), At(x, y)) << x << " " << y;
                    continue;
                }
                if (!Inside(x, y)) continue;
                const Texel got = Decode(At(x, y));
                ASSERT_EQ(kDayFlag, got.flag) << x << " " << y;
                // Well inside the rim and away from the poles, the texel is
                // the one under the point that the inverse projection finds
                // there, give or take the pixel's own size (the two work with
                // slightly different radii).
                if (x * x + y * y > RR() * 3 / 4) continue;
                int32_t lon, lat;
                ASSERT_EQ(0, PEL2LL(x + R(), R() - y, &lon, &lat));
                if (std::abs(lat) > 80000) continue;
                const Texel want = TexelAt(lon, lat);
                int32_t columnOff = std::abs(got.column - want.column);
                if (columnOff > IMAGE_WIDTH / 2) columnOff = IMAGE_WIDTH - columnOff;
                const int32_t pixelSize = IMAGE_HEIGHT / (2 * R() + 1) + 1;
                EXPECT_LE(columnOff, 2 * pixelSize) << x << " " << y;
                EXPECT_LE(std::abs(got.row - want.row), 2 * pixelSize) << x << " " << y;
            }
        }
        if (view.first == 0) {
            // The centre of an untilted view is (viewLon, 0) exactly.
            const Texel centre = Decode(At(0, 0));
            const Texel want = TexelAt(view.second, 0);
            EXPECT_EQ(want.column, centre.column);
            EXPECT_EQ(want.row, centre.row);
        }
    }
}

TEST_F(SurfaceShading, AnUntiltedViewHasOneLatitudePerRow) {
    MakeGlobe(50);
    FillCoded(Bitmaps.day.bits, kDayFlag);
    ASSERT_TRUE(Draw(View(0, 30000)));
    for (int32_t y = -R() + 1; y < R(); ++y) {
        const int32_t lat = 90000 - LACOS(y * 1000 / R());
        const int32_t wantRow = TexelAt(0, lat).row;
        for (int32_t x = -R(); x <= R(); ++x) {
            if (Inside(x, y)) {
                ASSERT_EQ(wantRow, Decode(At(x, y)).row) << x << " " << y;
            }
        }
    }
    // A tilted view, by contrast, crosses latitudes within a row.
    ASSERT_TRUE(Draw(View(30000, 30000)));
    EXPECT_NE(Decode(At(-R() / 2, 0)).row, Decode(At(0, 0)).row);
}

// Day image pure blue, night image pure green: with a byte of 255 the
// pixel's blue is the day weight less one (0 stays 0) and its green the
// night weight less one, so every pixel shows its pair of weights.
struct Weights {
    int32_t day, night;
    bool operator<(const Weights& o) const { return day != o.day ? day < o.day : night < o.night; }
};

Weights WeightsOf(Bgr pixel) {
    return Weights{pixel.blue ? pixel.blue + 1 : 0, pixel.green ? pixel.green + 1 : 0};
}

// The pairs a pass may use, worked out from the curve's definition: full
// day, full night, and the steps of the band between them.
std::set<Weights> AllowedWeights(int32_t t, bool shading) {
    std::set<Weights> allowed;
    for (int32_t i = 0; i <= 256; ++i) allowed.insert({shading ? (128 * i + 128) / 256 + 128 : 256, 0});
    allowed.insert({0, shading ? 160 : 256});
    const int32_t w = 256 - t;
    for (int32_t i = 0; i <= w && w > 0; ++i) {
        if (shading) {
            allowed.insert({(128 * i + w / 2) / w, (160 * (w - i) + w / 2) / w});
        } else {
            allowed.insert({(256 * i + w / 2) / w, (256 * (w - i) + w / 2) / w});
        }
    }
    return allowed;
}

TEST_F(SurfaceShading, TwilightBandsFollowTheWeightCurves) {
    struct Case {
        int32_t twilight, t;
    };
    const Case cases[] = {{0, 256}, {833, 253}, {6000, 230}, {12000, 203}, {18000, 177}};
    MakeGlobe(101);
    FillUniform(Bitmaps.day.bits, Bgr{255, 0, 0});
    FillUniform(Bitmaps.night.bits, Bgr{0, 255, 0});
    for (const Case& c : cases) {
        EXPECT_EQ(c.t, (LCOS(c.twilight + 90000) * 256) / 1000 + 256) << c.twilight;
        for (bool shading : {false, true}) {
            SCOPED_TRACE(testing::Message() << "twilight " << c.twilight << " shading " << shading);
            PassInputs in = View(0, 90000);
            in.sunlight = 1;
            in.shading = shading;
            in.twilight = c.twilight;
            ASSERT_TRUE(Draw(in));
            const std::set<Weights> allowed = AllowedWeights(c.t, shading);
            int days = 0, nights = 0, mixed = 0;
            for (int32_t y = -R(); y <= R(); ++y) {
                for (int32_t x = -R(); x <= R(); ++x) {
                    if (!Inside(x, y)) continue;
                    const Weights weights = WeightsOf(At(x, y));
                    ASSERT_EQ(1u, allowed.count(weights)) << x << " " << y << ": " << weights.day << " "
                                                          << weights.night;
                    days += weights.night == 0;
                    nights += weights.day == 0;
                    mixed += weights.day != 0 && weights.night != 0;
                }
            }
            EXPECT_GT(days, 1000);
            EXPECT_GT(nights, 1000);
            // Twilight 0 is a hard edge; any other twilight mixes a band.
            if (c.t == 256) {
                EXPECT_EQ(0, mixed);
            } else {
                EXPECT_GT(mixed, 0);
            }
        }
    }
}

TEST_F(SurfaceShading, TheSubSolarPointIsFullDayWithShading) {
    MakeGlobe(101);
    FillUniform(Bitmaps.day.bits, Bgr{255, 0, 0});
    FillUniform(Bitmaps.night.bits, Bgr{0, 255, 0});
    int32_t declination, subSolarLon;
    SunPosition(0, &declination, &subSolarLon);
    PassInputs in = View(declination, subSolarLon);
    in.sunlight = 1;
    in.shading = 1;
    ASSERT_TRUE(Draw(in));
    // Full weight, but for the light vector's radius of 32 R against the
    // pixel's sqrt(1024 R (R + 1)), which leaves LIGHTCOS a little short.
    EXPECT_NEAR(256, WeightsOf(At(0, 0)).day, 1);
    // The terminator is the rim; the rim pixels are lit least, by 128.
    int32_t least = 256;
    for (int32_t y = -R(); y <= R(); ++y) {
        for (int32_t x = -R(); x <= R(); ++x) {
            if (Inside(x, y) && WeightsOf(At(x, y)).day > 0) least = std::min(least, WeightsOf(At(x, y)).day);
        }
    }
    EXPECT_GE(least, 128);
    EXPECT_LE(least, 130);
}

TEST_F(SurfaceShading, ShadingWithoutSunlightDarkensTowardTheLowerRight) {
    MakeGlobe(511);  // "about 46" is the value of a large globe
    FillUniform(Bitmaps.day.bits, Bgr{255, 0, 0});
    FillUniform(Bitmaps.night.bits, Bgr{0, 255, 0});
    PassInputs in = View(25000, 0);
    in.shading = 1;
    ASSERT_TRUE(Draw(in));
    int32_t darkest = 257, darkestX = 0, darkestY = 0, brightest = 0, brightestX = 0, brightestY = 0;
    for (int32_t y = -R(); y <= R(); ++y) {
        for (int32_t x = -R(); x <= R(); ++x) {
            if (!Inside(x, y)) continue;
            const Weights weights = WeightsOf(At(x, y));
            ASSERT_EQ(0, weights.night);
            if (weights.day < darkest) darkest = weights.day, darkestX = x, darkestY = y;
            if (weights.day > brightest) brightest = weights.day, brightestX = x, brightestY = y;
        }
    }
    EXPECT_NEAR(46, darkest, 1);
    EXPECT_GT(darkestX, 0);
    EXPECT_LT(darkestY, 0);
    EXPECT_EQ(256, brightest);
    EXPECT_LT(brightestX, 0);
    EXPECT_GT(brightestY, 0);
}

TEST_F(SurfaceShading, NightSourcesShowOnTheNightSide) {
    struct Case {
        Source night;
        Bgr land, water;  // the night colour over land and over water
    };
    const Bgr day{200, 101, 7};
    const Case cases[] = {
        {Source::HalfDay, {100, 50, 3}, {100, 50, 3}},
        {Source::DarkDay, {50, 25, 1}, {50, 25, 1}},
        {Source::Black, {0, 0, 0}, {0, 0, 0}},
        {Source::Classic, {29, 29, 29}, {0, 0, 0}},
        {Source::Default, {9, 8, 7}, {9, 8, 7}},
    };
    MakeGlobe(40);
    UseWesternLand();
    FillUniform(Bitmaps.day.bits, day);
    FillUniform(Bitmaps.night.bits, Bgr{9, 8, 7});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.night));
        // The meridian opposite the sun: night but for the polar day in the
        // north; eastern longitudes (water) left of the centre, western
        // ones (land) right of it.
        PassInputs in = View(0, 180000);
        in.sunlight = 1;
        SetNight(in, c.night);
        ASSERT_TRUE(Draw(in));
        EXPECT_EQ(c.water, At(-R() / 2, 0));
        EXPECT_EQ(c.land, At(R() / 2, 0));
        // Toward the pole the sun still shows, and there the day image is
        // drawn unchanged.
        EXPECT_EQ(day, At(0, R() - 1));
    }
}

TEST_F(SurfaceShading, ClassicDayColoursLandAndWater) {
    MakeGlobe(40);
    UseWesternLand();
    PassInputs in = View(0, 0);
    SetDay(in, Source::Classic);
    ASSERT_TRUE(Draw(in));
    EXPECT_EQ(PaletteColour(10), At(-R() / 2, 0));
    EXPECT_EQ(PaletteColour(9), At(R() / 2, 0));
}

TEST_F(SurfaceShading, OverlaysCoverTheSurfaceAndTheMargins) {
    MakeGlobe(20);  // 41 pixels: each row has one byte of padding
    FillUniform(Bitmaps.day.bits, Bgr{1, 2, 3});
    const int32_t top = R(), last = R();
    SetSprite(0, 0, 14);             // on the disc
    SetSprite(-R(), top, 9);         // high nibble of a margin byte; its partner stays empty
    SetSprite(-R() + 3, top, 11);    // low nibble of the next margin byte
    SetSprite(last - 1, top, 15);    // right margin, just before the last column
    SetSprite(-R(), 0, 13);          // left edge of the widest row, on the disc
    const uint8_t padding = 0xEE;
    FillGlobe(padding);
    ASSERT_TRUE(Draw(View(0, 0)));

    EXPECT_EQ(PaletteColour(14), At(0, 0));
    EXPECT_EQ(PaletteColour(9), At(-R(), top));
    EXPECT_EQ(PaletteColour(11), At(-R() + 3, top));
    EXPECT_EQ(PaletteColour(15), At(last - 1, top));
    EXPECT_EQ(PaletteColour(13), At(-R(), 0));
    const Bgr back = PaletteColour(12);  // the background of View()
    const Bgr surface{1, 2, 3};
    for (int32_t y = -R(); y <= R(); ++y) {
        for (int32_t x = -R(); x <= R(); ++x) {
            const bool covered = (x == 0 && y == 0) || (y == top && (x == -R() || x == -R() + 3 || x == last - 1)) ||
                                 (x == -R() && y == 0);
            if (covered) continue;
            if (Inside(x, y)) {
                EXPECT_EQ(surface, At(x, y)) << x << " " << y;
            }
            if (Outside(x, y)) {
                EXPECT_EQ(back, At(x, y)) << x << " " << y;
            }
        }
        // The last column's byte holds a pixel beyond the picture, which
        // must not be written.
        const uint8_t* rowEnd = Bitmaps.globe.bits + static_cast<size_t>(y + R()) * Bitmaps.globe.stride;
        for (int32_t i = 3 * Bitmaps.globe.size; i < Bitmaps.globe.stride; ++i) EXPECT_EQ(padding, rowEnd[i]);
    }
}

// Shared among threads or not, the pass draws the top row first and no
// other row once a request is pending.
const struct Sharing {
    int threads;
    int32_t chunkRows;
} kSharings[] = {{1, 16}, {2, 16}, {3, 1}, {4, 5}};

TEST_F(SurfaceShading, AnInterruptedPassStopsAfterOneRow) {
    MakeGlobe(20);
    FillUniform(Bitmaps.day.bits, Bgr{1, 2, 3});
    for (const Sharing& sharing : kSharings)
    for (int32_t resume : {0, 6}) {
        SCOPED_TRACE(testing::Message() << "resume " << resume << ", " << sharing.threads << " threads");
        SetSurfaceSharing(sharing.threads, sharing.chunkRows);
        FillGlobe(0xEE);
        GlobeUntouched.count.store(Bitmaps.globe.size);
        TakeInvalidated();
        GlobeSettings.interruptDrawing = 1;
        int32_t rows = resume;
        EXPECT_FALSE(Draw(View(0, 0), &rows));
        EXPECT_EQ(resume, rows);
        const int32_t drawn = R() - resume;
        ExpectUntouchedRowsHold(0xEE);
        EXPECT_LE(GlobeUntouched.count.load(), drawn + R());
        for (int32_t y = -R(); y <= R(); ++y) {
            EXPECT_EQ(y == drawn, At(0, y) == (Bgr{1, 2, 3})) << y;
            if (y != drawn) {
                EXPECT_EQ((Bgr{0xEE, 0xEE, 0xEE}), At(-R(), y)) << y;
            }
        }
        // The one row drawn has been made visible.
        const std::vector<RecordedRect> rects = TakeInvalidated();
        ASSERT_EQ(1u, rects.size());
        const int32_t clientRow = R() - drawn;  // the client area is the globe, y down
        EXPECT_LE(rects[0].top, clientRow);
        EXPECT_GT(rects[0].bottom, clientRow);
    }
}

TEST_F(SurfaceShading, AResumedPassFinishesTheSamePicture) {
    MakeGlobe(30);
    FillCoded(Bitmaps.day.bits, kDayFlag);
    FillCoded(Bitmaps.night.bits, kNightFlag);
    PassInputs in = View(35000, -20000);
    in.sunlight = 1;
    in.shading = 1;
    in.twilight = 6000;
    ASSERT_TRUE(Draw(in));
    const std::vector<uint8_t> whole = Picture();

    // LSQRT's start value, which differs now from the full pass's at this
    // row, decides nothing there (RR - y^2 + 1 is not a square), so the
    // rows must agree exactly.
    const int32_t resume = 11;
    FillGlobe(0xEE);
    int32_t rows = resume;
    LsqrtStartValue = 300;
    ASSERT_TRUE(Draw(in, &rows));
    EXPECT_EQ(0, rows);
    const std::vector<uint8_t> resumed = Picture();
    const size_t rowBytes = 3 * static_cast<size_t>(Bitmaps.globe.size);
    // Memory rows 0 .. 2R - resume are drawn; the top ones stay untouched.
    for (int32_t row = 0; row < Bitmaps.globe.size; ++row) {
        const std::vector<uint8_t> got(resumed.begin() + row * rowBytes, resumed.begin() + (row + 1) * rowBytes);
        if (row > 2 * R() - resume) {
            EXPECT_EQ(std::vector<uint8_t>(rowBytes, 0xEE), got) << row;
        } else {
            EXPECT_EQ(std::vector<uint8_t>(whole.begin() + row * rowBytes, whole.begin() + (row + 1) * rowBytes), got)
                << row;
        }
    }
}

TEST_F(SurfaceShading, RowsBecomeVisibleOnceOrInStripsTopDown) {
    MakeGlobe(511);
    FillCoded(Bitmaps.day.bits, kDayFlag);
    FillCoded(Bitmaps.night.bits, kNightFlag);
    PassInputs in = View(40000, 10000);
    in.sunlight = 1;
    in.shading = 1;
    TakeInvalidated();
    ASSERT_TRUE(Draw(in));
    EXPECT_EQ(1u, TakeInvalidated().size());

    // With showDraw the strips come every 11 ms or more; how many depends
    // on the machine, but they go down the picture and leave no gap.
    GlobeSettings.showDraw = 1;
    ASSERT_TRUE(Draw(in));
    const std::vector<RecordedRect> strips = TakeInvalidated();
    ASSERT_GE(strips.size(), 1u);
    EXPECT_EQ(0, strips.front().top);
    EXPECT_GE(strips.back().bottom, Bitmaps.globe.size);
    for (size_t i = 1; i < strips.size(); ++i) {
        EXPECT_GT(strips[i].top, strips[i - 1].top);
        EXPECT_LE(strips[i].top, strips[i - 1].bottom);
    }
}

// A redraw request arriving while strips are being shown: another thread
// raises it as soon as the first strip has appeared, as RequestRedraw would.
// The first strip needs a pass longer than 11 ms, which a fast machine may
// not take (the test then skips); the Windows build under Wine always does
// when the pixels are drawn one by one, so they are here.
using SurfaceConcurrency = SurfaceShading;

TEST_F(SurfaceConcurrency, ARequestDuringThePassStopsItAndItResumesThere) {
    SetSurfaceVectors(false);
    // A strip every millisecond: a pass on one thread of a fast machine is
    // over before the usual 11 ms, and then no pass was ever stopped.
    SetStripInterval(0);
    struct DefaultsBack {
        ~DefaultsBack() {
            SetSurfaceVectors(true);
            SetStripInterval(11);
        }
    } defaultsBack;
    MakeGlobe(511);
    FillCoded(Bitmaps.day.bits, kDayFlag);
    FillCoded(Bitmaps.night.bits, kNightFlag);
    PassInputs in = View(40000, 10000);
    in.sunlight = 1;
    in.shading = 1;
    ASSERT_TRUE(Draw(in));
    const std::vector<uint8_t> whole = Picture();

    GlobeSettings.showDraw = 1;
    int stoppedPasses = 0;
    // On one thread and shared by one per core.
    for (int threads : {1, 0}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        SetSurfaceSharing(threads, 0);
        int32_t rows = 0;
        bool stopped = false;
        // A request seen right after a strip, before the pass counts its
        // rows, leaves nothing to resume; a pass without strips cannot be
        // stopped after one.  Either way the pass is tried again.
        for (int attempt = 0; attempt < 10 && !stopped; ++attempt) {
            FillGlobe(0xEE);
            GlobeUntouched.count.store(Bitmaps.globe.size);
            TakeInvalidated();
            GlobeSettings.interruptDrawing = 0;
            rows = 0;
            std::atomic<bool> done{false};
            std::thread requester([&done] {
                while (!done && TakeInvalidated().empty()) std::this_thread::yield();
                if (!done) GlobeSettings.interruptDrawing = 1;
            });
            stopped = !Draw(in, &rows) && rows > 0;
            done = true;
            requester.join();
        }
        if (!stopped) continue;
        ++stoppedPasses;

        // The rows before the last strip shown are done and counted.  A
        // helper may have drawn rows further down, but on one thread the
        // bottom row is still to come.
        ASSERT_GT(rows, 0);
        ASSERT_LE(rows, 2 * R());
        for (int32_t y = R(); y > R() - rows; --y) ASSERT_NE((Bgr{0xEE, 0xEE, 0xEE}), At(-R(), y)) << y;
        if (threads == 1) {
            EXPECT_EQ((Bgr{0xEE, 0xEE, 0xEE}), At(-R(), -R()));
        }
        ExpectUntouchedRowsHold(0xEE);

        GlobeSettings.interruptDrawing = 0;
        const int32_t resumedAt = R() - rows;
        ASSERT_TRUE(Draw(in, &rows));
        EXPECT_EQ(0, rows);
        EXPECT_EQ(0, GlobeUntouched.count.load());
        // Only the row the pass resumes at may depend on LSQRT's start value
        // (when RR - y^2 + 1 is a square); every other row must be the same.
        const std::vector<uint8_t> resumed = Picture();
        const size_t rowBytes = 3 * static_cast<size_t>(Bitmaps.globe.size);
        const size_t skipped = static_cast<size_t>(resumedAt + R());
        for (size_t row = 0; row < static_cast<size_t>(Bitmaps.globe.size); ++row) {
            if (row == skipped) continue;
            ASSERT_TRUE(std::equal(whole.begin() + row * rowBytes, whole.begin() + (row + 1) * rowBytes,
                                   resumed.begin() + row * rowBytes))
                << "memory row " << row;
        }
    }
    if (stoppedPasses == 0) GTEST_SKIP() << "no pass was stopped after a strip";
}

TEST_F(SurfaceShading, DiagnosticsNameTheSunAndTheDrawing) {
    MakeGlobe(10);
    GlobeSettings.diag = 1;
    PassInputs in = View(0, 0);
    in.sunlight = 1;
    in.userOffset = 3600;
    TakeConsoleOutput();
    ASSERT_TRUE(Draw(in));
    int32_t declination, subSolarLon;
    SunPosition(-3600, &declination, &subSolarLon);
    const std::string sun =
        "Sun latitude/longitude: " + FormatThousandths(declination) + " " + FormatThousandths(subSolarLon) + "\n";
    const std::string out = TakeConsoleOutput();
    const size_t sunAt = out.find(sun + "Starting globe draw\n");
    ASSERT_NE(std::string::npos, sunAt) << out;
    const size_t timeAt = out.find("Globe draw time: ", sunAt);
    ASSERT_NE(std::string::npos, timeAt) << out;
    EXPECT_EQ(std::string::npos, out.find("Globe draw time: ", timeAt + 1)) << out;
    EXPECT_EQ("ms\n", out.substr(out.find('\n', timeAt) - 2, 3)) << out;
}

// The optimised pass against the plain one, pixel by pixel, over views
// that take every branch: tilt, light, sources, overlays (which make the
// right half work its longitude out itself), odd starts of LSQRT.
TEST_F(SurfaceShading, DrawsExactlyWhatThePlainAlgorithmDraws) {
    struct Case {
        int32_t radius, lat, lon;
        bool sunlight, shading;
        int32_t twilight;
        Source day, night;
        int32_t lsqrtStart;
        bool overlays;
    };
    const Case cases[] = {
        {20, 0, 0, false, false, 0, Source::Default, Source::Default, 300, false},
        {20, 0, 170000, true, false, 0, Source::Classic, Source::Classic, 1, true},
        // The last LSQRT of this pass has n <= 0, which leaves the start alone.
        {60, -7000, -102223, true, true, 3000, Source::Default, Source::Classic, 300, false},
        {50, 40000, 10000, true, true, 6000, Source::Default, Source::Default, 300, true},
        {50, -90000, -45000, true, true, 18000, Source::File, Source::HalfDay, 46340, false},
        {50, 90000, 135000, false, true, 0, Source::Classic, Source::DarkDay, 300, true},
        {73, -33000, -179000, true, false, 12000, Source::Default, Source::DarkDay, 7, true},
        {73, 12345, 99999, true, true, 833, Source::Classic, Source::Black, 300, false},
        {101, 0, -90000, true, true, 833, Source::Default, Source::Classic, 300, true},
        {101, 66000, 60000, false, false, 0, Source::Classic, Source::Default, 300, true},
        {137, -1000, 20000, true, true, 18000, Source::Default, Source::Default, 20000, true},
        {511, 40000, 10000, true, true, 6000, Source::Default, Source::Default, 300, true},
        {511, 0, -70000, true, true, 6000, Source::Default, Source::Default, 300, false},
        // Radii where some rows have RR - y^2 + 1 square: the half width of
        // such a row depends on the start value the row above left.
        {20, 30000, 40000, true, true, 6000, Source::Default, Source::Default, 300, true},
        {300, -52000, 75000, true, true, 12000, Source::Default, Source::Classic, 300, false},
        {507, 23000, -120000, true, false, 0, Source::Default, Source::Default, 300, false},
    };
    UseWesternLand();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " view " << c.lat << " " << c.lon);
        DeleteGlobeSurface(&Bitmaps.globe);
        DeleteSpriteBitmap(&Bitmaps.sprite);
        MakeGlobe(c.radius);
        FillCoded(Bitmaps.day.bits, kDayFlag);
        FillCoded(Bitmaps.night.bits, kNightFlag);
        if (c.overlays) {
            uint32_t seed = static_cast<uint32_t>(c.radius);
            const size_t bytes = static_cast<size_t>(Bitmaps.sprite.stride) * Bitmaps.sprite.size;
            for (size_t i = 0; i < bytes; ++i) {
                seed = seed * 1664525u + 1013904223u;
                if ((seed >> 28) == 0) Bitmaps.sprite.bits[i] = static_cast<uint8_t>(seed >> 16);
            }
        }
        PassInputs in = View(c.lat, c.lon);
        in.sunlight = c.sunlight;
        in.shading = c.shading;
        in.twilight = c.twilight;
        in.backIndex = c.radius % 17;
        SetDay(in, c.day);
        SetNight(in, c.night);
        Publish(in);

        int32_t rows = 0;
        LsqrtStartValue = c.lsqrtStart;
        ASSERT_TRUE(ReferenceSurfacePass(in, &rows));
        const std::vector<uint8_t> plain = Picture();
        const int32_t plainStart = LsqrtStartValue;

        // Whatever the sharing: each chunk of rows starts from the start
        // value of LSQRT that the rows above it leave, and chunks of one
        // row make every row start so.  And whether the pixels are drawn
        // eight at a time or one by one.
        for (const bool vectors : {true, false})
        for (const Sharing& sharing : kSharings) {
            SCOPED_TRACE(testing::Message() << sharing.threads << " threads, chunks of " << sharing.chunkRows
                                            << (vectors ? ", eight pixels at a time" : ", pixel by pixel"));
            SetSurfaceVectors(vectors);
            SetSurfaceSharing(sharing.threads, sharing.chunkRows);
            FillGlobe(0xEE);
            LsqrtStartValue = c.lsqrtStart;
            ASSERT_TRUE(SurfacePass(in, &rows));
            const std::vector<uint8_t> fast = Picture();
            // LSQRT is left where the plain pass leaves it, for whoever is next.
            EXPECT_EQ(plainStart, LsqrtStartValue.Get());
            ASSERT_EQ(plain.size(), fast.size());
            size_t firstDifference = 0;
            while (firstDifference < plain.size() && plain[firstDifference] == fast[firstDifference]) {
                ++firstDifference;
            }
            EXPECT_EQ(plain.size(), firstDifference)
                << "row " << firstDifference / (3 * Bitmaps.globe.size) << " column "
                << firstDifference % (3 * Bitmaps.globe.size) / 3;
        }
    }
    SetSurfaceVectors(true);
}

}  // namespace
