/*
 * Checks the fixed-point trigonometry: sine and cosine scaled by 1000 for angles in millidegrees,
 * the arc cosine back to millidegrees, and an integer square root. Hand-picked cases pin down
 * quadrants and edge values, while sweeps compare results with the C++ math library. The arc
 * cosine's warning flag and the square root's start value are globals that outlive a call, so
 * tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/settings.h"
#include "geo/trig.h"

std::string TakeConsoleOutput();

namespace {

const double kPi = 3.14159265358979323846;

struct AngleCase {
    int32_t angle;
    int32_t expected;
};

TEST(TrigTest, CosineFoldsEveryQuadrant) {
    const AngleCase cases[] = {
        {0, 1000},     {90000, 0},      {180000, -1000}, {-45000, 707},
        {360000, 1000}, {99, 1000},     {-360000, 1000}, {270000, 0},
        {120000, -500}, {-240000, -500}, {300000, 500},   {-99, 1000},
    };
    for (const AngleCase& c : cases) {
        EXPECT_EQ(LCOS(c.angle), c.expected) << "LCOS(" << c.angle << ")";
    }
}

TEST(TrigTest, SineFoldsEveryQuadrant) {
    const AngleCase cases[] = {
        {0, 0},         {30000, 500},   {-90000, -1000}, {270000, -1000},
        {360000, 0},    {-360000, 0},   {-150, -2},      {150000, 500},
        {210000, -500}, {-30000, -500}, {330000, -500},  {90000, 1000},
    };
    for (const AngleCase& c : cases) {
        EXPECT_EQ(LSIN(c.angle), c.expected) << "LSIN(" << c.angle << ")";
    }
}

// Every angle of the allowed range, cut toward zero to a tenth of a degree,
// must give the rounded true value: a wrong fold shows up as a sign or a
// mirrored index somewhere in the sweep.
TEST(TrigTest, SineAndCosineMatchTheTruncatedAngleEverywhere) {
    // A step of 37 is below the 100 millidegrees of one table step, so no tenth of a degree is
    // skipped, and the remainders that get cut off vary.
    for (int32_t angle = -360000; angle <= 360000; angle += 37) {
        // The integer division does the cut toward zero: -150 becomes -1, that is -0.1 degrees,
        // whose sine is -1.75 thousandths and rounds to -2.
        const double radians = (angle / 100) / 10.0 * kPi / 180.0;
        EXPECT_EQ(LSIN(angle), static_cast<int32_t>(std::lround(1000 * std::sin(radians))))
            << "LSIN(" << angle << ")";
        EXPECT_EQ(LCOS(angle), static_cast<int32_t>(std::lround(1000 * std::cos(radians))))
            << "LCOS(" << angle << ")";
    }
}

TEST(TrigTest, TablesHoldTheRoundedRule) {
    EXPECT_EQ(SINTAB[1], 2);
    EXPECT_EQ(SINTAB[450], 707);
    EXPECT_EQ(SINTAB[899], 1000);
    // Entries are in half millidegrees, hence the factor 500 below: acos(0.001) is 89.943 degrees,
    // stored as 44971. A negative argument mirrors it, so LACOS(-1) is 180000 - 2 * 44971 = 90058.
    EXPECT_EQ(ACOSTAB[1], 44971);
    EXPECT_EQ(ACOSTAB[707], 22504);
    EXPECT_EQ(ACOSTAB[999], 1281);
    for (int i = 0; i <= 900; ++i) {
        ASSERT_EQ(SINTAB[i], std::lround(1000 * std::sin(i / 10.0 * kPi / 180.0))) << i;
    }
    for (int i = 0; i <= 1000; ++i) {
        ASSERT_EQ(ACOSTAB[i], std::lround(500 * std::acos(i / 1000.0) * 180.0 / kPi)) << i;
    }
}

TEST(TrigTest, ArcCosineCoversBothHalves) {
    const AngleCase cases[] = {
        {1000, 0}, {0, 90000}, {500, 60000}, {-500, 120000}, {-1000, 180000}, {-1, 90058},
    };
    for (const AngleCase& c : cases) {
        EXPECT_EQ(LACOS(c.angle), c.expected) << "LACOS(" << c.angle << ")";
    }
    for (int32_t v = -1000; v <= 1000; ++v) {
        const double truth = std::acos(v / 1000.0) * 180000.0 / kPi;
        // An entry is rounded to within half a unit, and doubling it makes that up to one
        // millidegree.
        ASSERT_NEAR(LACOS(v), truth, 1.0) << "LACOS(" << v << ")";
    }
}

// Must be constructed before a test changes diag, because it saves the value at that moment; the
// destructor restores it however the test ends.
struct DiagGuard {
    uint8_t saved = GlobeSettings.diag;
    ~DiagGuard() { GlobeSettings.diag = saved; }
};

TEST(TrigTest, OutOfRangeArcCosineWarnsOnceWithDiag) {
    DiagGuard guard;
    GlobeSettings.diag = 1;
    LacosWarned = false;
    TakeConsoleOutput();

    EXPECT_EQ(LACOS(1001), 0);
    EXPECT_EQ(LACOS(-1001), 180000);
    EXPECT_EQ(LACOS(2000000), 0);
    EXPECT_EQ(TakeConsoleOutput(), "Bad value to LACOS: 1001\n");
    EXPECT_TRUE(LacosWarned);
}

TEST(TrigTest, OutOfRangeArcCosineWithoutDiagUsesUpTheWarning) {
    DiagGuard guard;
    GlobeSettings.diag = 0;
    LacosWarned = false;
    TakeConsoleOutput();

    // This call prints nothing but still spends the single warning, so the bad value after diag is
    // switched on stays silent too.
    EXPECT_EQ(LACOS(-5000), 180000);
    GlobeSettings.diag = 1;
    EXPECT_EQ(LACOS(5000), 0);
    EXPECT_EQ(TakeConsoleOutput(), "");
}

struct RootCase {
    int32_t start;  // start value before the call
    int32_t n;
    int32_t expected;
};

TEST(TrigTest, SquareRootFromGivenStartValues) {
    // The start value can decide the result between two perfect squares: 99 gives 9 from 10, but
    // 10 from 9.
    const RootCase cases[] = {
        {300, -5, 0},      {300, 0, 0},      {300, 3, 1},     {300, 4, 2},
        {300, 8, 2},       {300, 9, 3},      {300, 1024, 32}, {300, 2147483647, 46340},
        {300, 15, 4},      {10, 99, 9},      {9, 99, 10},     {1, 2147483647, 46340},
        {46340, 10, 3},    {2, 268435456, 16384},
    };
    for (const RootCase& c : cases) {
        LsqrtStartValue = c.start;
        EXPECT_EQ(LSQRT(c.n), c.expected) << "LSQRT(" << c.n << ") from " << c.start;
    }
}

TEST(TrigTest, SquareRootStoresOnlyIteratedResults) {
    LsqrtStartValue = 300;
    LSQRT(8);
    EXPECT_EQ(LsqrtStartValue, 300);
    LSQRT(1024);
    EXPECT_EQ(LsqrtStartValue, 32);
}

// Whatever the start value the previous call left, the root is the floor or
// one more, and exact for perfect squares.
TEST(TrigTest, SquareRootStaysWithinOneOfTheFloor) {
    LsqrtStartValue = 300;
    // The 64-bit counter lets n grow past the 32-bit limit and end the loop instead of
    // overflowing.
    for (int64_t n = 9; n <= 2147483647; n = n * 21 / 20 + 7) {
        const int32_t r = LSQRT(static_cast<int32_t>(n));
        const int64_t floorRoot = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
        ASSERT_GE(r, floorRoot) << n;
        ASSERT_LE(r, floorRoot + 1) << n;
        const int64_t square = floorRoot * floorRoot;
        if (square <= 2147483647) {
            ASSERT_EQ(LSQRT(static_cast<int32_t>(square)), floorRoot) << square;
        }
    }
}

}  // namespace
