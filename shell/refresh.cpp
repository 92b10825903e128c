#include "shell/refresh.h"

#include "core/clock.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "platform/window.h"
#include "render/render_thread.h"

RefreshState Refresh;
Event* RedrawEvent = NewAutoEvent();
std::atomic<int64_t> redrawRequests{0};
std::atomic<int64_t> redrawShown{0};

namespace {
bool joinUnchanged = false;

// Guards refreshTimerMs and the window timer, which both the UI thread and
// the CommandThread (through RequestRedraw) change.
Lock* timerLock = NewLock();
}  // namespace

int64_t RequestRedraw() {
    SetRefreshTimer(0);
    GlobeSettings.drawPending = 1;
    if (joinUnchanged) {
        if (int64_t joined = JoinPassUnderWay()) return joined;
    }
    GlobeSettings.interruptDrawing = 1;
    // After the caller's changes to the settings: a pass that sees this
    // number sees them too.
    int64_t request = redrawRequests.fetch_add(1) + 1;
    SignalEvent(RedrawEvent);
    return request;
}

void JoinUnchangedRequests(bool on) { joinUnchanged = on; }

void MarkRedrawShown(int64_t answered) {
    int64_t shown = redrawShown.load();
    while (answered > shown && !redrawShown.compare_exchange_weak(shown, answered)) {
    }
}

void RequestRedrawAfterPass() {
    SetRefreshTimer(0);
    GlobeSettings.drawPending = 1;
    // Numbered like any request, so the pass under way does not count as
    // its answer.
    redrawRequests.fetch_add(1);
    SignalEvent(RedrawEvent);
}

void SetRefreshTimer(int32_t ms) {
    LockGuard guard(timerLock);
    if (ms == Refresh.refreshTimerMs) return;
    if (Refresh.refreshTimerMs != 0) StopWindowTimer();
    if (ms != 0) {
        if (GlobeSettings.diag) ConsolePrintf("Set refresh timer %ims\n", static_cast<int>(ms));
        StartWindowTimer(ms);
    }
    Refresh.refreshTimerMs = ms;
}

void ScheduleRefresh() {
    int64_t now = NowUnixSeconds();
    int32_t interval = GlobeSettings.refresh;
    if (interval <= 0) interval = 1;
    Refresh.refreshDue = (now / interval) * interval + interval;
    if (GlobeSettings.diag) ConsolePrintf("Refresh set for +%lis\n", static_cast<long>(Refresh.refreshDue - now));
    SetRefreshTimer(100);
}

int32_t RefreshTickPeriod(int64_t secondsLeft) {
    if (secondsLeft <= 1) return 100;
    if (secondsLeft == 2) return 300;
    if (secondsLeft <= 5) return 1000;
    if (secondsLeft <= 59) return 5000;
    if (secondsLeft <= 299) return 30000;
    return 180000;
}

void RefreshTimerTick() {
    if (Refresh.refreshTimerMs == 0) return;  // a late tick of a stopped timer
    int64_t now = NowUnixSeconds();
    if (now >= Refresh.refreshDue) {
        SetRefreshTimer(0);
        RequestRedraw();
        return;
    }
    SetRefreshTimer(RefreshTickPeriod(Refresh.refreshDue - now));
}

void RefreshAfterDrawing(int64_t answered) {
    if (GlobeSettings.refresh > 0 && (GlobeSettings.sunlight || GlobeSettings.clockMarkCount > 0)) {
        ScheduleRefresh();
    }
    MarkRedrawShown(answered);
    if (answered >= redrawRequests.load()) GlobeSettings.drawPending = 0;
}
