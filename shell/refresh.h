#pragma once
#include <cstdint>

#include "core/relaxed.h"

// The refresh schedule: while the sun or a clock can change the picture,
// the globe is redrawn at the next whole multiple of the refresh interval.
struct RefreshState {
    Relaxed<int64_t> refreshDue;     // seconds since 1970 UTC
    Relaxed<int32_t> refreshTimerMs; // period of the running window timer; 0 = none
};
extern RefreshState Refresh;

void SetRefreshTimer(int32_t ms);
// Computes refreshDue from now and starts the fine timer.
void ScheduleRefresh();
// The window timer's tick.
void RefreshTimerTick();
// UM_DRAWDONE, once its picture is on the screen: the RenderThread
// finished a pass that answered the requests up to `answered` (lParam).
void RefreshAfterDrawing(int64_t answered);
// The timer period for the seconds left until the due time.
int32_t RefreshTickPeriod(int64_t secondsLeft);
