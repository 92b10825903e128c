#include <gtest/gtest.h>

#include "shell/saver_input.h"
#include "shell/window_rules.h"

namespace {
TEST(ResizeRule, OnlyANewDiameterAsksForARedraw) {
    // The diameter is the largest odd number that fits the smaller side: 400 and 399 both give
    // 399, 401 gives 401 and 398 gives 397.
    struct Case {
        int32_t oldWidth, oldHeight, newWidth, newHeight;
        bool redraw;
    } cases[] = {
        {600, 400, 800, 400, false},  // only the larger side changed
        {600, 400, 600, 399, false},  // even smaller side less one: same odd diameter
        {600, 401, 600, 400, true},   // odd smaller side less one: the diameter shrinks
        {600, 400, 600, 398, true},
        {600, 400, 600, 401, true},
        {400, 600, 399, 600, false},  // the width is the smaller side
        {400, 600, 800, 300, true},   // the smaller side moved to the other axis
        {300, 300, 300, 300, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResizeNeedsRedraw(c.oldWidth, c.oldHeight, c.newWidth, c.newHeight), c.redraw)
            << c.oldWidth << "x" << c.oldHeight << " -> " << c.newWidth << "x" << c.newHeight;
    }
}

bool SameRect(const ClientRect& a, const ClientRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PaintPlan, MarginsAreFilledAndTheGlobeSquareCopied) {
    // A 301-pixel globe centred in 500 x 400: ox 99, oy 49.
    PaintPlan plan = PlanPaint(ClientRect{0, 0, 500, 400}, 500, 400, 301, true);
    // The count is asserted, not just expected, because the lines below index into fills.
    ASSERT_EQ(plan.fillCount, 4);
    // Right and bottom edges are exclusive: 99 + 301 = 400. The side strips take the full height
    // and the top and bottom strips only the columns between them, so no pixel is filled twice.
    EXPECT_TRUE(SameRect(plan.fills[0], ClientRect{0, 0, 99, 400}));
    EXPECT_TRUE(SameRect(plan.fills[1], ClientRect{400, 0, 500, 400}));
    EXPECT_TRUE(SameRect(plan.fills[2], ClientRect{99, 0, 400, 49}));
    EXPECT_TRUE(SameRect(plan.fills[3], ClientRect{99, 350, 400, 400}));
    ASSERT_TRUE(plan.copy);
    EXPECT_TRUE(SameRect(plan.target, ClientRect{99, 49, 400, 350}));
    EXPECT_EQ(plan.sourceX, 0);
    EXPECT_EQ(plan.sourceY, 0);
}

TEST(PaintPlan, AnUpdateInsideTheGlobeCopiesOnlyThatPart) {
    PaintPlan plan = PlanPaint(ClientRect{150, 100, 160, 103}, 500, 400, 301, true);
    EXPECT_EQ(plan.fillCount, 0);
    ASSERT_TRUE(plan.copy);
    EXPECT_TRUE(SameRect(plan.target, ClientRect{150, 100, 160, 103}));
    // The source offset is the target's corner less the globe's: 150 - 99 = 51 and 100 - 49 = 51.
    EXPECT_EQ(plan.sourceX, 51);
    EXPECT_EQ(plan.sourceY, 51);
}

TEST(PaintPlan, WithoutAFittingGlobeTheWholeUpdateIsBackground) {
    // When the globe cannot be drawn, the update comes back as one fill, not cut into margins.
    struct Case {
        int32_t width, height, diameter;
        bool haveGlobe;
    } cases[] = {
        {500, 400, 301, false},  // before the first pass
        {500, 400, 0, true},     // no diameter yet
        {500, 300, 301, true},   // the window shrank below the globe
    };
    for (const Case& c : cases) {
        PaintPlan plan = PlanPaint(ClientRect{10, 20, 30, 40}, c.width, c.height, c.diameter, c.haveGlobe);
        ASSERT_EQ(plan.fillCount, 1);
        EXPECT_TRUE(SameRect(plan.fills[0], ClientRect{10, 20, 30, 40}));
        EXPECT_FALSE(plan.copy);
    }
}

TEST(PaintPlan, AnUpdateInAMarginIsFilledOnceAndCopiesNothing) {
    // Globe square 99..400 x 49..350 in 500 x 400.
    const ClientRect updates[] = {{0, 0, 50, 400}, {450, 0, 500, 400}, {150, 0, 200, 20}, {150, 380, 200, 400}};
    for (const ClientRect& update : updates) {
        PaintPlan plan = PlanPaint(update, 500, 400, 301, true);
        ASSERT_EQ(plan.fillCount, 1) << update.left << "," << update.top;
        EXPECT_TRUE(SameRect(plan.fills[0], update)) << update.left << "," << update.top;
        EXPECT_FALSE(plan.copy);
    }
}

TEST(PaintPlan, UntouchedBottomRowsAreFilledInsteadOfCopied) {
    // Globe square 99..400 x 49..350 in 500 x 400; its bottom k rows are
    // the client rows from 350 - k.
    struct Case {
        ClientRect update;
        int32_t untouched;
        bool copy;
        int32_t copyBottom;  // when copied
        bool fill;
        ClientRect filled;  // when filled
    } cases[] = {
        {{0, 0, 500, 400}, 0, true, 350, false, {}},                     // all drawn: copied as before
        {{0, 0, 500, 400}, 100, true, 250, true, {99, 250, 400, 350}},   // split at the boundary
        {{0, 0, 500, 400}, 301, false, 0, true, {99, 49, 400, 350}},     // nothing drawn yet
        {{0, 0, 500, 400}, 999, false, 0, true, {99, 49, 400, 350}},     // more than the square
        {{150, 100, 160, 103}, 100, true, 103, false, {}},                // an update above the boundary
        {{150, 300, 160, 303}, 100, false, 0, true, {150, 300, 160, 303}},  // an update below it
        {{150, 240, 160, 260}, 100, true, 250, true, {150, 250, 160, 260}},  // one across it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.update.top << ".." << c.update.bottom << ", " << c.untouched);
        PaintPlan plan = PlanPaint(c.update, 500, 400, 301, true);
        const int32_t top = plan.target.top, fills = plan.fillCount;
        SkipUntouchedRows(&plan, 400, 301, c.untouched);
        EXPECT_EQ(fills, plan.fillCount);  // the margins are the same
        ASSERT_EQ(c.copy, plan.copy);
        if (c.copy) {
            EXPECT_EQ(top, plan.target.top);
            EXPECT_EQ(c.copyBottom, plan.target.bottom);
        }
        ASSERT_EQ(c.fill, plan.fillUntouched);
        if (c.fill) {
            EXPECT_TRUE(SameRect(c.filled, plan.untouched));
        }
    }
}

TEST(SaverInput, TheFirstMoveOnlyRecordsAndStillMiceDoNotCount) {
    SaverInput state;
    ResetSaverInput(state);
    EXPECT_FALSE(SaverMouseMoved(state, 200, 100));
    EXPECT_FALSE(SaverMouseMoved(state, 200, 100));
    EXPECT_TRUE(SaverMouseMoved(state, 201, 100));
    // At the left edge the remembered x is 0, which does not count.
    ResetSaverInput(state);
    EXPECT_FALSE(SaverMouseMoved(state, 0, 50));
    // The move to 5 is only recorded, because a remembered x of 0 reads as no position yet; the
    // step from 5 to 6 is the first that counts.
    EXPECT_FALSE(SaverMouseMoved(state, 5, 50));
    EXPECT_TRUE(SaverMouseMoved(state, 6, 50));
}

TEST(SaverInput, OneControlPressIsIgnoredTwoWithinFiveSecondsEndTheSaver) {
    struct Case {
        int64_t firstMs, secondMs;
        bool ends;
    } cases[] = {{1000, 1500, true}, {1000, 6000, true}, {1000, 6001, false}};
    for (const Case& c : cases) {
        // A fresh state per case keeps an earlier press from pairing with this one's first.
        SaverInput state;
        ResetSaverInput(state);
        EXPECT_FALSE(SaverKeyPressed(state, true, c.firstMs));
        EXPECT_EQ(SaverKeyPressed(state, true, c.secondMs), c.ends) << c.secondMs - c.firstMs;
    }
    SaverInput state;
    ResetSaverInput(state);
    // A key other than Control ends the saver on its first press.
    EXPECT_TRUE(SaverKeyPressed(state, false, 0));
}

TEST(SaverInput, InputInTheFirstThreeSecondsIsIgnored) {
    // These times are in seconds, unlike the milliseconds of the key test. A difference of 2 is
    // still ignored and 3 counts.
    EXPECT_FALSE(SaverInputCounts(1000, 1000));
    EXPECT_FALSE(SaverInputCounts(1000, 1002));
    EXPECT_TRUE(SaverInputCounts(1000, 1003));
}
}  // namespace
