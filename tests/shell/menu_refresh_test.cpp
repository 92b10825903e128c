/*
 * Calls the settings functions behind the menu and checks the item marks, the refresh timer and
 * the redraw requests that follow. A setter stores its value and puts the matching item into
 * checkedItem, or 0 if no item matches. Due times are in whole seconds, timer periods in
 * milliseconds. RequestRedraw hands out rising numbers; RefreshAfterDrawing takes the number that
 * a finished picture answers, and restarts the timer if the picture changes with time. The fixture
 * resets the shared globals and pins the clock, so that due times come out exactly.
 */
#include <gtest/gtest.h>

#include "core/clock.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "geo/sun.h"
#include "shell/menu_state.h"
#include "shell/refresh.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
// 2026-06-21 12:00:45 UTC
const int64_t kNoonPlus45 = 1782043245000LL;

class MenuRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        PinClock(kNoonPlus45);
    }
    void TearDown() override { PinClock(0); }
};

TEST_F(MenuRefresh, ColourGroupsFollowTheMenuOrder) {
    struct ColourCase {
        void (*setter)(int32_t);
        int32_t index;
        MenuGroup group;
        int32_t item;
    };
    // An item id is the group's base plus the colour's place in the menu: land index 15 stands
    // first, 380 + 1 = 381, and index 7 last, 380 + 16 = 396. The grid menu has no sixteenth item,
    // so index 7 gives 0 there.
    const ColourCase cases[] = {
        {SetLandColor, 15, GROUP_LAND_COLOUR, 381},  {SetLandColor, 7, GROUP_LAND_COLOUR, 396},
        {SetWaterColor, 0, GROUP_WATER_COLOUR, 402}, {SetBackColor, 12, GROUP_BACK_COLOUR, 423},
        {SetGridColor, 8, GROUP_GRID_COLOUR, 255},   {SetGridColor, 7, GROUP_GRID_COLOUR, 0},
        {SetBackColor, 16, GROUP_BACK_COLOUR, 0},
    };
    for (const ColourCase& c : cases) {
        // The old item must lose its mark. A case therefore has to pick another item than the one
        // now checked, or the two mark checks below would contradict each other.
        int32_t before = checkedItem[c.group];
        c.setter(c.index);
        EXPECT_EQ(checkedItem[c.group], c.item) << c.index;
        std::map<int, bool> marks = MenuChecks();
        if (before) {
            EXPECT_FALSE(marks[before]) << c.index;
        }
        if (c.item) {
            EXPECT_TRUE(marks[c.item]) << c.index;
        }
    }
    EXPECT_EQ(GlobeSettings.gridColor, 7);  // stored although it has no item
}

TEST_F(MenuRefresh, TwilightAndRefreshItems) {
    // A value between the menu's steps, such as 7000, leaves the group without a mark.
    const int32_t twilights[][2] = {{0, 361}, {833, 362}, {5000, 365}, {6000, 366}, {12000, 372}, {18000, 378}, {7000, 0}};
    for (const auto& t : twilights) {
        SetTwilight(t[0]);
        EXPECT_EQ(checkedItem[GROUP_TWILIGHT], t[1]) << t[0];
    }
    // 0 marks the same item as 1, because SetRefresh raises it to one second.
    const int32_t refreshes[][2] = {{0, 171}, {1, 171}, {15, 172}, {60, 174}, {3600, 180}, {61, 0}};
    for (const auto& r : refreshes) {
        SetRefresh(r[0]);
        EXPECT_EQ(checkedItem[GROUP_REFRESH], r[1]) << r[0];
    }
}

TEST_F(MenuRefresh, RefreshIsDueOnAWholeMultiple) {
    SetRefresh(60);
    // The clock stands at second 45 of a minute, so the next multiple of 60 is 15 seconds away.
    EXPECT_EQ(Refresh.refreshDue, kNoonPlus45 / 1000 + 15);  // 12:01:00, not 12:01:45
    EXPECT_EQ(WindowTimerPeriod(), 100);
    SetRefresh(0);
    EXPECT_EQ(GlobeSettings.refresh, 1);
    EXPECT_EQ(Refresh.refreshDue, kNoonPlus45 / 1000 + 1);
}

TEST_F(MenuRefresh, TimerAdaptsAndFiresAtTheDueSecond) {
    // Seconds left against period in milliseconds. For the positive times listed the period is
    // shorter than the time left (300 s gives 180 s, 6 s gives 5 s), so a tick cannot jump over
    // the due second. A time already past gets the shortest period.
    const int32_t periods[][2] = {{-3, 100}, {1, 100}, {2, 300}, {3, 1000}, {5, 1000}, {6, 5000},
                                  {59, 5000}, {60, 30000}, {299, 30000}, {300, 180000}};
    for (const auto& p : periods) EXPECT_EQ(RefreshTickPeriod(p[0]), p[1]) << p[0];

    GlobeSettings.refresh = 3600;
    ScheduleRefresh();  // due at 13:00:00, 3555 s away
    RefreshTimerTick();
    EXPECT_EQ(WindowTimerPeriod(), 180000);
    // One second before the hour: the tick only shortens the period and asks for no picture yet.
    PinClock(kNoonPlus45 + 3554000);
    RefreshTimerTick();
    EXPECT_EQ(WindowTimerPeriod(), 100);
    EXPECT_EQ(GlobeSettings.drawPending, 0);
    PinClock(kNoonPlus45 + 3555000);
    RefreshTimerTick();
    // The due tick stops the timer; RefreshAfterDrawing starts it again once the picture is done.
    EXPECT_EQ(WindowTimerPeriod(), 0);
    EXPECT_EQ(GlobeSettings.drawPending, 1);
    EXPECT_EQ(GlobeSettings.interruptDrawing, 1);
}

