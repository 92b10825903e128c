#include "geo/trig.h"

#include "core/settings.h"
#include "platform/console.h"

Relaxed<int32_t> LsqrtStartValue{300};
std::atomic<bool> LacosWarned{false};

int32_t LCOS(int32_t angle) {
    int32_t t = angle / 100;
    if (t < 0) t = -t;
    if (t > 1800) t = 3600 - t;
    if (t > 900) return -SINTAB[t - 900];
    return SINTAB[900 - t];
}

int32_t LSIN(int32_t angle) {
    int32_t t = angle / 100;
    if (t < 0) t += 3600;
    if (t > 1800) {
        t -= 1800;
        if (t > 900) t = 1800 - t;
        return -SINTAB[t];
    }
    if (t > 900) t = 1800 - t;
    return SINTAB[t];
}

int32_t LACOS(int32_t v) {
    if (v >= 0 && v <= 1000) return 2 * ACOSTAB[v];
    if (v < 0 && v >= -1000) return 180000 - 2 * ACOSTAB[-v];
    // Rounding at the rim of the globe can push a ratio just past 1; one
    // line is enough to show that it happens, the caller goes on.
    if (!LacosWarned.exchange(true, std::memory_order_relaxed) && GlobeSettings.diag) {
        ConsolePrintf("Bad value to LACOS: %li\n", static_cast<long>(v));
    }
    return v < 0 ? 180000 : 0;
}

int32_t LSQRT(int32_t n) {
    if (n <= 0) return 0;
    if (n <= 3) return 1;
    if (n <= 8) return 2;
    // Successive pixels ask for nearly the same root, so starting from the
    // last one usually ends the iteration after one or two steps.
    int32_t x = LsqrtStartValue;
    if (x <= 0) x = 300;
    for (;;) {
        // The sum is halved as unsigned: n / x + x can pass 2^31 when the
        // start value is far from the root.
        uint32_t sum = static_cast<uint32_t>(n / x) + static_cast<uint32_t>(x);
        int32_t y = static_cast<int32_t>(sum / 2);
        int32_t step = y - x;
        if (step > -2 && step < 2) {
            LsqrtStartValue = y;
            return y;
        }
        x = y;
    }
}
