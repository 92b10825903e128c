/*
 * Reads the wall clock and the steady clock in milliseconds, and turns a UTC instant into local
 * time of day.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>

int64_t PlatformNowUnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t PlatformMonotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int32_t PlatformLocalSecondsOfDay(int64_t unixSeconds) {
    time_t t = static_cast<time_t>(unixSeconds);
    struct tm local;
    // Without a local conversion the UTC second of day is used; adding 86400 keeps it
    // non-negative, so -1 gives 86399.
    if (!localtime_r(&t, &local)) return static_cast<int32_t>(((unixSeconds % 86400) + 86400) % 86400);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}
