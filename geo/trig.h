#pragma once
#include <atomic>
#include <cstdint>

#include "core/relaxed.h"

// Integer trigonometry.  Angles are millidegrees; sines, cosines and the
// arguments of LACOS are scaled by 1000.  No floating point, no allocation,
// no locks: the shading loop calls these for every pixel.

// 1000 * sin(i / 10 degrees) for i = 0..900.
extern const int32_t SINTAB[901];
// 500 * arccos(i / 1000) in degrees for i = 0..1000: half the angle in
// millidegrees.
extern const int32_t ACOSTAB[1001];

// The angle is cut toward zero to a tenth of a degree.  Callers keep it
// within -360000..360000; outside that the folded index leaves the table.
int32_t LCOS(int32_t angle);
int32_t LSIN(int32_t angle);

// Arc-cosine in millidegrees (0..180000, even values).  Outside -1000..1000
// it gives 0 or 180000, and the first such call of the run writes one
// warning line while `diag` is on.
int32_t LACOS(int32_t v);

// Integer square root: floor(sqrt(n)) or one more; exact for perfect
// squares; 0 for n <= 0.  Iterates from the previous result.
int32_t LSQRT(int32_t n);

// Where the next LSQRT iteration starts (initially 300).  Shared by all
// threads: any positive start value converges within the stated bounds, so
// a race costs at most the choice between the two neighbours.
extern Relaxed<int32_t> LsqrtStartValue;
// Set by the first out-of-range LACOS argument and never cleared.
extern std::atomic<bool> LacosWarned;
