#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "geo/projection.h"
#include "geo/trig.h"

std::string TakeConsoleOutput();

namespace {

const double kPi = 3.14159265358979323846;

// Sets a globe of the given diameter, centred in a client area of the given
// size and looking at (viewLon, viewLat); puts everything back afterwards.
class ProjectionTest : public ::testing::Test {
protected:
    void SetUp() override { TakeConsoleOutput(); }
    void TearDown() override {
        GlobeSettings.diameter = saved_.diameter;
        GlobeSettings.clientWidth = saved_.clientWidth;
        GlobeSettings.clientHeight = saved_.clientHeight;
        GlobeSettings.viewLat = saved_.viewLat;
        GlobeSettings.viewLon = saved_.viewLon;
        ViewGeometry = savedView_;
    }

    static void Globe(int32_t diameter, int32_t width, int32_t height, int32_t viewLon,
                      int32_t viewLat) {
        GlobeSettings.diameter = diameter;
        GlobeSettings.clientWidth = width;
        GlobeSettings.clientHeight = height;
        GlobeSettings.viewLon = viewLon;
        GlobeSettings.viewLat = viewLat;
        ViewGeometry.radius32 = diameter > 0 ? 32 * ((diameter - 1) / 2) : 0;
        ViewGeometry.centreLon = viewLon;
        ViewGeometry.centreLat = viewLat;
    }

    // The client pixel that shows globe point (x, y), y upward.
    static void ClientPixel(int32_t x, int32_t y, int32_t* px, int32_t* py) {
        const int32_t d = GlobeSettings.diameter;
        const int32_t r = (d - 1) / 2;
        *px = x + r + (GlobeSettings.clientWidth - d) / 2;
        *py = GlobeSettings.clientHeight - 1 - (y + r + (GlobeSettings.clientHeight - d) / 2);
    }

