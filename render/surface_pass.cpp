// The globe surface: every pixel of the disc mixed from the day and the
// night image by the sun's elevation there, the overlays of the sprite on
// top, the background around.  This is the program's hot loop (up to about
// 820,000 disc pixels a pass, again every refresh while the sun is shown),
// so it is written for speed; the pictures it makes must nonetheless stay
// exactly those of the straightforward algorithm, which the tests keep as a
// reference and compare against bit for bit.
//
// Where the time goes, and what is done about it.  Measured on a tilted
// 1023-pixel view with sunlight, shading and the built-in images
// (bench/bench_render.cpp), this pass takes about a third of the time of
// the plain algorithm, which spends more than half of its own in LSQRT.
// - LSQRT starts from its previous result, so a result can depend on all
//   calls before it, and in a tilted view, where z and the distance from
//   the axis alternate, every call starts far from its root and iterates
//   three or four dependent divisions: a chain that nothing can overlap.
//   But the start only matters when n + 1 is a perfect square (see
//   RootEntry); everywhere else the result is floor(sqrt(n)), which comes
//   from a table or a floating-point root.  The ambiguous calls run
//   LSQRT's own iteration from the start value LSQRT would have had, so
//   the results, and the start value left behind, are exactly LSQRT's.
// - Divisions by values fixed for the pass (RR, R32) become multiplications
//   by an exact reciprocal, LIGHTCOS / 4 is one division, and what belongs
//   to a row is worked out once per row.  (The longitude's division by the
//   distance from the axis, a new divisor at every pixel, is left as it is:
//   off the dependency chains, it measured no slower than a table of
//   reciprocals.)
// - The right half of a row is the mirror of the left: z, the axis distance
//   and the latitude come from caches (as the algorithm has it), and so do
//   the longitude relative to the view centre, which is the left one
//   negated, and the image row of the latitude.
// - The inner loop is compiled once for each combination of the pass's
//   fixed choices (tilt, light, day and night source), so no pixel tests a
//   setting.
// - LACOS is looked up in its table inline; only the out-of-range calls go
//   to the real function, which owns the warning line.
// - The image texels a few rows ahead are fetched early (see Prefetch).
// - The rows are shared among the cores (see Sharing), each chunk of rows
//   starting from exactly the start value of LSQRT the rows above it leave.
// - Where the processor has AVX2, eight pixels go at once (see Eight
//   pixels at a time): about two fifths off a tilted pass with the images,
//   half with the classic map.
// What is left is the per-pixel arithmetic and the cache misses of the
// images, whose texels each row visits along a curve.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/clock.h"
#include "core/palette.h"
#include "core/settings.h"
#include "core/values.h"
#include "geo/projection.h"
#include "geo/sun.h"
#include "geo/trig.h"
#include "platform/console.h"
#include "render/bitmaps.h"
#include "render/image_lookup.h"
#include "render/landmap.h"
#include "render/parallel.h"
#include "render/render_state.h"
#include "render/surface_pass.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace {

// The largest radius the caches hold; the RenderThread caps the globe at
// 1023 pixels.
const int32_t kMaxRadius = 511;

// ---------------------------------------------------------------------------
// Arithmetic

// Exact truncating division by a positive divisor fixed for the pass, for
// any int32 dividend.  With 2^f <= d < 2^(f+1), shift = 32 + f and
// multiplier = floor(2^shift / d) + 1 <= 2^32 + 1, the product of a
// magnitude below 2^31 and the multiplier fits in 64 bits, and the
// multiplier's excess (at most d) times the magnitude stays below
// 2^shift, which is what keeps every quotient exact.
struct ExactDivisor {
    uint64_t multiplier;
    uint32_t shift;
};

ExactDivisor MakeDivisor(int32_t d) {
    uint32_t floorLog = 0;
    while ((2u << floorLog) <= static_cast<uint32_t>(d)) ++floorLog;
    const uint32_t shift = 32 + floorLog;
    return ExactDivisor{((uint64_t{1} << shift) / static_cast<uint64_t>(d)) + 1, shift};
}

inline int32_t Divide(int32_t n, const ExactDivisor& divisor) {
    const uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    const int32_t q = static_cast<int32_t>((magnitude * divisor.multiplier) >> divisor.shift);
    return n < 0 ? -q : q;
}

// floor(n / d) for 0 <= n < 2^31, as eight pixels at a time divide: n times
// M = ceil(2^s / d), s = 31 + ceil(log2 d), shifted right by s.  M's excess
// over 2^s / d times n stays below 1 / d, which keeps every quotient exact,
// and M < 2^32, so the products fit the unsigned 32 x 32 multiply.
constexpr uint32_t CeilingLog(uint32_t d) { return d <= 1 ? 0 : 1 + CeilingLog((d + 1) / 2); }

struct Magic {
    uint32_t multiplier, shift;
};

constexpr Magic MagicFor(uint32_t d) {
    return Magic{static_cast<uint32_t>(((uint64_t{1} << (31 + CeilingLog(d))) + d - 1) / d), 31 + CeilingLog(d)};
}

// LSQRT, step for step, with its start value held by the caller (LSQRT
// keeps it in LsqrtStartValue; the pass hands it back when it leaves).  One
// step from x gives y = x + floor((n - x^2) / 2x), and LSQRT stops as soon
// as |y - x| < 2, that is when -2x <= n - x^2 < 4x; in that case y follows
// from the same comparisons, which saves the last division.  Every other
// step divides exactly as LSQRT does.
int32_t Root(int32_t n, int32_t& start) {
    if (n <= 8) return n <= 0 ? 0 : n <= 3 ? 1 : 2;
    int32_t x = start > 0 ? start : 300;
    for (;;) {
        const int64_t wide = x;
        const int64_t gap = n - wide * wide;
        if (gap >= -2 * wide && gap < 4 * wide) {
            const int32_t y = x + (gap < 0 ? -1 : gap < 2 * wide ? 0 : 1);
            start = y;
            return y;
        }
        const uint32_t sum = static_cast<uint32_t>(n / x) + static_cast<uint32_t>(x);
        x = static_cast<int32_t>(sum / 2);
    }
}

// Why LSQRT need not be iterated per pixel.  Let f = floor(sqrt(n)), n > 8.
// The iteration stops at an x with x^2 - 2x <= n < x^2 + 4x.  The only such
// x are f - 1 (when n <= (f+1)^2 - 5), f, f + 1 and f + 2 (only when n =
// (f+1)^2 - 1), and they give f, f (but f + 1 when n = (f+1)^2 - 1), f and
// f + 1.  So LSQRT(n) is floor(sqrt(n)) whatever its start value, unless
// n + 1 is a perfect square; only then does the start decide between f and
// f + 1.  The pass takes floor(sqrt(n)) from a table or a floating-point
// root, runs Root for the rare ambiguous n, and carries the start value
// along as LSQRT would have left it.  The chain of dependent divisions
// becomes independent look-ups.
//
// A table entry: the root, or one of two marks.
enum : uint16_t {
    kRootMask = 0x3FFF,    // roots stay below 16384 (R <= 511)
    kKeepsStart = 0x4000,  // n <= 8: LSQRT answers without touching its start
    kAmbiguous = 0x8000,   // n + 1 is a square: Root must decide
};

uint16_t RootEntry(int64_t n, int64_t root) {
    if (n <= 8) return static_cast<uint16_t>(root | kKeepsStart);
    if ((root + 1) * (root + 1) == n + 1) return kAmbiguous;
    return static_cast<uint16_t>(root);
}

inline int32_t RootFrom(uint16_t entry, int32_t n, int32_t& start) {
    if (entry & kAmbiguous) return Root(n, start);
    const int32_t root = entry & kRootMask;
    if (!(entry & kKeepsStart)) start = root;
    return root;
}

// floor(sqrt(n)) for 0 <= n < 2^31: the double root is correctly rounded,
// and no root of a non-square this small lies within rounding of the next
// integer.
inline int32_t FloorRoot(int32_t n) { return static_cast<int32_t>(std::sqrt(static_cast<double>(n))); }

