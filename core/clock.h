#pragma once
#include <cstdint>

// "Now" for the whole program.  The platform supplies the real clock; a
// front end may shift it (quorvel-cli --time) and tests may pin it.

int64_t NowUnixMs();        // milliseconds since 1970-01-01 UTC
int64_t NowUnixSeconds();   // whole seconds since 1970-01-01 UTC
uint64_t NowFileTime();     // 100 ns ticks since 1601-01-01 UTC, as Win32 reports it
int64_t MonotonicMs();      // for measuring durations only

// Local time of day now, in seconds since local midnight.
int32_t LocalSecondsOfDay();

// Moves the clock so that now is the given instant; the clock then runs on
// in real time.
void SetClockTo(int64_t unixMs);
// Pins the clock at the given instant (tests); 0 or less unpins it.
void PinClock(int64_t unixMs);
