#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/interpreter.h"
#include "core/palette.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/zone_rules.h"
#include "geo/projection.h"
#include "geo/trig.h"
#include "platform/surface.h"
#include "platform/text.h"
#include "render/clock_text.h"
#include "render/great_circle.h"
#include "render/render_state.h"
#include "render/sprite_plot.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {

typedef std::pair<int32_t, int32_t> Pixel;  // column, row from the top

const uint8_t kClear = PALETTE_TRANSPARENT * 0x11;
const int32_t kGridColour = 9;
const int32_t kFontColour = 14;   // the yellow of "font Default"
const int32_t kDrawColour = 15;   // the drawColor default
const int32_t kTrackColour = 3;   // the trackColor default
const int64_t kUnixOf1990 = 631152000;
const double kPi = 3.14159265358979323846;

int PixelAt(const SpriteSurface& sprite, int32_t x, int32_t y) {
    uint8_t pair = sprite.bits[(sprite.size - 1 - y) * sprite.stride + x / 2];
    return x % 2 ? pair & 0x0F : pair >> 4;
}

// The pixels that are not transparent, by colour (-1: any colour).
std::set<Pixel> Ink(const SpriteSurface& sprite, int colour = -1) {
    std::set<Pixel> ink;
    for (int32_t y = 0; y < sprite.size; y++) {
        for (int32_t x = 0; x < sprite.size; x++) {
            int index = PixelAt(sprite, x, y);
            if (index != PALETTE_TRANSPARENT && (colour < 0 || index == colour)) ink.insert({x, y});
        }
    }
    return ink;
}

void ClearSprite(SpriteSurface& sprite) {
    memset(sprite.bits, kClear, static_cast<size_t>(sprite.stride) * sprite.size);
}

// The sprite pixel of a position, as the overlays place it; none when hidden.
bool SpritePixelOf(int32_t lon, int32_t lat, Pixel* pixel) {
    int32_t x, y, z;
    if (LL2PEL(lon, lat, false, &x, &y, &z) != 0) return false;
    int32_t R = Bitmaps.radius;
    *pixel = {x + R, (Bitmaps.sprite.size - 1) - (y + R)};
    return true;
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        savedView[0] = ViewGeometry.radius32;
        savedView[1] = ViewGeometry.centreLon;
        savedView[2] = ViewGeometry.centreLat;
        savedBitmaps = Bitmaps;
        savedDiameter = GlobeSettings.diameter;
        Bitmaps.sprite = SpriteSurface();  // the tests' own sprites only
        inputs = PassInputs();
        inputs.gridColor = kGridColour;
        inputs.markers = inputs.labels = inputs.clocks = inputs.graphics = 1;
        inputs.clockDay = 1;
        work = WorkFlags();
        TakeConsoleOutput();
    }

    void TearDown() override {
        DropSprite();
        Bitmaps = savedBitmaps;
        ViewGeometry.radius32 = savedView[0];
        ViewGeometry.centreLon = savedView[1];
        ViewGeometry.centreLat = savedView[2];
        GlobeSettings.diameter = savedDiameter;
        GlobeSettings.interruptDrawing = 0;
        GlobeSettings.diag = 0;
        PinClock(0);
        ClearLists();
    }

    // A transparent sprite of D pixels with the view centred on (lon, lat).
    void MakeGlobe(int32_t D, int32_t centreLon = 0, int32_t centreLat = 0) {
        DropSprite();
        int step = 0;
        ASSERT_EQ(0, CreateSpriteSurface(D, &Bitmaps.sprite, &step));
        ClearSprite(Bitmaps.sprite);
        Bitmaps.radius = (D - 1) / 2;
        GlobeSettings.diameter = D;
        ViewGeometry.radius32 = 32 * Bitmaps.radius;
        ViewGeometry.centreLon = centreLon;
        ViewGeometry.centreLat = centreLat;
    }

    void DropSprite() {
        if (!Bitmaps.sprite.bits) return;
        DeleteSpriteContext(&Bitmaps.sprite);
        DeleteSpriteBitmap(&Bitmaps.sprite);
    }

    void Run(const char* command) { ASSERT_EQ(0, ExecuteCommand(command)) << command; }
    void DefineDefaultFont() {
        Run("font Default");
        Run("set font default");
    }

    int32_t savedView[3];
    RenderBitmaps savedBitmaps;
    int32_t savedDiameter;
    PassInputs inputs;
    WorkFlags work;
};

MarkRecord* LastMark() {
    MarkRecord* last = nullptr;
    for (MarkRecord* m = GlobeSettings.markList.load(); m; m = m->next.load()) last = m;
    return last;
}

GraphicsPoint* LastPoint(std::atomic<GraphicsPoint*>& head) {
    GraphicsPoint* last = nullptr;
    for (GraphicsPoint* p = head.load(); p; p = p->next.load()) last = p;
    return last;
}

// ---------------------------------------------------------------- grid