// Whether LSQRT(n) leaves a start value that does not depend on the one it
// found: n > 8 and n + 1 not a perfect square.
bool FixesStart(int32_t n) {
    if (n <= 8) return false;
    const int32_t root = FloorRoot(n + 1);
    return root * root != n + 1;
}

// LSQRT(1024 RR - p^2) for |p| = 0..kAxisEntries - 1, the distance from the
// polar axis in a tilted view.  |p| can pass R32 (at most 16368) a little,
// the tabulated sine and cosine being rounded; from there on n <= 0, so any
// larger |p| may share the last entry.
const int32_t kAxisEntries = 16400;
uint16_t axisRoots[kAxisEntries + 1];  // one more: a gather reads two entries
int32_t axisRootsFor = -1;             // the RR the table holds

void PrepareAxisRoots(int32_t RR) {
    if (axisRootsFor == RR) return;
    const int64_t full = 1024 * static_cast<int64_t>(RR);
    int64_t root = 0;
    while ((root + 1) * (root + 1) <= full) ++root;
    for (int64_t p = 0; p < kAxisEntries; ++p) {
        const int64_t n = full - p * p;
        while (root > 0 && root * root > n) --root;
        axisRoots[p] = RootEntry(n, n <= 0 ? 0 : root);
    }
    axisRootsFor = RR;
}

// The two LSQRT calls of a disc pixel: its z32 from k = RR - y^2 - x^2
// (-1 when the row's half width is one more than the root: n is then
// negative and the root 0), and in a tilted view its distance from the
// polar axis from p, the component along the axis.
// z32 comes from a root worked out, not looked up: a table of every k
// (half a megabyte on the largest globe) missed the cache at nearly every
// pixel, and an independent square root per pixel overlaps well.
inline int32_t ZRoot(int32_t k, int32_t& start) {
    if (k <= 0) return 0;  // n <= 0: LSQRT answers 0 and keeps its start
    const int32_t n = k * 1024;
    const int32_t root = FloorRoot(n);
    if ((root + 1) * (root + 1) == n + 1) return Root(n, start);
    start = root;
    return root;
}

// Whether ZRoot(k) leaves a start value of its own, whatever it found.
inline bool ZFixesStart(int32_t k) { return k > 0 && FixesStart(k * 1024); }

inline int32_t AxisRoot(int32_t p, int32_t axis2, int32_t& start) {
    const int32_t absP = p < 0 ? -p : p;
    return RootFrom(axisRoots[absP < kAxisEntries ? absP : kAxisEntries - 1], axis2 - p * p, start);
}

// LACOS from its table; the rare argument outside -1000..1000 goes to the
// real LACOS, which writes the warning line once a run.
inline int32_t Acos(int32_t v) {
    if (v >= 0 && v <= 1000) return 2 * ACOSTAB[v];
    if (v < 0 && v >= -1000) return 180000 - 2 * ACOSTAB[-v];
    return LACOS(v);
}

// ---------------------------------------------------------------------------
// The pass

enum class Light { None, Shade, Sun };  // Shade: a light, but no night side
enum class Day { Classic, Image };
enum class Night { None, Image, Classic, HalfDay, DarkDay };  // None: no night light

struct Rgb {
    int32_t blue, green, red;
};

struct Weight {
    int32_t day, night;  // out of 256, indexed by LIGHTCOS / 4 + 256
};

// A relative longitude no pixel has: the left pixel was under an overlay
// and the right one must work its longitude out itself.
const int32_t kNoLongitude = INT32_MIN;

// What stays fixed for the whole pass.
struct Pass {
    int32_t R, RR, R32;
    int32_t lx, ly, lz;
    int32_t cL, sL;
    int32_t viewLon;
    ExactDivisor byFourRR, byR32;
    Magic wideFourRR, wideR32;  // the same divisors for eight pixels at a time
    Rgb land, water, back;
    const uint8_t* dayBits;
    const uint8_t* nightBits;
    const unsigned char* plane;
    uint8_t* globeBits;
    int32_t globeStride;
    const uint8_t* spriteBits;
    int32_t spriteStride;
    bool diag;  // read once: the rows may be drawn on several threads
    Weight weights[514];
};

// The row of the disc being drawn.
struct Row {
    int32_t y, hw;
    int32_t rest;      // RR - y^2
    int32_t r, lat;    // untilted view: the same for the whole row
    int32_t imageRow;  // and so is the row of the image
    uint8_t* globe;    // memory row y + R
    const uint8_t* sprite;
};

// The per-column caches of the algorithm, one set for each thread drawing
// rows.  Static rather than on the stack: the RenderThread runs on a 32 KB
// stack.
struct Caches {
    int32_t z[kMaxRadius + 1];
    int32_t r[kMaxRadius + 1];
    int32_t lat[kMaxRadius + 1];
    int32_t imageRow[kMaxRadius + 1];  // ImageRowOffset of the latitude
    int32_t relLon[kMaxRadius + 1];
};
Pass pass;
const int kMaxParts = 8;
Caches partCaches[kMaxParts];

int32_t outOfRangeCount = 0;  // LIGHTCOS outside -1024..1024, over the run

inline void Put(uint8_t* pixel, const Rgb& colour) {
    pixel[0] = static_cast<uint8_t>(colour.blue);
    pixel[1] = static_cast<uint8_t>(colour.green);
    pixel[2] = static_cast<uint8_t>(colour.red);
}

inline void PutPalette(uint8_t* pixel, int index) {
    const PaletteEntry& entry = Palette[index];
    pixel[0] = entry.blue;
    pixel[1] = entry.green;
    pixel[2] = entry.red;
}

inline int SpriteIndex(const uint8_t* spriteRow, int32_t column) {
    const uint8_t pair = spriteRow[column >> 1];
    return (column & 1) ? pair & 0x0F : pair >> 4;
}

// Rounding at the rim can push LIGHTCOS just past +-1024.
#if defined(__GNUC__)
__attribute__((noinline, cold))
#endif
int32_t
ClampLightCos(int32_t lightCos, int32_t x, int32_t y, int32_t z32) {
    if (pass.diag) {  // then the pass runs on one thread, and the lines come in order
        ++outOfRangeCount;
        if (outOfRangeCount <= 10) ConsolePrintf("Out of range LIGHTCOS: %i\n", lightCos);
        if (outOfRangeCount == 10) ConsolePrintf("*** 10+ Out of range LIGHTCOS ***\n");
        if (outOfRangeCount < 5) {
            ConsolePrintf("x, y: %i %i\n", x, y);
            ConsolePrintf("x32, y32, z32: %i %i %i\n", 32 * x, 32 * y, z32);
            ConsolePrintf("r, r2, r2x: %i %li %li\n", pass.R, static_cast<long>(pass.R * pass.R),
                          static_cast<long>(pass.RR));
            ConsolePrintf("lx, ly, lz: %li %li %li\n", static_cast<long>(pass.lx), static_cast<long>(pass.ly),
                          static_cast<long>(pass.lz));
        }
    }
    return lightCos > 1024 ? 1024 : -1024;
}

// The light as a pixel sees it; copied into locals by each row, where the
// compiler can keep it in registers (the pixel stores, being bytes, could
// alias any global, so fields of the pass would be reloaded every pixel).
struct Lighting {
    int32_t lx, lz;
    // The table index LIGHTCOS / 4 in one division, as truncating twice is
    // truncating once: (n / RR) / 4 = n / 4RR.  LIGHTCOS is within
    // -1024..1024 exactly when |n| < 1025 RR.
    ExactDivisor byFourRR;
    uint32_t inRange;
    const Weight* weights;
};

// The pixel's weights for the day and the night image.  Computed for every
// disc pixel, overlays included, so that the diagnostics match.
template <Light L>
inline Weight Weigh(const Lighting& light, int32_t x, int32_t y, int32_t lightY, int32_t z32) {
    if (L == Light::None) return Weight{256, 0};
    const int32_t n = light.lx * (32 * x) + lightY + light.lz * z32;
    const uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    if (magnitude >= light.inRange) return light.weights[ClampLightCos(n / pass.RR, x, y, z32) / 4 + 256];
    return light.weights[Divide(n, light.byFourRR) + 256];
}

