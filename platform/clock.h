#pragma once
#include <cstdint>

int64_t PlatformNowUnixMs();
int64_t PlatformMonotonicMs();
// Seconds since local midnight of the given UTC instant in the machine's zone.
int32_t PlatformLocalSecondsOfDay(int64_t unixSeconds);
