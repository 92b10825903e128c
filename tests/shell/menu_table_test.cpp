/*
 * Runs menu item ids through RunSettingMenuCommand and checks the setting, the check mark and the
 * redraw request each leaves behind. The function returns true for an id it handles and false for
 * one the window must deal with itself. Settings live in the global GlobeSettings and marks in
 * checkedItem and the recorder behind MenuChecks, so the fixture resets them and pins the clock
 * before each test. Some tests write GlobeSettings directly to set a starting point, which leaves
 * the marks stale until the command runs.
 */
#include "shell/menu_table.h"

#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/interpreter.h"
#include "core/settings.h"
#include "geo/sun.h"
#include "shell/menu_state.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
// 2026-06-21 12:00:45 UTC
const int64_t kSolsticeNoon = 1782043245000LL;

class MenuTable : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        PinClock(kSolsticeNoon);
    }
    void TearDown() override { PinClock(0); }
};

// The grid flags as plain values, so that a step can state the whole grid and catch a change to a
// line it should not touch. The steps fill it by position, so the order of the fields matters.
struct GridState {
    bool lat10, lat15, lat30, lat90, lon10, lon15, lon30, polar, tropic;
};

// The comparisons with 0 are needed: braces do not allow a non-constant integer to be narrowed to
// bool.
GridState Grid() {
    const GlobeSettingsRecord& s = GlobeSettings;
    return {s.gridLat10 != 0, s.gridLat15 != 0, s.gridLat30 != 0, s.gridLat90 != 0, s.gridLon10 != 0,
            s.gridLon15 != 0, s.gridLon30 != 0, s.gridPolar != 0, s.gridTropic != 0};
}

// A field added to GridState has to be compared here too, or a difference in it goes unnoticed.
bool operator==(const GridState& a, const GridState& b) {
    return a.lat10 == b.lat10 && a.lat15 == b.lat15 && a.lat30 == b.lat30 && a.lat90 == b.lat90 && a.lon10 == b.lon10 &&
           a.lon15 == b.lon15 && a.lon30 == b.lon30 && a.polar == b.polar && a.tropic == b.tropic;
}