// The longitude relative to the view centre of a left-half pixel (or of a
// right-half one whose mirror was not computed).
template <bool Tilted>
inline int32_t RelativeLongitude(int32_t x32, int32_t zr, int32_t r) {
    if (r == 0) return 0;
    if (Tilted && std::abs(zr) < std::abs(x32 * 1000)) {
        const int32_t lon = Acos(zr / r);
        return x32 < 0 ? -lon : lon;
    }
    int32_t lon = 90000 - Acos(x32 * 1000 / r);
    if (Tilted && zr < 0) {
        lon = 180000 - lon;
        if (lon > 180000) lon -= 360000;
    }
    return lon;
}

// The right pixel's relative longitude from its mirror on the left.  The
// quotients of the mirror are the same up to the sign (division truncates
// toward zero), LACOS(-v) = 180000 - LACOS(v), and so the result is the left
// one negated, except that 180000 (straight behind the axis) stays.
inline int32_t MirrorLongitude(int32_t left) { return left == 180000 ? left : -left; }

inline int32_t AbsoluteLongitude(int32_t relative, int32_t viewLon) {
    int32_t lon = relative + viewLon;
    if (lon > 180000) {
        lon -= 360000;
    } else if (lon < -180000) {
        lon += 360000;
    }
    return lon;
}

// Asks the memory for a texel that will be wanted soon.  On a large globe
// one row of pixels is about one row of the image, so the texel a few
// image rows below this one is the one this column reaches a few globe
// rows later; fetching it now overlaps the cache miss with the arithmetic
// of the rows in between instead of stalling the pixel that needs it
// (measured: about 15% of a tilted 1023-pixel pass).  A dozen rows, since
// eight pixels at a time reach the texel sooner: four rows left a tilted
// pass about 7% slower.
const int32_t kPrefetchRows = 12;

inline void Prefetch(const uint8_t* image, int32_t texel) {
    const int32_t ahead = texel + kPrefetchRows * IMAGE_STRIDE;
#if defined(__GNUC__)
    if (ahead < IMAGE_STRIDE * IMAGE_HEIGHT) __builtin_prefetch(image + ahead);
#else
    (void)image;
    (void)ahead;
#endif
}

// The pass reads the images.
template <Day D, Night N>
constexpr bool UsesImages() {
    return D == Day::Image || N == Night::Image;
}

// The surface colour at a point, from the pass's sources.  imageRow is
// ImageRowOffset(lat), which mirrored pixels share.
template <Light L, Day D, Night N>
inline void Shade(uint8_t* pixel, int32_t lon, int32_t lat, int32_t imageRow, Weight weight) {
    const bool needBit = D == Day::Classic || N == Night::Classic;
    const int bit = needBit ? LandBit(pass.plane, lon, lat) : 0;
    const int32_t texel = UsesImages<D, N>() ? imageRow + ImageColumnOffset(lon) : 0;

    int32_t dayBlue, dayGreen, dayRed;
    if (D == Day::Classic) {
        const Rgb& colour = bit ? pass.land : pass.water;
        dayBlue = colour.blue;
        dayGreen = colour.green;
        dayRed = colour.red;
    } else {
        Prefetch(pass.dayBits, texel);
        const uint8_t* day = pass.dayBits + texel;
        dayBlue = day[0];
        dayGreen = day[1];
        dayRed = day[2];
    }
    if (L == Light::None) {
        pixel[0] = static_cast<uint8_t>(dayBlue);
        pixel[1] = static_cast<uint8_t>(dayGreen);
        pixel[2] = static_cast<uint8_t>(dayRed);
        return;
    }
    // Both factors are non-negative, so the division by 256 is a shift.
    int32_t blue = (dayBlue * weight.day) >> 8;
    int32_t green = (dayGreen * weight.day) >> 8;
    int32_t red = (dayRed * weight.day) >> 8;
    if (N != Night::None && weight.night != 0) {
        int32_t nightBlue = 0, nightGreen = 0, nightRed = 0;
        if (N == Night::Image) {
            Prefetch(pass.nightBits, texel);
            const uint8_t* night = pass.nightBits + texel;
            nightBlue = night[0];
            nightGreen = night[1];
            nightRed = night[2];
        } else if (N == Night::Classic) {
            nightBlue = nightGreen = nightRed = bit ? 29 : 0;
        } else if (N == Night::HalfDay) {
            nightBlue = dayBlue / 2;
            nightGreen = dayGreen / 2;
            nightRed = dayRed / 2;
        } else if (N == Night::DarkDay) {
            nightBlue = dayBlue / 2 / 2;
            nightGreen = dayGreen / 2 / 2;
            nightRed = dayRed / 2 / 2;
        }
        blue += (nightBlue * weight.night) >> 8;
        green += (nightGreen * weight.night) >> 8;
        red += (nightRed * weight.night) >> 8;
    }
    pixel[0] = static_cast<uint8_t>(blue);
    pixel[1] = static_cast<uint8_t>(green);
    pixel[2] = static_cast<uint8_t>(red);
}

// What a row's pixels share, worked out once per row and kept in locals,
// where the compiler can keep it in registers.
struct RowMath {
    int32_t R, y, rest, lightY;
    int32_t r, lat, imageRow;  // the untilted view's
    const uint8_t* sprite;
    int32_t cL, sL, zrY, pY, axis2, viewLon;
    Lighting light;
    ExactDivisor byR32;
    Magic byR;  // the untilted row's r, when it is not 0
};

RowMath MathOf(const Row& row) {
    const int32_t y32 = 32 * row.y;
    return RowMath{pass.R,
                   row.y,
                   row.rest,
                   pass.ly * y32,
                   row.r,
                   row.lat,
                   row.imageRow,
                   row.sprite,
                   pass.cL,
                   pass.sL,
                   pass.sL * y32,
                   pass.cL * y32,
                   1024 * pass.RR,
                   pass.viewLon,
                   Lighting{pass.lx, pass.lz, pass.byFourRR, static_cast<uint32_t>(1025 * pass.RR), pass.weights},
                   pass.byR32,
                   MagicFor(row.r > 0 ? static_cast<uint32_t>(row.r) : 1u)};
}

// A pixel of the left half (x <= 0): it fills the caches in the order the
// algorithm computes.
template <bool Tilted, Light L, Day D, Night N>
inline void LeftPixel(const RowMath& m, int32_t x, uint8_t* pixel, int32_t& start, Caches& caches) {
    const bool needZ = Tilted || L != Light::None;
    const int32_t t = -x;
    const int32_t x32 = 32 * x;
    int32_t z32 = 0;
    if (needZ) {
        z32 = ZRoot(m.rest - x * x, start);
        caches.z[t] = z32;
    }
    const Weight weight = Weigh<L>(m.light, x, m.y, m.lightY, z32);
    int32_t zr = 0, r = m.r, lat = m.lat;
    if (Tilted) {
        zr = m.cL * z32 - m.zrY;
        const int32_t p1000 = m.sL * z32 + m.pY;
        const int32_t p = p1000 / 1000;
        r = AxisRoot(p, m.axis2, start);
        if (r < -x32) r = -x32;
        if (r < std::abs(p)) {
            lat = Acos(Divide(r * 1000, m.byR32));
            if (p < 0) lat = -lat;
        } else {
            lat = 90000 - Acos(Divide(p1000, m.byR32));
        }
        caches.r[t] = r;
        caches.lat[t] = lat;
        if (UsesImages<D, N>()) caches.imageRow[t] = ImageRowOffset(lat);
    }
    const int index = SpriteIndex(m.sprite, x + m.R);
    if (index != PALETTE_TRANSPARENT) {
        PutPalette(pixel, index);
        caches.relLon[t] = kNoLongitude;
        return;
    }
    const int32_t relative = RelativeLongitude<Tilted>(x32, zr, r);
    caches.relLon[t] = relative;
    Shade<L, D, N>(pixel, AbsoluteLongitude(relative, m.viewLon), lat, Tilted ? caches.imageRow[t] : m.imageRow,
                   weight);
}

