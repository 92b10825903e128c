/*
 * Works on plain integers, so a caller passes in sizes and rectangles and gets back a decision or
 * a plan. PlanPaint splits an update rectangle into background strips and one copy, and
 * SkipUntouchedRows can then shorten that copy, so it must be given a plan PlanPaint has filled
 * in.
 */
#include "shell/window_rules.h"

bool ResizeNeedsRedraw(int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight) {
    int32_t before = oldWidth < oldHeight ? oldWidth : oldHeight;
    int32_t after = newWidth < newHeight ? newWidth : newHeight;
    if (after == before) return false;
    // A smaller side of 800 gives diameter 799, so 800 to 799 returns false; 799 to 798 returns
    // true, since the diameter falls to 797.
    return !(after == before - 1 && before % 2 == 0);
}

PaintPlan PlanPaint(ClientRect r, int32_t clientWidth, int32_t clientHeight, int32_t diameter, bool haveGlobe) {
    PaintPlan plan{};
    int32_t smaller = clientWidth < clientHeight ? clientWidth : clientHeight;
    // While the window shrinks the old globe no longer fits; the background
    // shows until the RenderThread has made the smaller one.
    if (!haveGlobe || diameter <= 0 || smaller < diameter) {
        plan.fills[plan.fillCount++] = r;
        return plan;
    }
    // The odd pixel goes right and down: width 1000 and diameter 799 give ox 100, leaving 101
    // columns on the right.
    int32_t ox = (clientWidth - diameter) / 2;
    int32_t oy = (clientHeight - diameter) / 2;
    // Each margin strip is cut from the update rectangle in turn; what is
    // left lies on the globe's square.
    auto fill = [&plan](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        if (left < right && top < bottom) plan.fills[plan.fillCount++] = ClientRect{left, top, right, bottom};
    };
    if (r.left < ox) {
        fill(r.left, r.top, r.right < ox ? r.right : ox, r.bottom);
        r.left = ox;
    }
    if (r.right > ox + diameter) {
        fill(r.left > ox + diameter ? r.left : ox + diameter, r.top, r.right, r.bottom);
        r.right = ox + diameter;
    }
    if (r.left < r.right && r.top < oy) {
        fill(r.left, r.top, r.right, r.bottom < oy ? r.bottom : oy);
        r.top = oy;
    }
    if (r.left < r.right && r.bottom > oy + diameter) {
        fill(r.left, r.top > oy + diameter ? r.top : oy + diameter, r.right, r.bottom);
        r.bottom = oy + diameter;
    }
    plan.copy = r.left < r.right && r.top < r.bottom;
    plan.target = r;
    plan.sourceX = r.left - ox;
    plan.sourceY = r.top - oy;
    return plan;
}

void SkipUntouchedRows(PaintPlan* plan, int32_t clientHeight, int32_t diameter, int32_t untouchedRows) {
    if (!plan->copy || untouchedRows <= 0) return;
    if (untouchedRows > diameter) untouchedRows = diameter;
    const int32_t boundary = (clientHeight - diameter) / 2 + diameter - untouchedRows;
    ClientRect& r = plan->target;
    if (r.bottom <= boundary) return;
    plan->fillUntouched = true;
    plan->untouched = ClientRect{r.left, r.top > boundary ? r.top : boundary, r.right, r.bottom};
    // For a target wholly below the boundary, untouched.top is r.top, so the target becomes empty
    // and copy turns false. Only the bottom moves, which keeps sourceX and sourceY right.
    r.bottom = plan->untouched.top;
    plan->copy = r.top < r.bottom;
}
