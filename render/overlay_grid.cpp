// Meridians, parallels, polar circles and tropics as dotted lines.
#include <atomic>

#include "core/clock.h"
#include "core/records.h"
#include "core/settings.h"
#include "geo/projection.h"
#include "geo/trig.h"
#include "platform/console.h"
#include "render/render_state.h"
#include "render/sprite_plot.h"

namespace {

// State shared by the dot helpers during one DrawGrid call; plotted counts the dots PlotDot
// accepted and decides the return value.
struct GridPen {
    SpriteSurface& sprite;
    int32_t colour, R, D;
    int32_t plotted;
};

// A nonzero result from LL2PEL drops the point. y counts upwards from the globe's centre but
// sprite rows count downwards, hence the flip: with R 100 and D 201, y = 100 lands in row 0 and y
// = 0 in row 100.
void DotIfVisible(GridPen& pen, int32_t lon, int32_t lat) {
    int32_t x, y, z;
    if (LL2PEL(lon, lat, false, &x, &y, &z) != 0) return;
    if (PlotDot(pen.sprite, x + pen.R, (pen.D - 1) - (y + pen.R), pen.colour)) pen.plotted++;
}

// Dots every spacing / LCOS(lat) millidegrees of longitude; spacing carries
// the factor 1000 of LCOS, so the dots keep the same distance apart on every
// parallel.  At a pole the step exceeds the whole circle: a single dot.
void DotParallel(GridPen& pen, int32_t lat, int32_t spacing) {
    // Keeps the division below defined at the poles. For spacing 1000000 the equator (k = 1000)
    // gets a step of 1000, so 360 dots, while k = 1 gives 1000000, which ends the loop after one
    // dot.
    int32_t k = LCOS(lat);
    if (k <= 0) k = 1;
    const int32_t step = spacing / k;
    for (int32_t lon = -180000; lon < 180000; lon += step) DotIfVisible(pen, lon, lat);
}

bool Interrupted() { return GlobeSettings.interruptDrawing != 0; }

}  // namespace

bool DrawGrid(const PassInputs& inputs, WorkFlags& work) {
    if (!work.partLon && !work.partLat) return false;
    const int64_t started = MonotonicMs();
    const bool diag = GlobeSettings.diag;
    const int32_t D = GlobeSettings.diameter;
    const int32_t R = Bitmaps.radius;
    const int32_t dotStep = D >= 360 ? 1 : D >= 180 ? 2 : 5;  // degrees

    // Marks and graphics go on top of the grid, so they are drawn again.
    work.textDue = true;
    work.graphicsDue = true;
    // Must be cleared together with the drawn flags: DrawMarks starts after the cursor and would
    // otherwise skip the marks reset here.
    work.markCursor = nullptr;
    for (MarkRecord* mark = GlobeSettings.markList.load(std::memory_order_acquire); mark; mark = NextOf(mark)) {
        mark->drawn = 0;
    }
    // Only the DRAW list needs resetting, since DrawGraphics redraws the track's lines on every
    // walk.
    for (GraphicsPoint* point = GlobeSettings.drawList.load(std::memory_order_acquire); point;
         point = NextOf(point)) {
        point->drawn = 0;
    }
    GridPen pen{Bitmaps.sprite, inputs.gridColor, R, D, 0};
    bool interrupted = false;

    const bool meridians = inputs.gridLon10 || inputs.gridLon15 || inputs.gridLon30;
    if (work.partLon && R >= 32 && meridians) {
        // The finest enabled spacing wins; spacings are not combined.
        const int32_t spacing = inputs.gridLon10 ? 10000 : inputs.gridLon15 ? 15000 : 30000;
        // Latitude is the outer loop, so all meridians grow together from north to south and a
        // newer request is noticed after each row of dots.
        for (int32_t lat = 90000; lat >= -90000; lat -= dotStep * 1000) {
            if (Interrupted()) {
                interrupted = true;
                break;
            }
            for (int32_t lon = -180000; lon < 180000; lon += spacing) DotIfVisible(pen, lon, lat);
        }
        if (diag) ConsolePrintf("Meridians drawn\n");
        if (!interrupted) work.partLon = false;
    }

    if (work.partLat && R >= 32) {
        const bool parallels = inputs.gridLat10 || inputs.gridLat15 || inputs.gridLat30 || inputs.gridLat90;
        if (parallels) {
            // With 90000 the loop visits 90, 0 and -90 degrees: the equator plus a single dot at
            // each pole.
            const int32_t spacing = inputs.gridLat10   ? 10000
                                    : inputs.gridLat15 ? 15000
                                    : inputs.gridLat30 ? 30000
                                                       : 90000;
            for (int32_t lat = 90000; lat >= -90000; lat -= spacing) {
                // An interruption among the meridians also stops the parallels and circles,
                // leaving partLat set for the next pass.
                if (interrupted || Interrupted()) {
                    interrupted = true;
                    break;
                }
                DotParallel(pen, lat, dotStep * 1000000);
            }
            if (diag) ConsolePrintf("Parallels drawn\n");
        }

        int32_t circles[4];
        int circleCount = 0;
        if (inputs.gridPolar) {
            circles[circleCount++] = -66500;
            circles[circleCount++] = 66500;
        }
        if (inputs.gridTropic) {
            circles[circleCount++] = -23443;
            circles[circleCount++] = 23443;
        }
        for (int i = 0; i < circleCount; i++) {
            if (interrupted || Interrupted()) {
                interrupted = true;
                break;
            }
            // Two and a half times sparser than the grid, so that the
            // circles read as different lines.
            DotParallel(pen, circles[i], dotStep * 2500000);
        }
        if (diag && circleCount > 0) ConsolePrintf("Circles drawn\n");
        // One flag covers parallels and circles, so an interruption in either makes the next pass
        // repeat both.
        if ((parallels || circleCount > 0) && !interrupted) work.partLat = false;
    }

    if (diag) ConsolePrintf("Grid draw time: %lims\n", static_cast<long>(MonotonicMs() - started));
    // Also true for an interrupted pass that plotted something, so DrawPass still flushes those
    // dots before it gives up.
    return pen.plotted > 0;
}
