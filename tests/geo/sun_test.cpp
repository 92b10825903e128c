#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/clock.h"
#include "core/settings.h"
#include "geo/sun.h"

std::string TakeConsoleOutput();

namespace {

const int64_t kUnix1990 = 631152000;  // 1990-01-01 00:00 UTC in Unix seconds
const uint64_t kFileTimeUnixEpoch = 116444736000000000ULL;

uint64_t FileTimeOf(int64_t unixSeconds) {
    return static_cast<uint64_t>(unixSeconds) * 10000000u + kFileTimeUnixEpoch;
}

TEST(SunTablesTest, TellingRows) {
    struct Row {
        int day;
        int16_t equationOfTime;
        int16_t declination;
    };
    const Row rows[] = {
        {0, -197, -23050},  {31, -811, -17233}, {41, -855, -14183},  {78, -461, -350},
        {79, -444, 50},     {105, 3, 9950},     {120, 171, 14933},   {164, -3, 23233},
        {172, -107, 23443}, {212, -381, 18133}, {265, 442, 117},     {266, 463, -283},
        {306, 985, -14917}, {354, 135, -23433}, {365, -190, -23067}, {366, -219, -22983},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(EquationOfTimeTable[r.day], r.equationOfTime) << "day " << r.day;
        EXPECT_EQ(DeclinationTable[r.day], r.declination) << "day " << r.day;
    }
    EXPECT_EQ(DeclinationTable[1], -22967);  // -22 deg 58'
}

// Catches a generator that skipped a day or mixed up a unit: the extremes sit
// on the days they should, and no day jumps further than the sun can move.
TEST(SunTablesTest, ExtremesAndSmoothness) {
    for (int d = 0; d < 367; ++d) {
        EXPECT_LE(DeclinationTable[d], DeclinationTable[172]) << d;
        EXPECT_GE(DeclinationTable[d], DeclinationTable[354]) << d;
        EXPECT_GE(EquationOfTimeTable[d], EquationOfTimeTable[41] - 1) << d;
        EXPECT_LE(EquationOfTimeTable[d], EquationOfTimeTable[306]) << d;
        // Whole arcminutes: every value is n * 1000 / 60, rounded.
        if (d != 172) {
            const long arcminutes = std::lround(DeclinationTable[d] * 60 / 1000.0);
            EXPECT_EQ(DeclinationTable[d], std::lround(arcminutes * 1000 / 60.0)) << d;
        }
        if (d > 0) {
            EXPECT_LE(std::abs(DeclinationTable[d] - DeclinationTable[d - 1]), 420) << d;
            EXPECT_LE(std::abs(EquationOfTimeTable[d] - EquationOfTimeTable[d - 1]), 31) << d;
        }
    }
}

TEST(SunTest, SecondsSince1990) {
    struct Case {
        uint64_t filetime;
        int32_t seconds;
    };
    const Case cases[] = {
        {FileTimeOf(kUnix1990), 0},
        {FileTimeOf(kUnix1990 + 86400), 86400},
        {FileTimeOf(kUnix1990) + 9999999, 0},  // ticks are cut, not rounded
        {FileTimeOf(kUnix1990) - 1, -1},
        {FileTimeOf(1704067200), 1072915200},  // 2024-01-01
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SecondsSince1990(c.filetime), c.seconds) << c.filetime;
    }
}

class SunPositionTest : public ::testing::Test {
protected:
    void SetUp() override { TakeConsoleOutput(); }
    void TearDown() override {
        GlobeSettings.diag = savedDiag_;
        PinClock(0);
    }
    uint8_t savedDiag_ = GlobeSettings.diag;
};

// Days 41 and 42 share the minimum of the equation of time (-855 s), so
// the sun keeps exact clock time all through day 41: a = u - 855 - 43200.
const int32_t kDay41 = 41 * 86400;