// Dots of one parallel, spaced (1000 x spacing / cos) millidegrees apart.
void AddParallel(std::set<Pixel>& dots, int32_t lat, int32_t spacing) {
    int32_t k = std::max(LCOS(lat), 1);
    Pixel p;
    for (int32_t lon = -180000; lon < 180000; lon += spacing / k) {
        if (SpritePixelOf(lon, lat, &p)) dots.insert(p);
    }
}

TEST_F(Overlay, GridMeridiansDotEveryStepOfLatitude) {
    struct Case {
        int32_t D, spacing, centreLon, centreLat, dotStep;
    };
    const Case cases[] = {
        {301, 30, 0, 15000, 2},       // 12 meridians x 91 latitudes
        {179, 30, 40000, -20000, 5},  // the dot step changes at 180 and 360
        {181, 15, 0, 0, 2},
        {359, 10, -170000, 60000, 2},
        {361, 10, 0, 90000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.D);
        MakeGlobe(c.D, c.centreLon, c.centreLat);
        inputs.gridLon10 = c.spacing == 10;
        inputs.gridLon15 = c.spacing == 15;
        inputs.gridLon30 = c.spacing == 30;
        work.partLon = true;

        std::set<Pixel> expected;
        for (int32_t lat = 90000; lat >= -90000; lat -= c.dotStep * 1000) {
            for (int32_t lon = -180000; lon < 180000; lon += c.spacing * 1000) {
                Pixel p;
                if (SpritePixelOf(lon, lat, &p)) expected.insert(p);
            }
        }
        EXPECT_TRUE(DrawGrid(inputs, work));
        EXPECT_FALSE(work.partLon);
        EXPECT_EQ(expected, Ink(Bitmaps.sprite, kGridColour));
        EXPECT_EQ(expected.size(), Ink(Bitmaps.sprite).size());
    }
}

TEST_F(Overlay, GridPoleIsOneDotWhereAllMeridiansMeet) {
    MakeGlobe(301, 0, 90000);  // looking down on the pole
    inputs.gridLon30 = 1;
    work.partLon = true;
    DrawGrid(inputs, work);
    EXPECT_EQ(kGridColour, PixelAt(Bitmaps.sprite, 150, 150));
    // The 12 meridians at 88 degrees lie on a ring of radius 5 round the
    // pole; nothing between the ring and the pole but the pole itself.
    int nearPole = 0;
    for (const Pixel& p : Ink(Bitmaps.sprite)) {
        if (std::abs(p.first - 150) <= 3 && std::abs(p.second - 150) <= 3) nearPole++;
    }
    EXPECT_EQ(1, nearPole);
}

