// The DRAW and TRACK polylines on the sprite.
#include <algorithm>
#include <atomic>
#include <vector>

#include "core/clock.h"
#include "core/records.h"
#include "core/settings.h"
#include "geo/projection.h"
#include "geo/trig.h"
#include "platform/console.h"
#include "render/great_circle.h"
#include "render/render_state.h"
#include "render/sprite_plot.h"

namespace {

int32_t LengthOf(const Point32& p) { return LSQRT(p.x * p.x + p.y * p.y + p.z * p.z); }

// Onto the sphere of radius M; length is |p| and not 0.
Point32 ToSphere(const Point32& p, int32_t length, int32_t M) {
    return {p.x * M / length, p.y * M / length, p.z * M / length};
}

}  // namespace

int32_t SphereRadius32(int32_t R) { return LSQRT(1024 * R * (R + 1)); }

int32_t GreatCircleSegment(SpriteSurface& sprite, int32_t colour, const Point32& a, const Point32& b, int32_t midLon,
                           int32_t midLat, int32_t R, int32_t M, std::vector<uint32_t>* dots) {
    if (M <= 0) return 0;
    const int32_t D = sprite.size;
    const Point32 chord{b.x - a.x, b.y - a.y, b.z - a.z};

    // Six sub-chords per radius of chord length.  An even count puts a
    // sub-chord end at the middle of the chord, which for antipodal end
    // points is the centre of the globe: the midpoint rule below then
    // decides which great circle is drawn.
    int32_t n = LengthOf(chord) * 6 / M;
    if (n % 2) n++;
    if (n == 0) n = 1;

    int32_t merged = 0;
    Point32 p = a;
    int32_t lastX = -1;
    int32_t lastY = -1;
    int32_t plotted = 0;
    for (int32_t i = 1; i <= n; i++) {
        const Point32 prev = p;
        Point32 q{a.x + chord.x * i / n, a.y + chord.y * i / n, a.z + chord.z * i / n};
        const int32_t qLength = LengthOf(q);
        if (qLength <= 5) {
            // The chord passes through the centre: the end points are
            // nearly antipodal and any great circle joins them, so take the
            // one through the mean of their coordinates.
            LL2PEL(midLon, midLat, true, &q.x, &q.y, &q.z);
        } else if (q.x / 16 == prev.x / 16 && q.y / 16 == prev.y / 16 && q.z / 16 == prev.z / 16) {
            // Still within half a pixel: fold this sub-chord into the next.
            merged++;
            continue;
        } else {
            q = ToSphere(q, qLength, M);
        }
        p = q;

        const Point32 d{q.x - prev.x, q.y - prev.y, q.z - prev.z};
        // About one dot per 0.7 pixel of the merged sub-chords.
        int32_t m = (merged + 1) * LengthOf(d) / 23;
        if (m < 1) m = 1;
        for (int32_t j = 0; j <= m; j++) {
            const Point32 s{prev.x + d.x * j / m, prev.y + d.y * j / m, prev.z + d.z * j / m};
            const int32_t sLength = LengthOf(s);
            if (sLength == 0) {
                if (GlobeSettings.diag) ConsolePrintf("Invalid LEN in segment\n");
                continue;
            }
            const Point32 onSphere = ToSphere(s, sLength, M);
            if (onSphere.z < 0) continue;  // the far side: the line is cut at the rim
            // Rounded as the grid dots and marks are, so that a line through
            // a grid position passes through its dot on both sides of the centre.
            const int32_t px = RoundX32(onSphere.x) + R;
            const int32_t py = RoundX32(onSphere.y) + R;
            if (px == lastX && py == lastY) continue;
            if (PlotDot(sprite, px, D - 1 - py, colour)) plotted++;
            if (dots) dots->push_back(static_cast<uint32_t>(D - 1 - py) << 16 | static_cast<uint32_t>(px & 0xFFFF));
            lastX = px;
            lastY = py;
        }
    }
    return plotted;
}