// A pixel of the right half (x > 0), from the caches its mirror filled.
template <bool Tilted, Light L, Day D, Night N>
inline void RightPixel(const RowMath& m, int32_t x, uint8_t* pixel, const Caches& caches) {
    const bool needZ = Tilted || L != Light::None;
    const int32_t z32 = needZ ? caches.z[x] : 0;
    const Weight weight = Weigh<L>(m.light, x, m.y, m.lightY, z32);
    const int index = SpriteIndex(m.sprite, x + m.R);
    if (index != PALETTE_TRANSPARENT) {
        PutPalette(pixel, index);
        return;
    }
    const int32_t r = Tilted ? caches.r[x] : m.r;
    const int32_t lat = Tilted ? caches.lat[x] : m.lat;
    const int32_t mirror = caches.relLon[x];
    const int32_t relative = mirror != kNoLongitude
                                 ? MirrorLongitude(mirror)
                                 : RelativeLongitude<Tilted>(32 * x, Tilted ? m.cL * z32 - m.zrY : 0, r);
    Shade<L, D, N>(pixel, AbsoluteLongitude(relative, m.viewLon), lat, Tilted ? caches.imageRow[x] : m.imageRow,
                   weight);
}

// The disc of one row, x = -hw..hw: the left half fills the caches, the
// right half reads them.
template <bool Tilted, Light L, Day D, Night N>
void DrawDisc(const Row& row, int32_t& sqrtStart, Caches& caches) {
    const RowMath m = MathOf(row);
    int32_t start = sqrtStart;  // in a register for the whole row
    uint8_t* pixel = row.globe + 3 * (m.R - row.hw);
    for (int32_t x = -row.hw; x <= 0; ++x, pixel += 3) LeftPixel<Tilted, L, D, N>(m, x, pixel, start, caches);
    for (int32_t x = 1; x <= row.hw; ++x, pixel += 3) RightPixel<Tilted, L, D, N>(m, x, pixel, caches);
    sqrtStart = start;
}

// ---------------------------------------------------------------------------
// Eight pixels at a time
//
// On a processor with AVX2 the disc is drawn eight pixels at once.  Each
// step of the scalar pixel has an exact vector form: a division by a value
// fixed for the pass or the row is a multiply and a shift (see MagicFor), a
// division by a value of each pixel a double-precision division truncated,
// the square roots are the same correctly rounded root, and the tables are
// gathered.
// What the vector form does not handle -- an ambiguous LSQRT or one that
// keeps its start value, a LIGHTCOS or LACOS argument out of range, an
// overlay, a texel at the very end of an image, a mirror that worked its
// longitude out itself -- sends the whole group of eight to the scalar
// pixels, which then draw it exactly as they always have.  Nothing of a
// group is written before it is known to need no such help.

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define QV_WIDE_PIXELS 1
#define WIDE_TARGET __attribute__((target("avx2")))

WIDE_TARGET inline __m256i Wide(int32_t v) { return _mm256_set1_epi32(v); }

// trunc(a / b) for int32 a and positive b, as C divides: a quotient cannot
// come within rounding of an integer it is not.
WIDE_TARGET inline __m256i DivideLanes(__m256i a, __m256i b) {
    const __m256d low =
        _mm256_div_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(a)), _mm256_cvtepi32_pd(_mm256_castsi256_si128(b)));
    const __m256d high = _mm256_div_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(a, 1)),
                                       _mm256_cvtepi32_pd(_mm256_extracti128_si256(b, 1)));
    return _mm256_set_m128i(_mm256_cvttpd_epi32(high), _mm256_cvttpd_epi32(low));
}

WIDE_TARGET inline __m256i DivideUnsigned(__m256i n, Magic magic) {
    const __m256i m = _mm256_set1_epi64x(magic.multiplier);
    const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(magic.shift));
    const __m256i even = _mm256_srl_epi64(_mm256_mul_epu32(n, m), shift);
    const __m256i odd = _mm256_srl_epi64(_mm256_mul_epu32(_mm256_srli_epi64(n, 32), m), shift);
    return _mm256_blend_epi32(even, _mm256_slli_epi64(odd, 32), 0xAA);
}

// trunc(n / d), as C divides, for |n| < 2^31.
WIDE_TARGET inline __m256i DivideSigned(__m256i n, Magic magic) {
    return _mm256_sign_epi32(DivideUnsigned(_mm256_abs_epi32(n), magic), n);
}

WIDE_TARGET inline __m256i FloorRoots(__m256i n) {
    const __m256d low = _mm256_sqrt_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(n)));
    const __m256d high = _mm256_sqrt_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(n, 1)));
    return _mm256_set_m128i(_mm256_cvttpd_epi32(high), _mm256_cvttpd_epi32(low));
}

WIDE_TARGET inline bool AnyLane(__m256i mask) { return _mm256_movemask_epi8(mask) != 0; }

// Acos of every lane; *outside collects the lanes LACOS must answer.
WIDE_TARGET inline __m256i Acoses(__m256i v, __m256i* outside) {
    const __m256i magnitude = _mm256_abs_epi32(v);
    const __m256i limit = Wide(1000);
    *outside = _mm256_or_si256(*outside, _mm256_cmpgt_epi32(magnitude, limit));
    const __m256i entry = _mm256_i32gather_epi32(ACOSTAB, _mm256_min_epi32(magnitude, limit), 4);
    const __m256i twice = _mm256_add_epi32(entry, entry);
    return _mm256_blendv_epi8(twice, _mm256_sub_epi32(Wide(180000), twice),
                              _mm256_cmpgt_epi32(_mm256_setzero_si256(), v));
}

// The order the lanes are kept in the caches of the left half, whose index
// is -x.
WIDE_TARGET inline __m256i Reversed(__m256i v) {
    return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

WIDE_TARGET inline void StoreLanes(int32_t* at, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), v); }

WIDE_TARGET inline __m256i LoadLanes(const int32_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Whether the eight pixels from column c have no overlay.
__attribute__((always_inline)) inline bool NoOverlay(const uint8_t* spriteRow, int32_t column) {
    for (int32_t i = 0; i < 8; ++i) {
        if (SpriteIndex(spriteRow, column + i) != PALETTE_TRANSPARENT) return false;
    }
    return true;
}

// The weights of eight pixels, as Weigh.
struct Weights8 {
    __m256i day, night;
};

template <Light L>
WIDE_TARGET inline Weights8 WeighEight(const RowMath& m, __m256i x, __m256i z32, __m256i* outside) {
    if (L == Light::None) return Weights8{Wide(256), _mm256_setzero_si256()};
    const __m256i n = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(Wide(m.light.lx), _mm256_slli_epi32(x, 5)), Wide(m.lightY)),
        _mm256_mullo_epi32(Wide(m.light.lz), z32));
    *outside = _mm256_or_si256(
        *outside, _mm256_cmpgt_epi32(_mm256_abs_epi32(n), Wide(static_cast<int32_t>(m.light.inRange) - 1)));
    const __m256i index = _mm256_add_epi32(DivideSigned(n, pass.wideFourRR), Wide(256));
    const __m256i safe = _mm256_min_epi32(_mm256_max_epi32(index, _mm256_setzero_si256()), Wide(513));
    const int* table = reinterpret_cast<const int*>(m.light.weights);
    return Weights8{_mm256_i32gather_epi32(table, safe, 8), _mm256_i32gather_epi32(table + 1, safe, 8)};
}

WIDE_TARGET inline __m256i AbsoluteLongitudes(__m256i relative, int32_t viewLon) {
    __m256i lon = _mm256_add_epi32(relative, Wide(viewLon));
    lon = _mm256_sub_epi32(lon, _mm256_and_si256(_mm256_cmpgt_epi32(lon, Wide(180000)), Wide(360000)));
    return _mm256_add_epi32(lon, _mm256_and_si256(_mm256_cmpgt_epi32(Wide(-180000), lon), Wide(360000)));
}

inline int32_t Packed(const Rgb& colour) { return colour.blue | colour.green << 8 | colour.red << 16; }

