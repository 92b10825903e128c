#include "shell/window_rules.h"

bool ResizeNeedsRedraw(int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight) {
    int32_t before = oldWidth < oldHeight ? oldWidth : oldHeight;
    int32_t after = newWidth < newHeight ? newWidth : newHeight;
    if (after == before) return false;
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
    int32_t ox = (clientWidth - diameter) / 2;
    int32_t oy = (clientHeight - diameter) / 2;
    if (r.left < ox) {
        plan.fills[plan.fillCount++] = ClientRect{r.left, r.top, ox, r.bottom};
        r.left = ox;
    }
    if (r.right > ox + diameter) {
        plan.fills[plan.fillCount++] = ClientRect{ox + diameter, r.top, r.right, r.bottom};
        r.right = ox + diameter;
    }
    if (r.top < oy) {
        plan.fills[plan.fillCount++] = ClientRect{r.left, r.top, r.right, oy};
        r.top = oy;
    }
    if (r.bottom > oy + diameter) {
        plan.fills[plan.fillCount++] = ClientRect{r.left, oy + diameter, r.right, r.bottom};
        r.bottom = oy + diameter;
    }
    plan.copy = r.left < r.right && r.top < r.bottom;
    plan.target = r;
    plan.sourceX = r.left - ox;
    plan.sourceY = r.top - oy;
    return plan;
}
