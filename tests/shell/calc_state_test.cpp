/*
 * Checks how SelectPoint places clicks in the calculator's pair of points. Each test builds a
 * CalcState, clicks one or more times and looks at both the changed state and the returned
 * CalcSelection. The state carries over from click to click, so the order of the calls decides
 * which slot is filled, replaced or moved.
 */
#include <gtest/gtest.h>

#include "shell/calc_state.h"

namespace {
// Clicks at latitudes 1000, 2000, 3000 ... (longitude 0) from a state.
struct Case {
    const char* what;
    bool fixed1, fixed2;
    // Points already set before the first click; a fixed point counts as one of them.
    int32_t startCount;
    int32_t clicks;
    int32_t point1, point2;  // latitudes afterwards
    int32_t count;
    int32_t lastSlot;
};

// With nothing fixed, 1000 goes to slot 0 and 2000 to slot 1; the click at 3000 then moves 2000
// down to slot 0 and takes slot 1. With a point fixed, each click lands in the other slot and the
// count stays at 2.
TEST(CalculatorPoints, ThePairFollowsTheClicksAroundAFixedPoint) {
    const Case cases[] = {
        {"one click", false, false, 0, 1, 1000, -5000, 1, 0},
        {"two clicks", false, false, 0, 2, 1000, 2000, 2, 1},
        {"three clicks: the last two", false, false, 0, 3, 2000, 3000, 2, 1},
        {"four clicks", false, false, 0, 4, 3000, 4000, 2, 1},
        {"point 1 fixed: clicks replace point 2", true, false, 1, 3, -5000, 3000, 2, 1},
        {"point 2 fixed: clicks replace point 1", false, true, 2, 3, 3000, -5000, 2, 0},
    };
    for (const Case& c : cases) {
        CalcState s{};
        s.pointFixed[0] = c.fixed1;
        s.pointFixed[1] = c.fixed2;
        s.pointCount = c.startCount;
        // No click has this latitude, so a slot still holding it was not written.
        s.pointLat[0] = s.pointLat[1] = -5000;
        CalcSelection last{};
        for (int32_t i = 1; i <= c.clicks; ++i) last = SelectPoint(s, 1000 * i, 0);
        EXPECT_EQ(s.pointLat[0], c.point1) << c.what;
        EXPECT_EQ(s.pointLat[1], c.point2) << c.what;
        EXPECT_EQ(s.pointCount, c.count) << c.what;
        EXPECT_EQ(last.slot, c.lastSlot) << c.what;
        // A distance is reported exactly when two points are set.
        EXPECT_EQ(last.distance, c.count == 2) << c.what;
    }
}

// Looks at the longitudes, which have to move together with their latitudes: 20 goes from slot 1
// to slot 0 and 30 takes its place.
TEST(CalculatorPoints, TheThirdClickSlidesThePair) {
    CalcState s{};
    EXPECT_FALSE(SelectPoint(s, 1000, 10).slid);
    EXPECT_FALSE(SelectPoint(s, 2000, 20).slid);
    CalcSelection third = SelectPoint(s, 3000, 30);
    EXPECT_TRUE(third.slid);
    EXPECT_EQ(s.pointLon[0], 20);
    EXPECT_EQ(s.pointLon[1], 30);
}

TEST(CalculatorPoints, FixIsOfferedOnlyWhenItLeavesAPointToClick) {
    struct FixCase {
        bool fixed1, fixed2, trackOn;
        int32_t startCount;
        bool enableFix;
    } cases[] = {
        {false, false, false, 0, true},  // the first point may be fixed
        {false, false, false, 1, true},  // so may the second
        {false, false, true, 1, false},  // not while tracking
        {true, false, false, 1, false},  // point 1 fixed: point 2 may not be
        {false, true, false, 2, false},  // point 2 fixed: point 1 may not be
    };
    for (const FixCase& c : cases) {
        CalcState s{};
        s.pointFixed[0] = c.fixed1;
        s.pointFixed[1] = c.fixed2;
        s.trackOn = c.trackOn;
        s.pointCount = c.startCount;
        // The answer is the one given after one more click, so a start count of 0 tests the first
        // point and 1 the second.
        EXPECT_EQ(SelectPoint(s, 0, 0).enableFix, c.enableFix) << c.fixed1 << c.fixed2 << c.trackOn << c.startCount;
    }
}
}  // namespace