// (channel * weight) >> 8 for every channel of eight colours packed as
// blue | green << 8 | red << 16, in 16-bit lanes: a channel is at most 255
// and a weight at most 256, so each product fits.  The lanes come in the
// order of the byte unpacking, which the packing at the end undoes.
WIDE_TARGET inline void Weighted(__m256i colours, __m256i weight, __m256i* low, __m256i* high) {
    const __m256i both = _mm256_or_si256(weight, _mm256_slli_epi32(weight, 16));
    const __m256i zero = _mm256_setzero_si256();
    *low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(colours, zero), _mm256_unpacklo_epi32(both, both)),
                             8);
    *high = _mm256_srli_epi16(
        _mm256_mullo_epi16(_mm256_unpackhi_epi8(colours, zero), _mm256_unpackhi_epi32(both, both)), 8);
}

// Shade for eight pixels: their colours as blue | green << 8 | red << 16,
// or false when a texel lies too near an image's end to be gathered whole.
template <Light L, Day D, Night N>
WIDE_TARGET inline bool ShadeEight(__m256i lon, __m256i lat, __m256i imageRow, const Weights8& weight,
                                   __m256i* colours) {
    const bool needBit = D == Day::Classic || N == Night::Classic;
    __m256i land = _mm256_setzero_si256();
    if (needBit) {
        const __m256i mx =
            DivideUnsigned(_mm256_mullo_epi32(_mm256_add_epi32(lon, Wide(180000)), Wide(1799)), MagicFor(360000));
        const __m256i my =
            DivideUnsigned(_mm256_mullo_epi32(_mm256_add_epi32(lat, Wide(90000)), Wide(899)), MagicFor(180000));
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(my, Wide(LANDMAP_ROW_BYTES)), _mm256_srli_epi32(mx, 3));
        const __m256i bytes = _mm256_i32gather_epi32(reinterpret_cast<const int*>(pass.plane), at, 1);
        const __m256i bit = _mm256_and_si256(
            _mm256_srlv_epi32(bytes, _mm256_sub_epi32(Wide(7), _mm256_and_si256(mx, Wide(7)))), Wide(1));
        land = _mm256_cmpeq_epi32(bit, Wide(1));
    }
    __m256i dayTexels = _mm256_setzero_si256();
    __m256i nightTexels = _mm256_setzero_si256();
    if (UsesImages<D, N>()) {
        const __m256i ix = DivideUnsigned(
            _mm256_mullo_epi32(_mm256_add_epi32(lon, Wide(180000)), Wide(IMAGE_WIDTH - 1)), MagicFor(360000));
        const __m256i texel = _mm256_add_epi32(imageRow, _mm256_mullo_epi32(ix, Wide(3)));
        // A gather reads four bytes: the image's last texel has only three.
        if (AnyLane(_mm256_cmpgt_epi32(texel, Wide(IMAGE_STRIDE * IMAGE_HEIGHT - 4)))) return false;
        if (D == Day::Image) {
            Prefetch(pass.dayBits, _mm256_extract_epi32(texel, 0));
            Prefetch(pass.dayBits, _mm256_extract_epi32(texel, 7));
            dayTexels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(pass.dayBits), texel, 1);
        }
        if (N == Night::Image) {
            Prefetch(pass.nightBits, _mm256_extract_epi32(texel, 0));
            Prefetch(pass.nightBits, _mm256_extract_epi32(texel, 7));
            nightTexels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(pass.nightBits), texel, 1);
        }
    }
    const __m256i day = D == Day::Classic ? _mm256_blendv_epi8(Wide(Packed(pass.water)), Wide(Packed(pass.land)), land)
                                          : _mm256_and_si256(dayTexels, Wide(0xFFFFFF));
    if (L == Light::None) {
        *colours = day;
        return true;
    }
    __m256i low, high;
    Weighted(day, weight.day, &low, &high);
    if (N != Night::None) {
        // A zero night weight adds nothing, as the scalar pixel's test of
        // it skips nothing.
        __m256i night;
        if (N == Night::Image) {
            night = _mm256_and_si256(nightTexels, Wide(0xFFFFFF));
        } else if (N == Night::Classic) {
            night = _mm256_and_si256(land, Wide(0x1D1D1D));  // 29 in each channel
        } else if (N == Night::HalfDay) {
            night = _mm256_and_si256(_mm256_srli_epi32(day, 1), Wide(0x7F7F7F));
        } else {
            night = _mm256_and_si256(_mm256_srli_epi32(day, 2), Wide(0x3F3F3F));
        }
        __m256i nightLow, nightHigh;
        Weighted(night, weight.night, &nightLow, &nightHigh);
        low = _mm256_add_epi16(low, nightLow);
        high = _mm256_add_epi16(high, nightHigh);
    }
    // Each channel is kept to its low byte, as the scalar pixel's store
    // keeps it, before the bytes are packed together again.
    const __m256i byte = _mm256_set1_epi16(0xFF);
    *colours = _mm256_packus_epi16(_mm256_and_si256(low, byte), _mm256_and_si256(high, byte));
    return true;
}

// Eight colours to 24 bytes of the row, exactly: the bytes after them may
// already hold the margin.
WIDE_TARGET inline void PutEight(uint8_t* pixel, __m256i colours) {
    const __m256i packing = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                             0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i packed = _mm256_shuffle_epi8(colours, packing);
    const __m128i low = _mm256_castsi256_si128(packed);
    const __m128i high = _mm256_extracti128_si256(packed, 1);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel), low);
    const int32_t lowRest = _mm_extract_epi32(low, 2);
    memcpy(pixel + 8, &lowRest, 4);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel + 12), high);
    const int32_t highRest = _mm_extract_epi32(high, 2);
    memcpy(pixel + 20, &highRest, 4);
}