TEST_F(MenuRefresh, DrawingDoneSchedulesOnlyWhileSomethingMoves) {
    GlobeSettings.drawPending = 1;
    GlobeSettings.sunlight = 0;
    // Passing the newest request number makes this picture the answer to whatever was asked so
    // far.
    RefreshAfterDrawing(redrawRequests.load());
    EXPECT_EQ(GlobeSettings.drawPending, 0);
    EXPECT_EQ(WindowTimerPeriod(), 0);
    GlobeSettings.clockMarkCount = 1;
    RefreshAfterDrawing(redrawRequests.load());
    EXPECT_EQ(WindowTimerPeriod(), 100);
    // A redraw request stops the timer; a late tick is then ignored.
    RequestRedraw();
    EXPECT_EQ(WindowTimerPeriod(), 0);
    // Cleared by hand, so that a late tick which still asked for a picture would show.
    GlobeSettings.drawPending = 0;
    RefreshTimerTick();
    EXPECT_EQ(GlobeSettings.drawPending, 0);
}

TEST_F(MenuRefresh, SetViewClampsWrapsAndMarksStandardViews) {
    struct ViewCase {
        int32_t lat, lon;
        int32_t viewLat, viewLon;
        int32_t item;
    };
    // Angles are in thousandths of a degree. Latitude stops at the poles, longitude wraps by
    // 360000: 200000 becomes -160000 and 450000 becomes 90000. Both 180000 and -180000 are kept as
    // given, but only the positive one matches item 208.
    const ViewCase cases[] = {
        {95000, 0, 90000, 0, 204},          {0, 200000, 0, -160000, 0},  {0, -180000, 0, -180000, 0},
        {0, 180000, 0, 180000, 208},        {-90000, 0, -90000, 0, 205}, {0, 0, 0, 0, 209},
        {0, -90000, 0, -90000, 206},        {0, 450000, 0, 90000, 207},  {-91000, -540000, -90000, -180000, 0},
    };
    for (const ViewCase& c : cases) {
        SetView(c.lat, c.lon);
        EXPECT_EQ(GlobeSettings.viewLat, c.viewLat);
        EXPECT_EQ(GlobeSettings.viewLon, c.viewLon);
        EXPECT_EQ(checkedItem[GROUP_STANDARD_VIEW], c.item) << c.lat << " " << c.lon;
    }
    // Drops the posts of the loop above, so that the one counted below comes from the repeated
    // view.
    TakePosts();
    GlobeSettings.drawPending = 0;
    SetView(GlobeSettings.viewLat, GlobeSettings.viewLon);
    EXPECT_EQ(GlobeSettings.drawPending, 0);  // no redraw for the same view
    std::vector<RecordedPost> posts = TakePosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].message, static_cast<uint32_t>(UM_VIEWCHANGED));
}

TEST_F(MenuRefresh, SpinTurnsTheViewIntoASunOffset) {
    int32_t declination, subSolarLon;
    SunPosition(0, &declination, &subSolarLon);
    GlobeSettings.spin = 1;
    // 90 degrees is a quarter turn, a quarter of 86400 seconds: 21600, positive to the east of the
    // sun. The tolerance of 1 allows for rounding.
    SetView(0, subSolarLon + 90000);
    EXPECT_NEAR(GlobeSettings.sunOffset, 21600, 1);
    SetView(0, subSolarLon - 90000);
    EXPECT_NEAR(GlobeSettings.sunOffset, -21600, 1);
}

// The notice of a pass that began before a request arrives after it: the
// request is still waiting for its picture.
TEST_F(MenuRefresh, AnOlderPassDoesNotAnswerALaterRequest) {
    int64_t older = RequestRedraw();
    int64_t later = RequestRedraw();
    RefreshAfterDrawing(older);
    EXPECT_LT(redrawShown.load(), later);
    EXPECT_EQ(GlobeSettings.drawPending, 1);
    RefreshAfterDrawing(later);
    EXPECT_EQ(redrawShown.load(), later);
    EXPECT_EQ(GlobeSettings.drawPending, 0);
    // A late notice never takes the shown number back.
    RefreshAfterDrawing(older);
    EXPECT_EQ(redrawShown.load(), later);
}
}  // namespace