    struct {
        int32_t diameter = GlobeSettings.diameter;
        int32_t clientWidth = GlobeSettings.clientWidth;
        int32_t clientHeight = GlobeSettings.clientHeight;
        int32_t viewLat = GlobeSettings.viewLat;
        int32_t viewLon = GlobeSettings.viewLon;
    } saved_;
    ViewGeometryRecord savedView_ = ViewGeometry;
};

// Angle in degrees between two positions given in millidegrees.
double DegreesApart(int32_t lon1, int32_t lat1, int32_t lon2, int32_t lat2) {
    const double k = kPi / 180000.0;
    const double c = std::sin(lat1 * k) * std::sin(lat2 * k) +
                     std::cos(lat1 * k) * std::cos(lat2 * k) * std::cos((lon1 - lon2) * k);
    return std::acos(std::fmax(-1.0, std::fmin(1.0, c))) * 180.0 / kPi;
}

struct ForwardCase {
    int32_t centreLon, centreLat, radius32;
    int32_t lon, lat;
    bool raw;
    int32_t x, y, z;
    int hidden;
};

TEST_F(ProjectionTest, ForwardProjection) {
    const ForwardCase cases[] = {
        // The view centre and its antipode.
        {0, 0, 32 * 100, 0, 0, false, 0, 0, 100, 0},
        {0, 0, 32 * 100, 180000, 0, false, 0, 0, -100, 1},
        {20000, 45000, 32 * 511, 20000, 45000, false, 0, 0, 511, 0},
        {20000, 45000, 32 * 511, -160000, -45000, false, 0, 0, -511, 1},
        // Raw keeps the table's rounding: 866 and 500 are not quite a unit.
        {-75000, -30000, 32 * 300, -75000, -30000, true, 0, 0, 9599, 0},
        // East limb, north pole and a point at 30 degrees north.
        {0, 0, 32 * 100, 90000, 0, false, 100, 0, 0, 0},
        {0, 0, 32 * 100, 0, 90000, false, 0, 100, 0, 0},
        {0, 0, 32 * 100, 0, 30000, true, 0, 1600, 2771, 0},
        // Seen from above the north pole, the equator below the centre is
        // at the bottom edge.
        {0, 90000, 32 * 100, 0, 0, false, 0, -100, 0, 0},
        {0, 90000, 32 * 100, 90000, 0, false, 100, 0, 0, 0},
        // Rounding to pixels, half away from zero.
        {0, 0, 16, 0, 90000, false, 0, 1, 0, 0},
        {0, 0, 16, 0, -90000, false, 0, -1, 0, 0},
        {0, 0, 15, 0, 90000, false, 0, 0, 0, 0},
        {0, 0, 16, 90000, 0, false, 1, 0, 0, 0},
        {0, 0, 16, -90000, 0, false, -1, 0, 0, 0},
        {0, 0, 16, 180000, 0, false, 0, 0, -1, 1},
    };
    for (const ForwardCase& c : cases) {
        ViewGeometry.radius32 = c.radius32;
        ViewGeometry.centreLon = c.centreLon;
        ViewGeometry.centreLat = c.centreLat;
        int32_t x = -1, y = -1, z = -1;
        const int hidden = LL2PEL(c.lon, c.lat, c.raw, &x, &y, &z);
        EXPECT_EQ(hidden, c.hidden) << c.lon << "," << c.lat;
        EXPECT_EQ(x, c.x) << c.lon << "," << c.lat;
        EXPECT_EQ(y, c.y) << c.lon << "," << c.lat;
        EXPECT_EQ(z, c.z) << c.lon << "," << c.lat;
    }
}

TEST_F(ProjectionTest, PixelsOffTheGlobe) {
    struct Case {
        int32_t diameter, px, py;
        int expected;
    };
    // A 101-pixel globe in a 301 x 201 client: its square is columns
    // 100..200 and rows 50..150.
    const Case cases[] = {
        {0, 150, 100, -2},  {0, 0, 0, -2},       // no globe yet
        {101, 99, 100, -1}, {101, 201, 100, -1},  // left and right of the square
        {101, 150, 49, -1}, {101, 150, 151, -1},  // above and below it
        {101, 100, 50, -2}, {101, 200, 150, -2},  // corners outside the disc
        {101, 100, 100, 0}, {101, 200, 100, 0},   // the rim counts as inside
        {101, 199, 90, 0},                        // 49^2 + 10^2 > R^2 but <= R(R+1)
        {101, 150, 50, 0},  {101, 150, 150, 0},
    };
    for (const Case& c : cases) {
        Globe(c.diameter, 301, 201, 0, 0);
        int32_t lon = 0, lat = 0;
        EXPECT_EQ(PEL2LL(c.px, c.py, &lon, &lat), c.expected)
            << "D " << c.diameter << " pixel " << c.px << "," << c.py;
    }
}

TEST_F(ProjectionTest, CentrePixelIsTheViewCentre) {
    // Near the pole the sine table is coarse (1000 * sin 89 degrees rounds
    // to 1000), so the latitude there is only good to about half a degree.
    const int32_t views[][3] = {
        {0, 0, 100}, {-73000, 40700, 100}, {151200, -33900, 100}, {180000, 89000, 600}};
    for (const auto& v : views) {
        Globe(1023, 1100, 1024, v[0], v[1]);
        int32_t px = 0, py = 0;
        ClientPixel(0, 0, &px, &py);
        ASSERT_EQ(px, 549);
        ASSERT_EQ(py, 512);  // rows count down; the odd row is left at the top
        int32_t lon = 0, lat = 0;
        ASSERT_EQ(PEL2LL(px, py, &lon, &lat), 0);
        EXPECT_EQ(lon, v[0]);
        EXPECT_NEAR(lat, v[1], v[2]) << "view " << v[0] << "," << v[1];
    }
}

TEST_F(ProjectionTest, LongitudeWrapsAcrossTheDateLine) {
    Globe(1023, 1023, 1023, 179000, 0);
    int32_t px = 0, py = 0;
    ClientPixel(45, 0, &px, &py);  // about 5 degrees east of the centre
    int32_t lon = 0, lat = 0;
    ASSERT_EQ(PEL2LL(px, py, &lon, &lat), 0);
    EXPECT_LT(lon, -175000);
    EXPECT_GT(lon, -177000);
    EXPECT_NEAR(lat, 0, 100);

    ClientPixel(-45, 0, &px, &py);
    ASSERT_EQ(PEL2LL(px, py, &lon, &lat), 0);
    EXPECT_GT(lon, 173000);
    EXPECT_LT(lon, 175000);
}

// Forward to a whole pixel and back lands within a degree, for views from
// the equator to the pole, on a large and a small globe.
TEST_F(ProjectionTest, RoundTripOverVisiblePoints) {
    struct View {
        int32_t diameter, viewLon, viewLat;
        double reach;  // degrees from the centre that are tested
    };
    const View views[] = {
        {1023, 0, 0, 75},          {1023, 179000, 0, 75},   {1023, -100000, 52000, 75},
        {1023, 30000, -89000, 75}, {1023, 60000, 90000, 75}, {301, -45000, -20000, 60},
    };
    for (const View& v : views) {
        Globe(v.diameter, v.diameter + 40, v.diameter + 20, v.viewLon, v.viewLat);
        int checked = 0;
        for (int32_t lat = -88000; lat <= 88000; lat += 4000) {
            for (int32_t lon = -180000; lon < 180000; lon += 5000) {
                if (DegreesApart(lon, lat, v.viewLon, v.viewLat) > v.reach) continue;
                int32_t x, y, z;
                ASSERT_EQ(LL2PEL(lon, lat, false, &x, &y, &z), 0);
                int32_t px, py;
                ClientPixel(x, y, &px, &py);
                int32_t backLon = 0, backLat = 0;
                ASSERT_EQ(PEL2LL(px, py, &backLon, &backLat), 0) << lon << "," << lat;
                EXPECT_LE(DegreesApart(lon, lat, backLon, backLat), 1.0)
                    << "view " << v.viewLon << "," << v.viewLat << " point " << lon << ","
                    << lat << " came back as " << backLon << "," << backLat;
                ++checked;
            }
        }
        EXPECT_GT(checked, 100);
    }
}

TEST_F(ProjectionTest, ArcCosineOfARatio) {
    EXPECT_EQ(LACOSR(0, 16352), 90000);
    EXPECT_EQ(LACOSR(5000, 10000), 60000);
    LacosWarned = false;
    EXPECT_EQ(LACOSR(16352, 16352), 0);
    EXPECT_FALSE(LacosWarned) << "a == b must not reach past the table";
    // Between table steps the result follows the true curve closely.
    for (int32_t a = 0; a <= 11600; a += 97) {
        const double truth = std::acos(a / 16352.0) * 180000.0 / kPi;
        EXPECT_NEAR(LACOSR(a, 16352), truth, 4.0) << a;
    }
}

TEST_F(ProjectionTest, Distances) {
    struct Case {
        int32_t lat1, lon1, lat2, lon2;
        int32_t km, miles;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {51500, -1500, 51500, -1500, 0, 0},
        {0, 0, 0, 180000, 20000, 12430},
        {90000, 0, -90000, 0, 20000, 12430},
    };
    Globe(1023, 1023, 1023, 0, 0);
    for (const Case& c : cases) {
        int32_t km = -1, miles = -1;
        GlobeDistance(c.lat1, c.lon1, c.lat2, c.lon2, &km, &miles);
        EXPECT_EQ(km, c.km) << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
        EXPECT_EQ(miles, c.miles);
    }
}

TEST_F(ProjectionTest, DistancesFollowTheGreatCircle) {
    const int32_t pairs[][4] = {
        {51500, -100, 48900, 2300},      // about 340 km
        {40700, -74000, 34000, -118200},  // about 3940 km
        {-33900, 151200, 35700, 139700},  // about 7800 km
        {10000, 10000, -12000, -165000},  // nearly antipodal
        {1000, 0, 1900, 0},               // 100 km
        {0, 0, 0, 90000},                 // a quarter
    };
    Globe(1023, 1023, 1023, 20000, 30000);
    for (const auto& p : pairs) {
        int32_t km = 0, miles = 0;
        GlobeDistance(p[0], p[1], p[2], p[3], &km, &miles);
        const double degrees = DegreesApart(p[1], p[0], p[3], p[2]);
        // The positions themselves are cut to a tenth of a degree (11 km).
        EXPECT_NEAR(km, degrees * 40000.0 / 360.0, 25.0) << p[0] << "," << p[1];
        EXPECT_NEAR(miles, degrees * 24860.0 / 360.0, 16.0) << p[0] << "," << p[1];
    }
}

TEST_F(ProjectionTest, HiddenPointsAreReportedButMeasured) {
    Globe(1023, 1023, 1023, 0, 0);
    int32_t km = 0, miles = 0;
    GlobeDistance(0, 0, 0, 180000, &km, &miles);
    EXPECT_EQ(TakeConsoleOutput(), "*** Bad RC from LL2PEL\n");
    GlobeDistance(0, 120000, 0, -120000, &km, &miles);
    EXPECT_EQ(TakeConsoleOutput(), "*** Bad RC from LL2PEL\n*** Bad RC from LL2PEL\n");
    EXPECT_NEAR(km, 13333, 25);
}

TEST_F(ProjectionTest, DistanceBeforeAnyGlobeIsZero) {
    Globe(0, 800, 600, 0, 0);
    int32_t km = -1, miles = -1;
    GlobeDistance(0, 0, 0, 90000, &km, &miles);
    EXPECT_EQ(km, 0);
    EXPECT_EQ(miles, 0);
    EXPECT_EQ(TakeConsoleOutput(), "");
}

TEST(FormatLatLonTest, DegreesMinutesAndHemisphere) {
    struct Case {
        int32_t lon, lat;
        const char* lonText;
        const char* latText;
    };
    const Case cases[] = {
        {-1500, 51500, "1\xB0 30' W", "51\xB0 30' N"},
        {0, 0, "0\xB0 00' E", "0\xB0 00' N"},
        {999, -999, "0\xB0 59' E", "0\xB0 59' S"},
        {-180000, -90000, "180\xB0 00' W", "90\xB0 00' S"},
        {179999, 89999, "179\xB0 59' E", "89\xB0 59' N"},
        {-2147483647 - 1, 2147483647, "2147483\xB0 38' W", "2147483\xB0 38' N"},
    };
    for (const Case& c : cases) {
        char lonText[16];
        char latText[16];
        std::memset(lonText, 'x', sizeof lonText);
        std::memset(latText, 'x', sizeof latText);
        FormatLatLon(c.lon, c.lat, lonText, latText);
        EXPECT_STREQ(lonText, c.lonText);
        EXPECT_STREQ(latText, c.latText);
    }
}

}  // namespace