TEST_F(MenuTable, GridItemsToggleTheirSpacing) {
    // One run from a bare grid: each step's choice and the grid it leaves.
    struct Step {
        int id;
        GridState after;
    };
    // Each step starts from the grid the one before it left, so steps cannot be moved or dropped
    // alone. Item 231 shows why: from longitude 30 with polar and tropic lines it gives latitude
    // 10 and longitude 10, and it keeps the two special lines on where their own items would
    // switch them off.
    const Step steps[] = {
        {224, {1, 0, 0, 0, 0, 0, 0, 0, 0}},  // latitude every 10
        {224, {0, 0, 0, 0, 0, 0, 0, 0, 0}},  // the same choice again: off
        {224, {1, 0, 0, 0, 0, 0, 0, 0, 0}},  // and on again
        {225, {0, 1, 0, 0, 0, 0, 0, 0, 0}},  // another spacing replaces it
        {223, {0, 1, 0, 0, 0, 0, 1, 0, 0}},  // longitude is independent
        {227, {0, 0, 0, 1, 0, 0, 1, 0, 0}},  // equator and poles
        {227, {0, 0, 0, 0, 0, 0, 1, 0, 0}}, {228, {0, 0, 0, 0, 0, 0, 1, 1, 0}},
        {229, {0, 0, 0, 0, 0, 0, 1, 1, 1}}, {231, {1, 0, 0, 0, 1, 0, 0, 1, 1}},  // all: 10 degrees, not the earlier 30
        {230, {0, 0, 0, 0, 0, 0, 0, 0, 0}}, {229, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {231, {1, 0, 0, 0, 1, 0, 0, 1, 1}},  // switches on what was off, keeps what was on
    };
    // The bare grid is set through the interpreter, so the starting point does not depend on the
    // defaults or on the menu code under test.
    ExecuteCommand("set gridlat 0");
    ExecuteCommand("set gridlon 0");
    ExecuteCommand("set gridpolar off");
    ExecuteCommand("set gridtropic off");
    for (const Step& step : steps) {
        // Cleared before each step; otherwise the first step's request would hide a later step
        // that made none.
        GlobeSettings.drawPending = 0;
        ASSERT_TRUE(RunSettingMenuCommand(step.id)) << step.id;
        EXPECT_TRUE(Grid() == step.after) << "after " << step.id;
        EXPECT_EQ(GlobeSettings.drawPending, 1) << step.id;
    }
    // The last step leaves latitude 10 on and 15 off, and the marks must say the same.
    EXPECT_TRUE(MenuChecks()[224]);
    EXPECT_FALSE(MenuChecks()[225]);
}

TEST_F(MenuTable, ViewItemsMoveTheViewAndItsCheckMark) {
    struct Case {
        int id;
        int32_t lat, lon;        // before
        int32_t newLat, newLon;  // after
        int checked;             // standard view item checked afterwards, 0 = none
    };
    // Items 211 and 212 turn by 30 degrees: 170000 + 30000 = 200000, which wraps to -160000. Item
    // 202 changes just the latitude, so from longitude 90000 it lands on the view of item 207, and
    // the mark goes there although 202 was chosen.
    const Case cases[] =
        {
            {212, 10000, 170000, 10000, -160000, 0},  // east past the date line wraps
            {211, 10000, -170000, 10000, 160000, 0},
            {213, 80000, 20000, 90000, 20000, 0},  // north past the pole stops at it
            {214, -80000, 20000, -90000, 20000, 0},
            {202, 45000, 90000, 0, 90000, 207},  // snapping to the equator can land on a standard view
            {203, 45000, 90000, 45000, 0, 0},
            {208, 45000, 10000, 0, 180000, 208},
            {204, 0, 50000, 90000, 0, 204},
            {205, 0, 50000, -90000, 0, 205},
            {206, 5000, 5000, 0, -90000, 206},
            {209, 5000, 5000, 0, 0, 209},
        };
    for (const Case& c : cases) {
        // Written past SetView, so the mark still belongs to the previous case. The check below
        // passes only if the command brings it up to date.
        GlobeSettings.viewLat = c.lat;
        GlobeSettings.viewLon = c.lon;
        ASSERT_TRUE(RunSettingMenuCommand(c.id)) << c.id;
        EXPECT_EQ(GlobeSettings.viewLat, c.newLat) << c.id;
        EXPECT_EQ(GlobeSettings.viewLon, c.newLon) << c.id;
        EXPECT_EQ(checkedItem[GROUP_STANDARD_VIEW], c.checked) << c.id;
    }
}

TEST_F(MenuTable, ColourItemsSetThePaletteIndexOfTheirRow) {
    // The inverse table must agree with the one the setters use for marks.
    for (int32_t k = 1; k <= 16; ++k) {
        EXPECT_EQ(ColourMenuPosition(ColourForMenuPosition(k)), k) << k;
    }
    // Places just outside 1 to 16 give -1, which is no palette index.
    EXPECT_EQ(ColourForMenuPosition(0), -1);
    EXPECT_EQ(ColourForMenuPosition(17), -1);

    struct Case {
        int id;
        const Relaxed<int32_t>* field;
        int32_t index;
    };
    // The place is the id less the menu's base: 423 - 420 = 3 gives index 12, and 396 - 380 = 16
    // gives index 7.
    const Case cases[] = {
        {241, &GlobeSettings.gridColor, 15}, {255, &GlobeSettings.gridColor, 8},  {396, &GlobeSettings.landColor, 7},
        {381, &GlobeSettings.landColor, 15}, {408, &GlobeSettings.waterColor, 1}, {423, &GlobeSettings.backColor, 12},
        {436, &GlobeSettings.backColor, 7},
    };
    for (const Case& c : cases) {
        GlobeSettings.drawPending = 0;
        ASSERT_TRUE(RunSettingMenuCommand(c.id)) << c.id;
        EXPECT_EQ(*c.field, c.index) << c.id;
        EXPECT_TRUE(MenuChecks()[c.id]) << c.id;
        EXPECT_EQ(GlobeSettings.drawPending, 1) << c.id;
    }
    // Pale gray is not a grid colour: the grid menu ends at 255.
    int32_t grid = GlobeSettings.gridColor;
    // 256 would be place 16, index 7, which the land and background menus do offer. Here the id
    // must be refused and the colour left alone.
    EXPECT_FALSE(RunSettingMenuCommand(256));
    EXPECT_EQ(GlobeSettings.gridColor, grid);
}

TEST_F(MenuTable, TwilightAndRefreshItems) {
    const int32_t twilights[][3] = {{361, 0, 361}, {362, 833, 362}, {365, 5000, 365}, {378, 18000, 378}};
    for (const auto& t : twilights) {
        ASSERT_TRUE(RunSettingMenuCommand(t[0])) << t[0];
        EXPECT_EQ(GlobeSettings.twilight, t[1]) << t[0];
        EXPECT_EQ(checkedItem[GROUP_TWILIGHT], t[2]) << t[0];
    }
    // Item id against the seconds it stores, so 176 stands for ten minutes.
    const int32_t refreshes[][2] = {{171, 1}, {172, 15}, {176, 600}, {180, 3600}};
    for (const auto& r : refreshes) {
        ASSERT_TRUE(RunSettingMenuCommand(r[0])) << r[0];
        EXPECT_EQ(GlobeSettings.refresh, r[1]) << r[0];
        EXPECT_EQ(checkedItem[GROUP_REFRESH], r[0]) << r[0];
    }
}

TEST_F(MenuTable, SwitchItemsInvertTheirSetting) {
    struct Case {
        int id;
        const Relaxed<uint8_t>* field;
    };
    const Case cases[] = {
        {122, &GlobeSettings.crosshair}, {215, &GlobeSettings.focusRight}, {310, &GlobeSettings.sunlight},
        {320, &GlobeSettings.shading},   {228, &GlobeSettings.gridPolar},
    };
    for (const Case& c : cases) {
        // Two rounds test both directions, whichever way the setting stands at first, and leave it
        // as it was.
        for (int round = 0; round < 2; ++round) {
            uint8_t before = *c.field;
            ASSERT_TRUE(RunSettingMenuCommand(c.id)) << c.id;
            EXPECT_EQ(*c.field, before ? 0 : 1) << c.id;
            EXPECT_EQ(MenuChecks()[c.id], before == 0) << c.id;
        }
    }
}

TEST_F(MenuTable, SpinTakesItsOffsetFromThePresentView) {
    GlobeSettings.spin = 0;
    GlobeSettings.sunOffset = 0;
    // The view is written directly, so that the offset can come from nothing but the menu command.
    GlobeSettings.viewLat = 0;
    GlobeSettings.viewLon = 90000;
    ASSERT_TRUE(RunSettingMenuCommand(216));
    EXPECT_EQ(GlobeSettings.spin, 1);
    // The clock is pinned, so working the offset out again here gives the same number as the
    // command got.
    EXPECT_EQ(GlobeSettings.sunOffset, SunOffsetForViewLon(90000));
    // Keeps the comparison above from passing merely because both sides are 0, the value set at
    // the start.
    EXPECT_NE(GlobeSettings.sunOffset, 0);
    // Turning spin off keeps the offset the globe was turning with.
    int32_t offset = GlobeSettings.sunOffset;
    ASSERT_TRUE(RunSettingMenuCommand(216));
    EXPECT_EQ(GlobeSettings.spin, 0);
    EXPECT_EQ(GlobeSettings.sunOffset, offset);
}

TEST_F(MenuTable, ImageItemsChooseOneSourceEach) {
    // Choosing one image source must clear the flag of the one it replaces, since each source has
    // a flag of its own and two could otherwise be on together.
    ASSERT_TRUE(RunSettingMenuCommand(332));
    EXPECT_EQ(GlobeSettings.dayImageDefault, 1);
    EXPECT_EQ(GlobeSettings.dayImageClassic, 0);
    ASSERT_TRUE(RunSettingMenuCommand(346));
    EXPECT_EQ(GlobeSettings.nightImageDarkDay, 1);
    EXPECT_EQ(GlobeSettings.nightImageClassic, 0);
    ASSERT_TRUE(RunSettingMenuCommand(331));
    EXPECT_EQ(GlobeSettings.dayImageClassic, 1);
}

TEST_F(MenuTable, WindowAndDialogItemsAreLeftToTheWindow) {
    // Many of these ids sit right beside handled ones: 170 and 181 around the refresh items, 210
    // after the standard views, 240 and 400 as bases of colour menus, 397 and 437 just past the
    // last colour. An off-by-one range in the table would take them.
    for (int id : {0,   101, 102, 103, 111, 112, 117, 118, 121, 123, 131, 132, 133, 170, 181,
                   201, 210, 232, 240, 334, 344, 363, 380, 397, 400, 417, 437, 501, 512, 900}) {
        EXPECT_FALSE(RunSettingMenuCommand(id)) << id;
    }
    // A refused id must have no effect on the way, neither a message box nor console text.
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(TakeConsoleOutput(), "");
}
}  // namespace