namespace {

struct GraphicsWalk {
    SpriteSurface& sprite;
    int32_t R, M;
    Point32 previous;
    int32_t previousLon, previousLat;
    int32_t plotted;
};

// A line longer than this many pixels is worked out again each time: its
// dots would take more memory than their arithmetic takes time.  All the
// lines together keep at most kMostDotsInAll (32 MB); the lines beyond are
// worked out each time.
const size_t kMostDotsKept = 8192;
const size_t kMostDotsInAll = size_t(8) << 20;
size_t dotsInAll = 0;  // kept by the lines on the lists (the RenderThread's)

// Draws the line to a point, replaying the dots it plotted last time when
// the view and both ends are as they were then: every new line obliges a
// pass to redraw all the others, and a long list of them would otherwise
// cost its whole arithmetic in every pass.
int32_t LineTo(GraphicsWalk& walk, GraphicsPoint* point, const Point32& here, bool diag) {
    const int32_t key[7] = {ViewGeometry.centreLon,
                            ViewGeometry.centreLat,
                            ViewGeometry.radius32,
                            walk.previousLon,
                            walk.previousLat,
                            point->lon,
                            point->lat};
    if (point->dotsKept && !diag && std::equal(key, key + 7, point->dotsFor)) {
        int32_t plotted = 0;
        for (uint32_t dot : point->dots) {
            if (PlotDot(walk.sprite, static_cast<int32_t>(dot & 0xFFFF), static_cast<int32_t>(dot >> 16),
                        point->colour)) {
                plotted++;
            }
        }
        return plotted;
    }
    if (point->dotsKept) dotsInAll -= point->dots.size();
    point->dotsKept = false;
    point->dots.clear();
    // Under diag the arithmetic reports what it meets: no replay.
    std::vector<uint32_t>* record = diag || dotsInAll >= kMostDotsInAll ? nullptr : &point->dots;
    const int32_t plotted =
        GreatCircleSegment(walk.sprite, point->colour, walk.previous, here, (point->lon + walk.previousLon) / 2,
                           (point->lat + walk.previousLat) / 2, walk.R, walk.M, record);
    point->dotsKept = record && point->dots.size() <= kMostDotsKept;
    if (point->dotsKept) {
        dotsInAll += point->dots.size();
        std::copy(key, key + 7, point->dotsFor);
    } else {
        std::vector<uint32_t>().swap(point->dots);
    }
    return plotted;
}

// DRAW segments stay on the sprite once drawn; TRACK segments are drawn
// every time, since the calculator moves the track's end as it goes.
void WalkPoints(GraphicsWalk& walk, GraphicsPoint* point, bool redrawAll) {
    const bool diag = GlobeSettings.diag != 0;
    for (; point; point = NextOf(point)) {
        Point32 here;
        LL2PEL(point->lon, point->lat, true, &here.x, &here.y, &here.z);
        if (point->kind == POINT_LINE && (point->drawn == 0 || redrawAll)) {
            point->drawn = 1;
            walk.plotted += LineTo(walk, point, here, diag);
        }
        walk.previous = here;
        walk.previousLon = point->lon;
        walk.previousLat = point->lat;
    }
}

}  // namespace

bool DrawGraphics(const PassInputs& inputs, WorkFlags& work) {
    if (!work.graphicsDue) return false;
    GraphicsPoint* drawList = GlobeSettings.drawList.load(std::memory_order_acquire);
    GraphicsPoint* trackList = GlobeSettings.trackList.load(std::memory_order_acquire);
    // Empty lists are drawn (see the marks step), and keep no dots: erased
    // lines took theirs with them.
    if (!drawList && !trackList) {
        dotsInAll = 0;
        if (!GlobeSettings.interruptDrawing) work.graphicsDue = false;
    }
    if ((!drawList && !trackList) || GlobeSettings.diameter <= 64 || !inputs.graphics) return false;
    const int64_t started = MonotonicMs();
    const bool diag = GlobeSettings.diag;

    // The marks go on top of the lines, so they are drawn again afterwards.
    work.textDue = true;
    work.markCursor = nullptr;
    for (MarkRecord* mark = GlobeSettings.markList.load(std::memory_order_acquire); mark; mark = NextOf(mark)) {
        mark->drawn = 0;
    }

    const int32_t R = Bitmaps.radius;
    GraphicsWalk walk{Bitmaps.sprite, R, SphereRadius32(R), {0, 0, 0}, 0, 0, 0};
    LL2PEL(0, 0, true, &walk.previous.x, &walk.previous.y, &walk.previous.z);
    // A track that starts with a line continues from the end of the DRAW list.
    WalkPoints(walk, drawList, false);
    WalkPoints(walk, trackList, true);

    if (!GlobeSettings.interruptDrawing) {
        work.graphicsDue = false;
        if (diag) ConsolePrintf("Graphics drawn\n");
    }
    if (diag) ConsolePrintf("Graphics draw time: %lims\n", static_cast<long>(MonotonicMs() - started));
    return walk.plotted > 0;
}
