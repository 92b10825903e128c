/*
 * Gives wall-clock time, a monotonic counter and the local second of the day as plain integers,
 * moving between Unix time and FILETIME's 100 ns ticks on the way.
 */
#include "platform/clock.h"

#include <windows.h>

namespace {
const int64_t kUnixEpochTicks = 116444736000000000LL;  // 1970-01-01 in FILETIME ticks
}

int64_t PlatformNowUnixMs() {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    int64_t ticks = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // 10000 ticks of 100 ns make one millisecond.
    return (ticks - kUnixEpochTicks) / 10000;
}

int64_t PlatformMonotonicMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<int64_t>(counter.QuadPart * 1000 / frequency.QuadPart);
}

int32_t PlatformLocalSecondsOfDay(int64_t unixSeconds) {
    int64_t ticks = unixSeconds * 10000000LL + kUnixEpochTicks;
    FILETIME utc, local;
    utc.dwLowDateTime = static_cast<DWORD>(ticks);
    utc.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) {
        // Without a local conversion the UTC second of the day stands in; the second modulo keeps
        // times before 1970 in range, so -1 gives 86399.
        return static_cast<int32_t>(((unixSeconds % 86400) + 86400) % 86400);
    }
    return st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
}