TEST_F(Overlay, GridParallelsAndCircles) {
    struct Case {
        const char* name;
        uint8_t lat10, lat15, lat30, lat90, polar, tropic;
        std::vector<int32_t> parallels;  // latitudes of dot step spacing
        std::vector<int32_t> circles;    // latitudes of 2.5 x dot step spacing
    };
    const Case cases[] = {
        {"90", 0, 0, 0, 1, 0, 0, {90000, 0, -90000}, {}},
        {"30", 0, 0, 1, 0, 0, 0, {90000, 60000, 30000, 0, -30000, -60000, -90000}, {}},
        {"15 wins over 30", 0, 1, 1, 0, 0, 0,
         {90000, 75000, 60000, 45000, 30000, 15000, 0, -15000, -30000, -45000, -60000, -75000, -90000}, {}},
        {"polar and tropic", 0, 0, 0, 0, 1, 1, {}, {-66500, 66500, -23443, 23443}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeGlobe(301, 0, 20000);
        inputs.gridLat10 = c.lat10;
        inputs.gridLat15 = c.lat15;
        inputs.gridLat30 = c.lat30;
        inputs.gridLat90 = c.lat90;
        inputs.gridPolar = c.polar;
        inputs.gridTropic = c.tropic;
        work.partLat = true;
        std::set<Pixel> expected;
        for (int32_t lat : c.parallels) AddParallel(expected, lat, 2000000);
        for (int32_t lat : c.circles) AddParallel(expected, lat, 5000000);
        DrawGrid(inputs, work);
        EXPECT_FALSE(work.partLat);
        EXPECT_EQ(expected, Ink(Bitmaps.sprite));
    }
}

TEST_F(Overlay, GridParallelAtThePolesIsOneDotEach) {
    MakeGlobe(301);  // both poles on the rim, on the visible side
    inputs.gridLat90 = 1;
    work.partLat = true;
    DrawGrid(inputs, work);
    const int32_t R = Bitmaps.radius;
    for (int32_t row : {0, 300}) {
        SCOPED_TRACE(row);
        int inRow = 0;
        for (int32_t x = 0; x < 301; x++) inRow += PixelAt(Bitmaps.sprite, x, row) != PALETTE_TRANSPARENT;
        EXPECT_EQ(1, inRow);
        EXPECT_EQ(kGridColour, PixelAt(Bitmaps.sprite, R, row));
    }
}

TEST_F(Overlay, GridWorkFlags) {
    struct Case {
        const char* name;
        int32_t D;
        uint8_t lon30, lat30, polar, interrupt;
        bool partLonAfter, partLatAfter;
    };
    const Case cases[] = {
        {"all options", 301, 1, 1, 1, 0, false, false},
        {"meridians only", 301, 1, 0, 0, 0, false, true},
        {"circles only", 301, 0, 0, 1, 0, true, false},
        {"no option: the flags stay set", 301, 0, 0, 0, 0, true, true},
        {"interrupted", 301, 1, 1, 1, 1, true, true},
        {"radius below 32", 63, 1, 1, 1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLists();
        MakeGlobe(c.D);
        Run("mark 10 10");
        Run("gmove 0 0");
        Run("gline 0 10");
        Run("gline 0 20 track");
        LastMark()->drawn = 1;
        LastPoint(GlobeSettings.drawList)->drawn = 1;
        LastPoint(GlobeSettings.trackList)->drawn = 1;
        inputs.gridLon30 = c.lon30;
        inputs.gridLat30 = c.lat30;
        inputs.gridPolar = c.polar;
        GlobeSettings.interruptDrawing = c.interrupt;
        work = WorkFlags();
        work.partLon = work.partLat = true;

        bool drew = DrawGrid(inputs, work);
        EXPECT_EQ(c.partLonAfter, work.partLon);
        EXPECT_EQ(c.partLatAfter, work.partLat);
        // Whatever the grid did, the layers above it are due again.
        EXPECT_TRUE(work.textDue);
        EXPECT_TRUE(work.graphicsDue);
        EXPECT_EQ(0, LastMark()->drawn);
        EXPECT_EQ(0, LastPoint(GlobeSettings.drawList)->drawn);
        EXPECT_EQ(1, LastPoint(GlobeSettings.trackList)->drawn);
        EXPECT_EQ(drew, !Ink(Bitmaps.sprite).empty());
        if (c.interrupt || c.D < 65) {
            EXPECT_TRUE(Ink(Bitmaps.sprite).empty());
        }
    }
}

// ------------------------------------------------------------ graphics

// Whether the pixels form one unbroken run along row `row` from about
// column first to about column last (the rim rounding may cost a pixel).
::testing::AssertionResult IsRunInRow(const std::set<Pixel>& ink, int32_t row, int32_t first, int32_t last) {
    if (ink.empty()) return ::testing::AssertionFailure() << "no pixels";
    for (const Pixel& p : ink) {
        if (p.second != row) return ::testing::AssertionFailure() << "pixel in row " << p.second;
    }
    int32_t from = ink.begin()->first;
    int32_t to = ink.rbegin()->first;
    if (static_cast<size_t>(to - from + 1) != ink.size()) return ::testing::AssertionFailure() << "gaps";
    if (std::abs(from - first) > 1 || std::abs(to - last) > 1) {
        return ::testing::AssertionFailure() << "run " << from << ".." << to;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(Overlay, GraphicsDrawLineOnceAndTrackEveryTime) {
    MakeGlobe(301);
    const int32_t R = Bitmaps.radius;  // 150; sin 30 degrees = 75 pixels
    Run("gmove 0 -30");
    Run("gline 0 30");
    work.graphicsDue = true;
    EXPECT_TRUE(DrawGraphics(inputs, work));
    EXPECT_FALSE(work.graphicsDue);
    EXPECT_TRUE(work.textDue);
    EXPECT_EQ(1, LastPoint(GlobeSettings.drawList)->drawn);
    // The equator from 30W to 30E.
    EXPECT_EQ(Ink(Bitmaps.sprite, kDrawColour).size(), Ink(Bitmaps.sprite).size());
    EXPECT_TRUE(IsRunInRow(Ink(Bitmaps.sprite), R, R - 75, R + 75));

    // Drawn once: the segment is not drawn again.
    ClearSprite(Bitmaps.sprite);
    work.graphicsDue = true;
    EXPECT_FALSE(DrawGraphics(inputs, work));
    EXPECT_TRUE(Ink(Bitmaps.sprite).empty());

    // A new point draws only its own segment, from 30E northward.
    Run("gline 30 30");
    work.graphicsDue = true;
    EXPECT_TRUE(DrawGraphics(inputs, work));
    std::set<Pixel> ink = Ink(Bitmaps.sprite);
    ASSERT_FALSE(ink.empty());
    for (const Pixel& p : ink) EXPECT_GE(p.first, R + 60);

    // A track is drawn again every time.
    Run("gmove 0 -30 track");
    Run("gline 0 30 track");
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        ClearSprite(Bitmaps.sprite);
        work.graphicsDue = true;
        EXPECT_TRUE(DrawGraphics(inputs, work));
        EXPECT_EQ(Ink(Bitmaps.sprite, kTrackColour).size(), Ink(Bitmaps.sprite).size());
        EXPECT_TRUE(IsRunInRow(Ink(Bitmaps.sprite), R, R - 75, R + 75));
    }
}

void UnitVector(double lonDeg, double latDeg, double v[3]) {
    double lon = lonDeg * kPi / 180;
    double lat = latDeg * kPi / 180;
    v[0] = std::cos(lat) * std::sin(lon);
    v[1] = std::sin(lat);
    v[2] = std::cos(lat) * std::cos(lon);
}

double DistanceToNearest(const std::vector<std::pair<double, double>>& points, double x, double y) {
    double best = 1e9;
    for (const auto& p : points) best = std::min(best, std::hypot(p.first - x, p.second - y));
    return best;
}

TEST_F(Overlay, GraphicsAntipodalLineFollowsCircleThroughTheMean) {
    MakeGlobe(301);
    const int32_t R = Bitmaps.radius;
    // 30N 60W and 30S 120E are antipodal; the mean of their coordinates is
    // 0N 30E, which no other choice of circle would pass through.
    Run("gmove 30 -60");
    Run("gline -30 120");
    work.graphicsDue = true;
    EXPECT_TRUE(DrawGraphics(inputs, work));
    std::set<Pixel> ink = Ink(Bitmaps.sprite, kDrawColour);
    ASSERT_FALSE(ink.empty());

    // The visible half of the circle from the start through the mean, in
    // floating point: start cos t + u sin t, u the unit vector toward the
    // mean at right angles to the start.
    double a[3], mean[3], u[3];
    UnitVector(-60, 30, a);
    UnitVector(30, 0, mean);
    double along = a[0] * mean[0] + a[1] * mean[1] + a[2] * mean[2];
    for (int i = 0; i < 3; i++) u[i] = mean[i] - along * a[i];
    double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& v : u) v /= length;
    const double scale = R + 0.5;  // the segment's sphere is half a pixel generous
    std::vector<std::pair<double, double>> curve;
    for (double t = 0; t <= kPi; t += 0.001) {
        double p[3];
        for (int i = 0; i < 3; i++) p[i] = a[i] * std::cos(t) + u[i] * std::sin(t);
        if (p[2] < 0) continue;
        curve.push_back({R + scale * p[0], (2 * R) - (R + scale * p[1])});
    }
    for (const Pixel& p : ink) {
        EXPECT_LE(DistanceToNearest(curve, p.first, p.second), 1.5) << p.first << "," << p.second;
    }
    // And the whole visible arc is drawn, from the start to the rim.
    std::vector<std::pair<double, double>> drawn;
    for (const Pixel& p : ink) drawn.push_back({p.first, p.second});
    for (size_t i = 0; i < curve.size(); i += 50) {
        EXPECT_LE(DistanceToNearest(drawn, curve[i].first, curve[i].second), 1.5) << i;
    }
}

TEST_F(Overlay, LinesRoundAlikeOnEverySideOfTheCentre) {
    // Lines round half away from zero, as grid dots and marks do.  Cut
    // toward zero instead, every line pixel left of or below the centre
    // moved one pixel right or up: mirror images stopped matching and a
    // meridian line passed beside its own grid dots.
    MakeGlobe(401);
    const int32_t edge = 2 * Bitmaps.radius;
    auto line = [&](int32_t lon, int32_t fromLat, int32_t toLat) {
        ClearLists();
        ClearSprite(Bitmaps.sprite);
        Run(("gmove " + std::to_string(fromLat) + " " + std::to_string(lon)).c_str());
        Run(("gline " + std::to_string(toLat) + " " + std::to_string(lon)).c_str());
        work.graphicsDue = true;
        EXPECT_TRUE(DrawGraphics(inputs, work));
        return Ink(Bitmaps.sprite, kDrawColour);
    };
    // Mirror images are drawn in the same direction, so that they step alike.
    for (int32_t lon : {60, 20, 89}) {
        SCOPED_TRACE(lon);
        std::set<Pixel> mirrored;
        for (const Pixel& p : line(lon, 80, -80)) mirrored.insert({edge - p.first, p.second});
        EXPECT_EQ(mirrored, line(-lon, 80, -80));  // left and right
        std::set<Pixel> flipped;
        for (const Pixel& p : line(-lon, 80, 0)) flipped.insert({p.first, edge - p.second});
        EXPECT_EQ(flipped, line(-lon, -80, 0));  // above and below the equator
    }
    // Where it was seen: the 60 W line and the grid dot in row 300.
    const std::set<Pixel> west = line(-60, 80, -80);
    Pixel dot;
    ASSERT_TRUE(SpritePixelOf(-60000, -30000, &dot));
    EXPECT_EQ(dot.second, 300);
    EXPECT_EQ(1u, west.count(dot));
}

TEST_F(Overlay, GreatCircleSegmentStopsAtTheRim) {
    MakeGlobe(301);
    const int32_t R = Bitmaps.radius;
    Point32 a, b;
    LL2PEL(0, 0, true, &a.x, &a.y, &a.z);
    LL2PEL(150000, 0, true, &b.x, &b.y, &b.z);  // behind the globe
    int32_t plotted = GreatCircleSegment(Bitmaps.sprite, 5, a, b, 75000, 0, R, SphereRadius32(R));
    std::set<Pixel> ink = Ink(Bitmaps.sprite, 5);
    EXPECT_EQ(static_cast<size_t>(plotted), ink.size());
    // From the centre to the right-hand rim along the equator, and no further.
    EXPECT_TRUE(IsRunInRow(ink, R, R, 2 * R));
}

// --------------------------------------------------------------- marks

TEST(OverlayMarker, Shapes) {
    struct Case {
        char marker;
        std::vector<Pixel> offsets;
    };
    std::vector<Pixel> plus2, cross2, cross4;
    for (int i = -2; i <= 2; i++) {
        plus2.push_back({i, 0});
        plus2.push_back({0, i});
        cross2.push_back({i, i});
        cross2.push_back({i, -i});
    }
    for (int i = -4; i <= 4; i++) {
        cross4.push_back({i, i});
        cross4.push_back({i, -i});
    }
    const Case cases[] = {
        {'!', {{0, 0}}},
        {'.', {{-1, 0}, {0, 0}, {1, 0}, {0, -1}, {0, 1}}},
        {'+', plus2},
        {'x', cross2},
        {'X', cross4},
        {' ', {}},
        {'#', {}},
    };
    SpriteSurface sprite;
    ASSERT_EQ(0, CreateSpriteSurface(21, &sprite, nullptr));
    for (const Case& c : cases) {
        for (int32_t centre : {10, 11}) {  // both nibbles of a byte
            SCOPED_TRACE(std::string(1, c.marker) + " at " + std::to_string(centre));
            ClearSprite(sprite);
            EXPECT_EQ(!c.offsets.empty(), DrawMarker(sprite, c.marker, centre, 9, 4));
            std::set<Pixel> expected;
            for (const Pixel& o : c.offsets) expected.insert({centre + o.first, 9 + o.second});
            EXPECT_EQ(expected, Ink(sprite, 4));
            EXPECT_EQ(expected.size(), Ink(sprite).size());
        }
    }
    // Cut at the edges of the sprite.
    ClearSprite(sprite);
    EXPECT_TRUE(DrawMarker(sprite, 'X', 0, 0, 4));
    EXPECT_EQ(5u, Ink(sprite).size());
    EXPECT_FALSE(DrawMarker(sprite, '+', -3, 30, 4));
    EXPECT_FALSE(PlotDot(sprite, 3, 3, 16));
    EXPECT_EQ(5u, Ink(sprite).size());
    DeleteSpriteContext(&sprite);
    DeleteSpriteBitmap(&sprite);
}

TEST_F(Overlay, MarkerSitsAtTheMarksPosition) {
    MakeGlobe(301, 10000, 20000);
    Run("mark 35 40 marker !");
    work.textDue = true;
    EXPECT_TRUE(DrawMarks(inputs, work));
    // Orthographic projection with the view centre at 10E 20N.
    double p[3];
    UnitVector(40 - 10, 35, p);
    double tilt = -20 * kPi / 180;
    double y = p[1] * std::cos(tilt) + p[2] * std::sin(tilt);
    double x = p[0];
    std::set<Pixel> ink = Ink(Bitmaps.sprite, kDrawColour);
    ASSERT_EQ(1u, ink.size());
    EXPECT_NEAR(150 + 150 * x, ink.begin()->first, 1);
    EXPECT_NEAR(300 - (150 + 150 * y), ink.begin()->second, 1);
}

TEST_F(Overlay, MarksThatDrawNothing) {
    struct Case {
        const char* name;
        bool font;
        const char* command;
        uint8_t labels, clocks;
    };
    const Case cases[] = {
        {"font none", false, "mark 0 0 marker off label Hello", 1, 1},
        {"no marker, label or clock", true, "mark 0 0 marker off", 1, 1},
        {"label with labels off", true, "mark 0 0 marker off label Hello", 0, 1},
        {"clock with clocks off", true, "mark 0 0 marker off clock 3600", 1, 0},
        {"hidden side", true, "mark 0 180 label Hello", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLists();
        MakeGlobe(301);
        if (c.font) DefineDefaultFont();
        Run(c.command);
        inputs.labels = c.labels;
        inputs.clocks = c.clocks;
        work.textDue = true;
        EXPECT_FALSE(DrawMarks(inputs, work));
        EXPECT_TRUE(Ink(Bitmaps.sprite).empty());
        EXPECT_FALSE(work.textDue);
    }
}

TEST_F(Overlay, MarkDrawnOnlyWhenShownInFull) {
    struct Case {
        uint8_t markers, labels, clocks;
        bool drawnAfter;
    };
    const Case cases[] = {{1, 1, 1, true}, {1, 1, 0, false}, {1, 0, 1, false}, {0, 1, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.markers) << int(c.labels) << int(c.clocks));
        ClearLists();
        MakeGlobe(301);
        DefineDefaultFont();
        Run("mark 0 0 marker + label Hi");
        inputs.markers = c.markers;
        inputs.labels = c.labels;
        inputs.clocks = c.clocks;
        work.textDue = true;
        EXPECT_TRUE(DrawMarks(inputs, work));
        EXPECT_EQ(c.drawnAfter, LastMark()->drawn != 0);
        ClearSprite(Bitmaps.sprite);
        work.textDue = true;
        EXPECT_EQ(!c.drawnAfter, DrawMarks(inputs, work));
        EXPECT_EQ(c.drawnAfter, Ink(Bitmaps.sprite).empty());
    }
}

// The text the mark wrote must be exactly the text written by itself at
// (tx, ty): whatever the rasteriser makes of the glyphs, a placement one
// pixel off shows.
void ExpectTextAt(const SpriteSurface& sprite, TextFont* font, const char* text, int32_t tx, int32_t ty) {
    SpriteSurface reference;
    ASSERT_EQ(0, CreateSpriteSurface(sprite.size, &reference, nullptr));
    ClearSprite(reference);
    ASSERT_TRUE(DrawSpriteText(&reference, font, tx, ty, text, kFontColour));
    FlushDrawing();
    std::set<Pixel> expected = Ink(reference);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(expected, Ink(sprite, kFontColour));
    DeleteSpriteContext(&reference);
    DeleteSpriteBitmap(&reference);
}

TEST_F(Overlay, LabelPlacementAndClamping) {
    struct Case {
        const char* name;
        const char* command;
        // Expected left edge and baseline, from the mark's pixel (px, py),
        // the sprite size D and the text's measure.
        int32_t (*left)(int32_t px, int32_t D, const TextMeasure& m);
        int32_t (*baseline)(int32_t py, int32_t D, const TextMeasure& m);
    };
    const Case cases[] = {
        {"default offsets", "mark 0 0 marker off label Hello",
         [](int32_t px, int32_t, const TextMeasure&) { return px + 3; },
         [](int32_t py, int32_t, const TextMeasure&) { return py - 3; }},
        {"right aligned", "mark 0 0 marker off right label Hello",
         [](int32_t px, int32_t, const TextMeasure& m) { return px - 3 - m.width; },
         [](int32_t py, int32_t, const TextMeasure&) { return py - 3; }},
        {"centred", "mark 0 0 marker off x centre y centre label Hello",
         [](int32_t px, int32_t, const TextMeasure& m) { return px - m.width / 2; },
         [](int32_t py, int32_t, const TextMeasure& m) { return py + (m.height - m.descent) / 2; }},
        {"past the right edge", "mark 0 85 marker off label Edge label",
         [](int32_t, int32_t D, const TextMeasure& m) { return D - m.width - 1; },
         [](int32_t py, int32_t, const TextMeasure&) { return py - 3; }},
        {"past the left edge", "mark 0 0 marker off x -1000 label Hello",
         [](int32_t, int32_t, const TextMeasure&) { return 1; },
         [](int32_t py, int32_t, const TextMeasure&) { return py - 3; }},
        {"above the top", "mark 0 0 marker off y 1000 label Hello",
         [](int32_t px, int32_t, const TextMeasure&) { return px + 3; },
         [](int32_t, int32_t, const TextMeasure& m) { return m.ascent + 1; }},
        {"below the bottom", "mark 0 0 marker off y -1000 label Hello",
         [](int32_t px, int32_t, const TextMeasure&) { return px + 3; },
         [](int32_t, int32_t D, const TextMeasure& m) { return D - m.descent - 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLists();
        MakeGlobe(201);
        DefineDefaultFont();
        Run(c.command);
        MarkRecord* mark = LastMark();
        TextMeasure m;
        ASSERT_TRUE(MeasureText(mark->font->font, mark->text, &m));
        Pixel at;
        ASSERT_TRUE(SpritePixelOf(mark->lon, mark->lat, &at));
        work.textDue = true;
        EXPECT_TRUE(DrawMarks(inputs, work));
        FlushDrawing();
        ExpectTextAt(Bitmaps.sprite, mark->font->font, mark->text, c.left(at.first, 201, m),
                     c.baseline(at.second, 201, m));
    }
}

TEST_F(Overlay, ClockMarkWritesItsTime) {
    MakeGlobe(201);
    DefineDefaultFont();
    PinClock((kUnixOf1990 + 86400 * 100 + 84600) * 1000);  // 23:30 UTC
    Run("mark 0 0 marker off clock 3600");
    MarkRecord* mark = LastMark();
    work.textDue = true;
    EXPECT_TRUE(DrawMarks(inputs, work));
    FlushDrawing();
    ExpectTextAt(Bitmaps.sprite, mark->font->font, "00:30+ ", 100 + 3, 100 - 3);
}

TEST_F(Overlay, DiagnosticLines) {
    MakeGlobe(301);
    GlobeSettings.diag = 1;
    DefineDefaultFont();
    Run("gmove 0 0");
    Run("gline 10 10");
    Run("mark 0 0");
    inputs.gridLon30 = inputs.gridLat30 = inputs.gridPolar = 1;
    work.partLon = work.partLat = true;
    TakeConsoleOutput();
    DrawGrid(inputs, work);
    EXPECT_TRUE(std::regex_match(TakeConsoleOutput(),
                                 std::regex("Meridians drawn\nParallels drawn\nCircles drawn\nGrid draw time: [0-9]+ms\n")));
    DrawGraphics(inputs, work);
    EXPECT_TRUE(std::regex_match(TakeConsoleOutput(), std::regex("Graphics drawn\nGraphics draw time: [0-9]+ms\n")));
    DrawMarks(inputs, work);
    EXPECT_EQ("Marks drawn\n", TakeConsoleOutput());
}

TEST_F(Overlay, WorkFlagsLeftSetWhenInterrupted) {
    MakeGlobe(301);
    DefineDefaultFont();
    Run("gmove 0 0");
    Run("gline 10 10");
    Run("mark 0 0 label Hi");
    GlobeSettings.interruptDrawing = 1;
    inputs.gridLon30 = 1;
    work.partLon = work.graphicsDue = work.textDue = true;
    // The grid stops at once; graphics and marks finish their lists but
    // leave their flags for the next pass.
    EXPECT_FALSE(DrawGrid(inputs, work));
    EXPECT_TRUE(work.partLon);
    EXPECT_TRUE(DrawGraphics(inputs, work));
    EXPECT_TRUE(work.graphicsDue);
    EXPECT_TRUE(DrawMarks(inputs, work));
    EXPECT_TRUE(work.textDue);

    GlobeSettings.interruptDrawing = 0;
    DrawGrid(inputs, work);
    EXPECT_FALSE(work.partLon);
    DrawGraphics(inputs, work);
    EXPECT_FALSE(work.graphicsDue);
    DrawMarks(inputs, work);
    EXPECT_FALSE(work.textDue);
}

// Marks added between passes are drawn in the pass after, each once: a
// pass draws only what the list gained, also after the mark it stopped at
// was deleted, or after a parts switch left marks to be drawn again; the
// sprite ends as one pass over the whole list leaves it.
TEST_F(Overlay, MarksAddedBetweenPassesAreEachDrawnOnce) {
    const char* const steps[][3] = {
        {"mark 10 10 marker + label One", "mark 20 20 marker x label Two", nullptr},
        {"mark 30 -20 label Three", nullptr, nullptr},
        {"markdelete 30 -20", "mark -10 5 label Four", nullptr},
        {"labels off", "mark -20 -30 label Five", nullptr},
        {"labels on", "mark 5 -40 label Six", nullptr},
        {"markdelete all all", "mark 0 0 label Seven", "mark 40 0 label Eight"},
    };
    MakeGlobe(301);
    DefineDefaultFont();
    for (const auto& step : steps) {
        for (const char* command : step) {
            if (!command) break;
            SCOPED_TRACE(command);
            if (strcmp(command, "labels off") == 0 || strcmp(command, "labels on") == 0) {
                inputs.labels = command[8] == 'n';
                // Switching a part off starts a new sprite.
                if (!inputs.labels) {
                    ClearSprite(Bitmaps.sprite);
                    for (MarkRecord* m = GlobeSettings.markList.load(); m; m = m->next.load()) m->drawn = 0;
                    work.markCursor = nullptr;
                }
                continue;
            }
            Run(command);
            // A deletion clears the sprite and the marks' drawn flags (the
            // place the last pass stopped at may be the deleted mark).
            if (strncmp(command, "markdelete", 10) == 0) {
                ClearSprite(Bitmaps.sprite);
                for (MarkRecord* m = GlobeSettings.markList.load(); m; m = m->next.load()) m->drawn = 0;
            }
        }
        work.textDue = true;
        DrawMarks(inputs, work);
        const std::set<Pixel> passes = Ink(Bitmaps.sprite);
        std::vector<uint8_t> drawn(Bitmaps.sprite.bits,
                                   Bitmaps.sprite.bits + size_t(Bitmaps.sprite.stride) * Bitmaps.sprite.size);

        // The same list drawn whole on a clear sprite.
        ClearSprite(Bitmaps.sprite);
        for (MarkRecord* m = GlobeSettings.markList.load(); m; m = m->next.load()) m->drawn = 0;
        WorkFlags whole = WorkFlags();
        whole.textDue = true;
        DrawMarks(inputs, whole);
        EXPECT_EQ(Ink(Bitmaps.sprite), passes);
        EXPECT_TRUE(drawn == std::vector<uint8_t>(Bitmaps.sprite.bits, Bitmaps.sprite.bits + drawn.size()));
        work = whole;
    }
}

// A line drawn again for the same view replays the dots it plotted before;
// after a turn of the view, a change of size or a moved end it is worked
// out afresh.  Either way the sprite is the one fresh arithmetic draws.
TEST_F(Overlay, LinesDrawnAgainGiveTheSameSprite) {
    struct View {
        int32_t D, lon, lat;
    } views[] = {{301, 0, 0}, {301, 0, 0}, {301, 20000, 10000}, {401, 20000, 10000}, {401, 20000, 10000}};
    DefineDefaultFont();
    Run("gmove 0 0");
    Run("gline 10 40");
    Run("gline -30 100");
    Run("gline 60 -170");
    Run("gmove 5 5");
    Run("gline 5 6");
    Run("gline -10 20 track");
    auto sprite = [] {
        return std::vector<uint8_t>(Bitmaps.sprite.bits,
                                    Bitmaps.sprite.bits + size_t(Bitmaps.sprite.stride) * Bitmaps.sprite.size);
    };
    auto resetLines = [](bool forget) {
        for (auto* list : {&GlobeSettings.drawList, &GlobeSettings.trackList}) {
            for (GraphicsPoint* p = list->load(); p; p = p->next.load()) {
                p->drawn = 0;
                if (forget) p->dotsKept = false;
            }
        }
    };
    int step = 0;
    for (const View& v : views) {
        SCOPED_TRACE(step);
        MakeGlobe(v.D, v.lon, v.lat);
        resetLines(false);
        if (++step == 5) GlobeSettings.drawList.load()->next.load()->lon += 1000;  // an end moved
        work.graphicsDue = true;
        const bool drew = DrawGraphics(inputs, work);
        const std::vector<uint8_t> kept = sprite();

        ClearSprite(Bitmaps.sprite);
        resetLines(true);
        work.graphicsDue = true;
        EXPECT_EQ(drew, DrawGraphics(inputs, work));
        EXPECT_TRUE(kept == sprite());
    }
}

TEST_F(Overlay, SmallGlobeDrawsNothing) {
    for (int32_t D : {63, 64}) {
        SCOPED_TRACE(D);
        ClearLists();
        MakeGlobe(D);
        DefineDefaultFont();
        Run("gmove 0 0");
        Run("gline 10 10");
        Run("gline 20 -10 track");
        Run("mark 0 0 label Hi");
        inputs.gridLon10 = inputs.gridLat10 = inputs.gridPolar = inputs.gridTropic = 1;
        work = WorkFlags();
        work.partLon = work.partLat = work.graphicsDue = work.textDue = true;
        EXPECT_FALSE(DrawGrid(inputs, work));
        EXPECT_FALSE(DrawGraphics(inputs, work));
        EXPECT_FALSE(DrawMarks(inputs, work));
        EXPECT_TRUE(Ink(Bitmaps.sprite).empty());
        EXPECT_TRUE(work.partLon && work.partLat && work.graphicsDue && work.textDue);
    }
}

// --------------------------------------------------------- clock texts

TEST(ClockText, FixedTimes) {
    const int32_t day = 86400 * 12345;  // some midnight, UTC
    struct Case {
        int32_t now, offset, userOffset;
        bool civil, dayMark, labels;
        const char* label;
        const char* text;
    };
    const Case cases[] = {
        {day + 84600, 3600, 0, false, true, true, "", "00:30+ "},
        {day + 84600, 3600, 0, false, false, true, "", "00:30 "},
        {day + 84600, 3600, 0, true, true, true, "", "12:30am+ "},
        {day + 3600, 0, -7200, false, true, true, "", "23:00\x96 "},
        {day + 3600, 0, -7200, false, false, true, "", "23:00 "},
        {day + 3600, 0, -7200, true, true, true, "", "11:00pm\x96 "},
        {day + 3600, 0, -86400 * 3 - 7200, false, true, true, "", "23:00\x96 "},  // whole days drop out
        {day + 43200, 0, 0, true, true, true, "", "12:00pm "},
        {day + 47100, 0, 0, true, true, true, "", "1:05pm "},
        {day + 300, 0, 0, true, true, true, "", "12:05am "},
        {day + 32700, 0, 0, false, true, true, "Tokyo", "09:05 Tokyo"},
        {day + 32700, 0, 0, false, true, false, "Tokyo", "09:05 "},
        {day + 32759, 0, 0, false, true, true, "", "09:05 "},  // seconds are cut, not rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, FormatClockText(c.now, c.offset, c.userOffset, c.civil, c.dayMark, c.labels, c.label));
    }
}

uint64_t FileTimeOfUnix(int64_t unixSeconds) {
    return static_cast<uint64_t>(unixSeconds + 11644473600LL) * 10000000u;
}

TEST(ClockText, ZoneClockFollowsDaylightTime) {
    ZoneRecord london;
    ASSERT_TRUE(TziFromPosixTz("GMT0BST,M3.5.0/1,M10.5.0", &london.tzi));
    struct Case {
        int64_t unixSeconds;
        int32_t offset;
        const char* text;
    };
    const Case cases[] = {
        {1719835200, 3600, "13:00 London"},  // 2024-07-01 12:00 UTC: summer time
        {1705320000, 0, "12:00 London"},     // 2024-01-15 12:00 UTC
        {1711846799, 0, "00:59 London"},     // 2024-03-31 00:59:59 UTC, just before the change
        {1711846800, 3600, "02:00 London"},  // 01:00 UTC: the clocks go forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint64_t fileTime = FileTimeOfUnix(c.unixSeconds);
        int32_t offset = ZoneClockOffset(london.tzi, fileTime);
        EXPECT_EQ(c.offset, offset);
        EXPECT_EQ(c.text, FormatClockText(static_cast<int32_t>(c.unixSeconds - kUnixOf1990), offset, 0, false,
                                          true, true, "London"));
    }
}

}  // namespace
