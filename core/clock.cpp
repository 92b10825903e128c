/*
 * Derives the wall-clock readings from one millisecond value, which is either the pinned instant
 * or the platform's time plus a shift. A pin hides the shift without erasing it.
 */
#include "core/clock.h"

#include <atomic>

#include "platform/clock.h"

namespace {
std::atomic<int64_t> shiftMs{0};
std::atomic<int64_t> pinnedMs{0};
const int64_t kUnixEpochTicks = 116444736000000000LL;
}  // namespace

int64_t NowUnixMs() {
    int64_t pinned = pinnedMs.load(std::memory_order_relaxed);
    if (pinned > 0) return pinned;
    return PlatformNowUnixMs() + shiftMs.load(std::memory_order_relaxed);
}

int64_t NowUnixSeconds() {
    int64_t ms = NowUnixMs();
    // Rounds down before 1970 too: -1500 ms gives -(2499 / 1000) = -2, where plain division would
    // give -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

uint64_t NowFileTime() { return static_cast<uint64_t>(NowUnixMs() * 10000 + kUnixEpochTicks); }

int64_t MonotonicMs() { return PlatformMonotonicMs(); }

int32_t LocalSecondsOfDay() { return PlatformLocalSecondsOfDay(NowUnixSeconds()); }

void SetClockTo(int64_t unixMs) { shiftMs.store(unixMs - PlatformNowUnixMs(), std::memory_order_relaxed); }

void PinClock(int64_t unixMs) { pinnedMs.store(unixMs > 0 ? unixMs : 0, std::memory_order_relaxed); }