TEST_F(SunPositionTest, SubSolarPoint) {
    struct Case {
        int32_t t;
        int32_t declination;
        int32_t subSolarLon;
    };
    const Case cases[] = {
        {0, -23050, -179179},                  // a = 43003
        {43200, -23009, 879},                  // halfway: e = -211, a = -211
        {kDay41 + 44055, -14014, 0},           // apparent noon
        {kDay41 + 44055 + 3600, -14000, -15000},  // an hour later
        {kDay41 + 855, -14180, -180000},       // a = 43200
        {kDay41 + 856, -14180, 179995},        // a = -43199
        {172 * 86400, 23443, -179554},         // the solstice, a = 43093
    };
    ASSERT_EQ(EquationOfTimeTable[41], EquationOfTimeTable[42]);
    ASSERT_EQ(DeclinationTable[42], -13850);
    for (const Case& c : cases) {
        int32_t declination = 0, subSolarLon = 0;
        SunPositionAt(c.t, &declination, &subSolarLon);
        EXPECT_EQ(subSolarLon, c.subSolarLon) << "t " << c.t;
        EXPECT_EQ(declination, c.declination) << "t " << c.t;
    }
}

TEST_F(SunPositionTest, YearsFoldOntoTheTable) {
    const int32_t moments[] = {0, 12345678, 31556924};
    for (int32_t t : moments) {
        int32_t dec1, lon1, dec2, lon2;
        SunPositionAt(t, &dec1, &lon1);
        // Whole tropical years later the sun's latitude repeats exactly.
        SunPositionAt(t + 20 * TROPICAL_YEAR_SECONDS, &dec2, &lon2);
        EXPECT_EQ(dec2, dec1) << t;
    }
    // Before 1990 the fold still lands inside the table.
    int32_t decBefore, lonBefore, decAfter, lonAfter;
    SunPositionAt(-1, &decBefore, &lonBefore);
    SunPositionAt(TROPICAL_YEAR_SECONDS - 1, &decAfter, &lonAfter);
    EXPECT_EQ(decBefore, decAfter);
    EXPECT_GE(lonBefore, -180000);
    EXPECT_LE(lonBefore, 180000);
}

TEST_F(SunPositionTest, DiagWritesSecondsSinceNoon) {
    GlobeSettings.diag = 1;
    int32_t declination, subSolarLon;
    SunPositionAt(0, &declination, &subSolarLon);
    EXPECT_EQ(TakeConsoleOutput(), "Seconds since apparent solar noon: 43003\n");
    GlobeSettings.diag = 0;
    SunPositionAt(0, &declination, &subSolarLon);
    EXPECT_EQ(TakeConsoleOutput(), "");
}

TEST_F(SunPositionTest, OffsetCountsBackFromNow) {
    PinClock((kUnix1990 + 43200) * 1000);
    int32_t declination, subSolarLon;
    SunPosition(43200, &declination, &subSolarLon);
    EXPECT_EQ(declination, -23050);
    EXPECT_EQ(subSolarLon, -179179);
    SunPosition(0, &declination, &subSolarLon);
    EXPECT_EQ(declination, -23009);
}

TEST_F(SunPositionTest, SpinOffsetForAViewLongitude) {
    struct Case {
        int64_t now;  // program seconds
        int32_t viewLon;
        int32_t sunOffset;
    };
    const Case cases[] = {
        {kDay41 + 44055, 90000, 21600},    // a view 90 degrees east of the sun
        {kDay41 + 44055, -90000, -21600},
        {kDay41 + 44055, 180000, 43200},
        {kDay41 + 44055, -180000, -43200},
        {0, 179000, -438},                 // (179000 + 179179) * 6 / 25 wraps
        {0, -179179, 0},
    };
    for (const Case& c : cases) {
        PinClock((kUnix1990 + c.now) * 1000);
        const int32_t offset = SunOffsetForViewLon(c.viewLon);
        EXPECT_EQ(offset, c.sunOffset) << "view " << c.viewLon;
        // Spinning with that offset puts the view centre back within a
        // second of time (4 millidegrees per second, plus truncation).
        int32_t declination, subSolarLon;
        SunPosition(offset, &declination, &subSolarLon);
        int32_t miss = subSolarLon - c.viewLon;
        if (miss > 180000) miss -= 360000;
        if (miss < -180000) miss += 360000;
        EXPECT_LE(std::abs(miss), 10) << "view " << c.viewLon;
    }
}

}  // namespace