// Left-half pixels x0..x0+7, all left of the middle.  False, with nothing
// written but caches the scalar pixels rewrite, when the group needs them.
template <bool Tilted, Light L, Day D, Night N>
WIDE_TARGET bool LeftEight(const RowMath& m, int32_t x0, uint8_t* pixel, int32_t& start, Caches& caches) {
    if (!NoOverlay(m.sprite, x0 + m.R)) return false;
    const bool needZ = Tilted || L != Light::None;
    const __m256i one = Wide(1);
    const __m256i x = _mm256_add_epi32(Wide(x0), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i x32 = _mm256_slli_epi32(x, 5);
    __m256i outside = _mm256_setzero_si256();
    __m256i z32 = _mm256_setzero_si256();
    if (needZ) {
        const __m256i k = _mm256_sub_epi32(Wide(m.rest), _mm256_mullo_epi32(x, x));
        if (AnyLane(_mm256_cmpgt_epi32(one, k))) return false;  // a root of 0 keeps the start
        const __m256i n = _mm256_slli_epi32(k, 10);
        z32 = FloorRoots(n);
        const __m256i next = _mm256_add_epi32(z32, one);
        if (AnyLane(_mm256_cmpeq_epi32(_mm256_mullo_epi32(next, next), _mm256_add_epi32(n, one)))) return false;
    }
    const Weights8 weight = WeighEight<L>(m, x, z32, &outside);
    __m256i zr = _mm256_setzero_si256(), r = Wide(m.r), lat = Wide(m.lat), imageRow = Wide(m.imageRow);
    __m256i axisRoot = _mm256_setzero_si256();
    if (Tilted) {
        zr = _mm256_sub_epi32(_mm256_mullo_epi32(Wide(m.cL), z32), Wide(m.zrY));
        const __m256i p1000 = _mm256_add_epi32(_mm256_mullo_epi32(Wide(m.sL), z32), Wide(m.pY));
        const __m256i p = DivideSigned(p1000, MagicFor(1000));
        const __m256i magnitude = _mm256_abs_epi32(p);
        const __m256i entry =
            _mm256_and_si256(_mm256_i32gather_epi32(reinterpret_cast<const int*>(axisRoots),
                                                    _mm256_min_epi32(magnitude, Wide(kAxisEntries - 1)), 2),
                             Wide(0xFFFF));
        if (!_mm256_testz_si256(entry, Wide(kAmbiguous | kKeepsStart))) return false;
        axisRoot = entry;
        r = _mm256_max_epi32(entry, _mm256_sub_epi32(_mm256_setzero_si256(), x32));
        const __m256i nearPole = _mm256_cmpgt_epi32(magnitude, r);  // r < |p|
        const __m256i arc =
            Acoses(DivideSigned(_mm256_blendv_epi8(p1000, _mm256_mullo_epi32(r, Wide(1000)), nearPole), pass.wideR32),
                   &outside);
        const __m256i south = _mm256_cmpgt_epi32(_mm256_setzero_si256(), p);
        const __m256i polar = _mm256_blendv_epi8(arc, _mm256_sub_epi32(_mm256_setzero_si256(), arc), south);
        lat = _mm256_blendv_epi8(_mm256_sub_epi32(Wide(90000), arc), polar, nearPole);
        if (UsesImages<D, N>()) {
            const __m256i iy = DivideUnsigned(
                _mm256_mullo_epi32(_mm256_add_epi32(lat, Wide(90000)), Wide(IMAGE_HEIGHT - 1)), MagicFor(180000));
            imageRow = _mm256_mullo_epi32(_mm256_sub_epi32(Wide(IMAGE_HEIGHT - 1), iy), Wide(IMAGE_STRIDE));
        }
    }
    // The relative longitude: every x here is negative, so r >= 32 in a
    // tilted view; an untilted row with r = 0 is left to the scalar pixels.
    __m256i relative;
    const __m256i across = _mm256_mullo_epi32(x32, Wide(1000));
    if (Tilted) {
        const __m256i side = _mm256_cmpgt_epi32(_mm256_abs_epi32(across), _mm256_abs_epi32(zr));
        const __m256i arc = Acoses(DivideLanes(_mm256_blendv_epi8(across, zr, side), r), &outside);
        __m256i lon = _mm256_sub_epi32(Wide(90000), arc);
        lon = _mm256_blendv_epi8(lon, _mm256_sub_epi32(Wide(180000), lon),
                                 _mm256_cmpgt_epi32(_mm256_setzero_si256(), zr));
        lon = _mm256_sub_epi32(lon, _mm256_and_si256(_mm256_cmpgt_epi32(lon, Wide(180000)), Wide(360000)));
        relative = _mm256_blendv_epi8(lon, _mm256_sub_epi32(_mm256_setzero_si256(), arc), side);
    } else {
        if (m.r == 0) return false;
        relative = _mm256_sub_epi32(Wide(90000), Acoses(DivideSigned(across, m.byR), &outside));
    }
    if (AnyLane(outside)) return false;
    __m256i colours;
    if (!ShadeEight<L, D, N>(AbsoluteLongitudes(relative, m.viewLon), lat, imageRow, weight, &colours)) return false;

    const int32_t first = -(x0 + 7);  // the cache index of the last lane
    if (needZ) StoreLanes(caches.z + first, Reversed(z32));
    if (Tilted) {
        StoreLanes(caches.r + first, Reversed(r));
        StoreLanes(caches.lat + first, Reversed(lat));
        if (UsesImages<D, N>()) StoreLanes(caches.imageRow + first, Reversed(imageRow));
    }
    StoreLanes(caches.relLon + first, Reversed(relative));
    PutEight(pixel, colours);
    // LSQRT's start value as the last lane's calls leave it.
    if (Tilted) {
        start = _mm256_extract_epi32(axisRoot, 7);
    } else if (needZ) {
        start = _mm256_extract_epi32(z32, 7);
    }
    return true;
}

// Right-half pixels x0..x0+7 (x0 >= 1), from the caches.
template <bool Tilted, Light L, Day D, Night N>
WIDE_TARGET bool RightEight(const RowMath& m, int32_t x0, uint8_t* pixel, const Caches& caches) {
    if (!NoOverlay(m.sprite, x0 + m.R)) return false;
    const bool needZ = Tilted || L != Light::None;
    const __m256i x = _mm256_add_epi32(Wide(x0), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i mirror = LoadLanes(caches.relLon + x0);
    if (AnyLane(_mm256_cmpeq_epi32(mirror, Wide(kNoLongitude)))) return false;
    __m256i outside = _mm256_setzero_si256();
    const __m256i z32 = needZ ? LoadLanes(caches.z + x0) : _mm256_setzero_si256();
    const Weights8 weight = WeighEight<L>(m, x, z32, &outside);
    if (AnyLane(outside)) return false;
    const __m256i relative = _mm256_blendv_epi8(_mm256_sub_epi32(_mm256_setzero_si256(), mirror), mirror,
                                                _mm256_cmpeq_epi32(mirror, Wide(180000)));
    const __m256i lat = Tilted ? LoadLanes(caches.lat + x0) : Wide(m.lat);
    const __m256i imageRow = Tilted && UsesImages<D, N>() ? LoadLanes(caches.imageRow + x0) : Wide(m.imageRow);
    __m256i colours;
    if (!ShadeEight<L, D, N>(AbsoluteLongitudes(relative, m.viewLon), lat, imageRow, weight, &colours)) return false;
    PutEight(pixel, colours);
    return true;
}

template <bool Tilted, Light L, Day D, Night N>
WIDE_TARGET void DrawDiscWide(const Row& row, int32_t& sqrtStart, Caches& caches) {
    const RowMath m = MathOf(row);
    int32_t start = sqrtStart;
    uint8_t* pixel = row.globe + 3 * (m.R - row.hw);
    int32_t x = -row.hw;
    for (; x + 7 < 0; x += 8, pixel += 24) {
        if (LeftEight<Tilted, L, D, N>(m, x, pixel, start, caches)) continue;
        for (int32_t i = 0; i < 8; ++i) LeftPixel<Tilted, L, D, N>(m, x + i, pixel + 3 * i, start, caches);
    }
    for (; x <= 0; ++x, pixel += 3) LeftPixel<Tilted, L, D, N>(m, x, pixel, start, caches);
    for (; x + 7 <= row.hw; x += 8, pixel += 24) {
        if (RightEight<Tilted, L, D, N>(m, x, pixel, caches)) continue;
        for (int32_t i = 0; i < 8; ++i) RightPixel<Tilted, L, D, N>(m, x + i, pixel + 3 * i, caches);
    }
    for (; x <= row.hw; ++x, pixel += 3) RightPixel<Tilted, L, D, N>(m, x, pixel, caches);
    sqrtStart = start;
}
#endif

// Outside the disc: the overlay's colour where there is one, else the
// background.  A byte 0x77 at an even column is two empty pixels, written
// together; at x = R (the last column) the byte's second pixel lies beyond
// the picture.
void DrawMargin(const Row& row, int32_t from, int32_t to) {
    const int32_t R = pass.R;
    const Rgb back = pass.back;
    for (int32_t x = from; x <= to;) {
        const int32_t column = x + R;
        uint8_t* pixel = row.globe + 3 * column;
        if ((column & 1) == 0 && x != R && row.sprite[column >> 1] == 0x77) {
            Put(pixel, back);
            Put(pixel + 3, back);
            x += 2;
            continue;
        }
        const int index = SpriteIndex(row.sprite, column);
        if (index != PALETTE_TRANSPARENT) {
            PutPalette(pixel, index);
        } else {
            Put(pixel, back);
        }
        ++x;
    }
}

using DiscRoutine = void (*)(const Row&, int32_t&, Caches&);

bool vectorsWanted = true;  // tests turn them off to check the scalar pixels
bool widePixels = false;    // for this pass: wanted, and the processor has them

bool ProcessorHasWidePixels() {
#if QV_WIDE_PIXELS
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

template <bool Tilted, Light L, Day D, Night N>
DiscRoutine Disc() {
#if QV_WIDE_PIXELS
    if (widePixels) return &DrawDiscWide<Tilted, L, D, N>;
#endif
    return &DrawDisc<Tilted, L, D, N>;
}

template <bool Tilted, Light L, Day D>
DiscRoutine ChooseNight(Night night) {
    if (L != Light::Sun) return Disc<Tilted, L, D, Night::None>();
    switch (night) {
    case Night::Image:
        return Disc<Tilted, L, D, Night::Image>();
    case Night::Classic:
        return Disc<Tilted, L, D, Night::Classic>();
    case Night::HalfDay:
        return Disc<Tilted, L, D, Night::HalfDay>();
    case Night::DarkDay:
        return Disc<Tilted, L, D, Night::DarkDay>();
    case Night::None:
        break;
    }
    return Disc<Tilted, L, D, Night::None>();
}

template <bool Tilted, Light L>
DiscRoutine ChooseDay(Day day, Night night) {
    return day == Day::Classic ? ChooseNight<Tilted, L, Day::Classic>(night)
                               : ChooseNight<Tilted, L, Day::Image>(night);
}

template <bool Tilted>
DiscRoutine ChooseLight(Light light, Day day, Night night) {
    switch (light) {
    case Light::Sun:
        return ChooseDay<Tilted, Light::Sun>(day, night);
    case Light::Shade:
        return ChooseDay<Tilted, Light::Shade>(day, night);
    case Light::None:
        break;
    }
    return ChooseDay<Tilted, Light::None>(day, night);
}

Rgb FromPalette(int32_t index) {
    const PaletteEntry& entry = Palette[index >= 0 && index < PALETTE_SIZE ? index : 0];
    return Rgb{entry.blue, entry.green, entry.red};
}

void FillWeights(const PassInputs& in) {
    Weight* w = pass.weights;
    for (int32_t k = 0; k < 514; ++k) w[k] = Weight{0, 0};
    if (in.sunlight) {
        const int32_t t = (LCOS(in.twilight + 90000) * 256) / 1000 + 256;
        for (int32_t k = 256; k <= 513; ++k) w[k].day = in.shading ? (128 * (k - 256) + 128) / 256 + 128 : 256;
        if (t < 256) {
            const int32_t band = 256 - t;
            for (int32_t k = t; k <= 256; ++k) {
                const int32_t i = k - t;
                w[k].day = in.shading ? (128 * i + band / 2) / band : (256 * i + band / 2) / band;
                w[k].night = in.shading ? (160 * (band - i) + band / 2) / band : (256 * (band - i) + band / 2) / band;
            }
        }
        for (int32_t k = 0; k < t; ++k) w[k].night = in.shading ? 160 : 256;
    } else {
        for (int32_t k = 0; k <= 513; ++k) w[k].day = in.shading ? (224 * k + 256) / 512 + 32 : 256;
    }
}

// A plane of water for a pass that has no map (only when the map failed to
// unpack, in which case the RenderThread draws nothing anyway).  Plain
// zeroed storage: nothing to destroy at exit.
const unsigned char kWaterPlane[LANDMAP_PLANE_BYTES] = {};

// ---------------------------------------------------------------------------
// Sharing the rows among the cores
//
// The rows are dealt out in chunks from the top to whichever thread is
// free, so that a core another program keeps busy simply draws less.  The
// one thing a row takes over from the rows above it is LSQRT's start value,
// and that decides a result only when n + 1 is a perfect square (see
// RootEntry).  So each chunk begins with exactly the start value the rows
// above would have left: after nearly every row that is the root of its
// middle pixel's z (and of that pixel's axis distance), and the rare row
// whose calls all leave the start open is replayed from the row above it.

struct Sharing {
    int32_t top;         // the first row of the pass
    int32_t startAtTop;  // LSQRT's start value there
    int32_t chunkRows, chunks;
    bool tilted, needZ;
    DiscRoutine drawDisc;
    std::atomic<int32_t> nextChunk;
    // Per row, at index y + R: drawn yet, and LSQRT's start value after it.
    std::atomic<uint8_t> drawn[2 * kMaxRadius + 1];
    int32_t startAfter[2 * kMaxRadius + 1];
    // Progress, kept by the RenderThread alone.
    int32_t* resumeRows;
    int32_t first;  // the first row not yet made visible
    int64_t lastProgress;
};
Sharing sharing;

int sharingThreads = 0;  // 0: one per core
int32_t sharingChunkRows = 16;
int32_t stripInterval = 11;

// The LSQRT calls DrawDisc makes from pixel x = from to the middle of a
// row, for the start value they leave.
void ReplayLeftHalf(int32_t rest, int32_t from, int32_t pY, int32_t axis2, int32_t& start) {
    for (int32_t x = from; x <= 0; ++x) {
        const int32_t z32 = ZRoot(rest - x * x, start);
        if (sharing.tilted) AxisRoot((pass.sL * z32 + pY) / 1000, axis2, start);
    }
}

// LSQRT's start value after row y, had it been `before` when the row
// began; *fixed tells whether the row's own calls settled it, so that
// `before` did not matter.  The calls are the ones DrawRow makes, in order.
int32_t StartAfterRow(int32_t y, int32_t before, bool* fixed) {
    const int32_t rest = pass.RR - y * y;
    const int32_t pY = pass.cL * (32 * y);
    const int32_t axis2 = 1024 * pass.RR;
    if (sharing.needZ) {
        // The last pixel whose z settles the start (nearly always the middle
        // one), then the calls after it.  Pixels down to -floor(sqrt(rest))
        // are drawn whatever the row's half width came out as.
        const int32_t low = FloorRoot(rest);
        for (int32_t x = 0; x >= -low; --x) {
            if (!ZFixesStart(rest - x * x)) continue;
            int32_t start = 0;
            ReplayLeftHalf(rest, x, pY, axis2, start);
            *fixed = true;
            return start;
        }
    }
    // No pixel settles it: the whole row, from `before`.
    int32_t start = before;
    *fixed = FixesStart(rest);
    const int32_t hw = Root(rest, start);
    if (!sharing.tilted) {
        *fixed = *fixed || ZFixesStart(rest);
        ZRoot(rest, start);
    }
    if (sharing.needZ) ReplayLeftHalf(rest, -hw, pY, axis2, start);
    return start;
}

// LSQRT's start value when row y0 begins, as drawing every row from the top
// would have left it: up to the nearest row that settles it by itself (or
// to the top, where the pass's own start value holds), then down again.
int32_t StartBefore(int32_t y0) {
    int32_t from = y0 + 1;
    bool fixed = false;
    int32_t start = StartAfterRow(from, 0, &fixed);
    while (!fixed && from < sharing.top) start = StartAfterRow(++from, 0, &fixed);
    if (!fixed) start = StartAfterRow(from, sharing.startAtTop, &fixed);
    for (int32_t y = from - 1; y > y0; --y) start = StartAfterRow(y, start, &fixed);
    return start;
}

void DrawRow(int32_t y, int32_t& start, Caches& caches) {
    const int32_t R = pass.R;
    Row row;
    row.y = y;
    row.rest = pass.RR - y * y;
    row.globe = pass.globeBits + static_cast<size_t>(y + R) * pass.globeStride;
    row.sprite = pass.spriteBits + static_cast<size_t>(y + R) * pass.spriteStride;
    row.hw = Root(row.rest, start);
    row.r = 0;
    row.lat = 0;
    row.imageRow = 0;
    if (!sharing.tilted) {
        row.r = ZRoot(row.rest, start);
        row.lat = 90000 - Acos(y * 1000 / R);
        row.imageRow = ImageRowOffset(row.lat);
    }
    DrawMargin(row, -R, -row.hw - 1);
    DrawMargin(row, row.hw, R);
    sharing.drawDisc(row, start, caches);
}

// The lowest row of the unbroken run of drawn rows from the first one not
// yet made visible (one above it when there is none).
int32_t DrawnDownTo() {
    const int32_t R = pass.R;
    int32_t y = sharing.first;
    while (y >= -R && sharing.drawn[y + R].load(std::memory_order_acquire)) --y;
    return y + 1;
}

// After each row of the RenderThread: the strips of showDraw.  False when
// a redraw request stops the pass.
bool Progress() {
    if (GlobeSettings.interruptDrawing) return false;
    if (!GlobeSettings.showDraw) return true;
    const int64_t now = MonotonicMs();
    if (now - sharing.lastProgress > stripInterval || now < sharing.lastProgress) {
        sharing.lastProgress = now;
        const int32_t done = DrawnDownTo();
        InvalidateGlobeRows(sharing.first + pass.R, done + pass.R);
        sharing.first = done - 1;
        if (GlobeSettings.interruptDrawing) return false;
        *sharing.resumeRows = pass.R - done;
    }
    return true;
}

// One thread's share: chunk after chunk until none is left or a redraw
// request stops the pass.  Part 0 is the RenderThread; it takes the first
// chunk itself, so that the top row is always the first drawn, and checks
// for a request after each of its rows, as the pass always has.  The
// helpers check before each row, so that a request stops them at once.
void DrawShare(void*, int part) {
    const int32_t R = pass.R;
    Caches& caches = partCaches[part];
    int32_t chunk = part == 0 ? 0 : sharing.nextChunk.fetch_add(1);
    while (chunk < sharing.chunks) {
        const int32_t y0 = sharing.top - chunk * sharing.chunkRows;
        const int32_t y1 = y0 - sharing.chunkRows + 1 > -R ? y0 - sharing.chunkRows + 1 : -R;
        int32_t start = chunk == 0 ? sharing.startAtTop : StartBefore(y0);
        TouchGlobeRowsFrom(y1 + R);
        for (int32_t y = y0; y >= y1; --y) {
            if (part != 0 && GlobeSettings.interruptDrawing) return;
            DrawRow(y, start, caches);
            sharing.startAfter[y + R] = start;
            sharing.drawn[y + R].store(1, std::memory_order_release);
            if (part == 0 && !Progress()) return;
        }
        chunk = sharing.nextChunk.fetch_add(1);
    }
}

}  // namespace

void SetSurfaceVectors(bool wanted) { vectorsWanted = wanted; }

void SetStripInterval(int32_t ms) { stripInterval = ms > 0 ? ms : 0; }

void SetSurfaceSharing(int threads, int32_t chunkRows) {
    sharingThreads = threads > 0 ? threads : 0;
    sharingChunkRows = chunkRows > 0 ? chunkRows : 16;
}

bool SurfacePass(const PassInputs& in, int32_t* resumeRows) {
    const int32_t R = Bitmaps.radius;
    const int32_t size = 2 * R + 1;
    if (R < 1 || R > kMaxRadius || !Bitmaps.globe.bits || !Bitmaps.sprite.bits || Bitmaps.globe.size != size ||
        Bitmaps.sprite.size != size) {
        return true;  // nothing to draw on
    }

    // The sources.  An image that is wanted but missing falls back to the
    // classic map, as the setting itself does when an image cannot be had.
    Day day = in.dayImageClassic || !Bitmaps.day.bits ? Day::Classic : Day::Image;
    Night night = Night::HalfDay;
    if ((in.nightImageDefault || in.nightImageFile) && Bitmaps.night.bits) {
        night = Night::Image;
    } else if (in.nightImageBlack) {
        night = Night::None;  // black adds nothing to the day part
    } else if (in.nightImageClassic || in.nightImageDefault || in.nightImageFile) {
        night = Night::Classic;
    } else if (in.nightImageDarkDay) {
        night = Night::DarkDay;
    }
    const Light light = in.sunlight ? Light::Sun : in.shading ? Light::Shade : Light::None;
    const bool tilted = in.viewLat != 0;

    int32_t resume = *resumeRows;
    if (resume < 0 || resume > 2 * R) resume = 0;

    pass.R = R;
    pass.RR = R * (R + 1);
    pass.R32 = LSQRT(1024 * pass.RR);
    pass.viewLon = in.viewLon % 360000;
    if (pass.viewLon > 180000) pass.viewLon -= 360000;
    if (pass.viewLon < -180000) pass.viewLon += 360000;
    pass.byFourRR = MakeDivisor(4 * pass.RR);
    pass.byR32 = MakeDivisor(pass.R32);
    pass.wideFourRR = MagicFor(static_cast<uint32_t>(4 * pass.RR));
    pass.wideR32 = MagicFor(static_cast<uint32_t>(pass.R32));
    pass.dayBits = Bitmaps.day.bits;
    pass.nightBits = Bitmaps.night.bits;
    pass.plane = Bitmaps.landPlane ? Bitmaps.landPlane : kWaterPlane;
    pass.globeBits = Bitmaps.globe.bits;
    pass.globeStride = Bitmaps.globe.stride;
    pass.spriteBits = Bitmaps.sprite.bits;
    pass.spriteStride = Bitmaps.sprite.stride;
    pass.diag = GlobeSettings.diag != 0;

    // 1. The light, in x32 units toward it.
    pass.lx = pass.ly = pass.lz = 0;
    if (in.sunlight) {
        int32_t declination, subSolarLon;
        SunPosition(-in.userOffset, &declination, &subSolarLon);
        if (pass.diag) {
            ConsolePrintf("Sun latitude/longitude: %s %s\n", FormatThousandths(declination).c_str(),
                          FormatThousandths(subSolarLon).c_str());
        }
        LL2PEL(subSolarLon, declination, true, &pass.lx, &pass.ly, &pass.lz);
    } else if (in.shading) {
        // A fixed light from the upper left, in front.
        pass.lx = -(R * 1824) / 100;
        pass.ly = (R * 2144) / 100;
        pass.lz = LSQRT(1024 * pass.RR - pass.lx * pass.lx - pass.ly * pass.ly);
    }

    // 2. and 3. Weights and colours.
    FillWeights(in);
    pass.land = FromPalette(in.landColor);
    pass.water = FromPalette(in.waterColor);
    pass.back = FromPalette(in.backIndex);

    // 4. Timers.
    if (pass.diag) ConsolePrintf("Starting globe draw\n");
    const int64_t started = MonotonicMs();

    // 5. Tilt.
    pass.cL = tilted ? LCOS(in.viewLat) : 0;
    pass.sL = tilted ? LSIN(in.viewLat) : 0;

    if (tilted) PrepareAxisRoots(pass.RR);

    // 6. The rows, shared out.  From here on LSQRT's start value travels
    // with the rows and is handed back when the pass leaves, so the next
    // caller sees what it would have seen after the same calls of LSQRT.
    sharing.top = R - resume;
    sharing.startAtTop = LsqrtStartValue;
    sharing.tilted = tilted;
    sharing.needZ = tilted || light != Light::None;
    static const bool processorHasThem = ProcessorHasWidePixels();
    widePixels = vectorsWanted && processorHasThem;
    sharing.drawDisc = tilted ? ChooseLight<true>(light, day, night) : ChooseLight<false>(light, day, night);
    sharing.chunkRows = sharingChunkRows;
    const int32_t rows = sharing.top + R + 1;
    sharing.chunks = (rows + sharing.chunkRows - 1) / sharing.chunkRows;
    sharing.nextChunk.store(1, std::memory_order_relaxed);
    for (int32_t y = -R; y <= sharing.top; ++y) sharing.drawn[y + R].store(0, std::memory_order_relaxed);
    sharing.resumeRows = resumeRows;
    sharing.first = sharing.top;
    sharing.lastProgress = started;
    // With diag the out-of-range lines of LIGHTCOS must come in row order.
    int parts = pass.diag ? 1 : sharingThreads > 0 ? sharingThreads : ParallelWidth();
    if (parts > kMaxParts) parts = kMaxParts;
    if (parts > sharing.chunks) parts = sharing.chunks;
    RunInParallel(DrawShare, nullptr, parts);

    // Every thread has stopped: make the unbroken run of rows from the top
    // visible, and leave LSQRT as the last of them left it.
    const bool interrupted = GlobeSettings.interruptDrawing;
    const int32_t done = DrawnDownTo();
    InvalidateGlobeRows(sharing.first + R, done + R);
    if (done <= sharing.top) LsqrtStartValue = sharing.startAfter[done + R];
    if (interrupted || done != -R) return false;
    *resumeRows = 0;

    if (pass.diag) {
        ConsolePrintf("Globe draw time: %lims\n", static_cast<long>(MonotonicMs() - started));
    }
    return true;
}
