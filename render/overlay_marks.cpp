// Marks: marker symbols, labels and clocks.
#include <atomic>
#include <cstdio>
#include <string>

#include "core/clock.h"
#include "core/lists.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/zone_rules.h"
#include "geo/projection.h"
#include "geo/sun.h"
#include "platform/console.h"
#include "platform/text.h"
#include "render/clock_text.h"
#include "render/render_state.h"
#include "render/sprite_plot.h"

namespace {

const int64_t kFileTimeTicksPerMs = 10000;
const int64_t kUnixEpochInFileTimeMs = 11644473600000LL;

}  // namespace

std::string FormatClockText(int32_t now, int32_t offset, int32_t userOffset, bool civil, bool day,
                            bool labels, const char* label) {
    // 64 bits: the sum of three day-sized terms may pass 2^31 only for
    // offsets no command accepts, but it must not overflow even then.
    int64_t t = static_cast<int64_t>(now % 86400) + offset + userOffset % 86400;
    const char* dayMark = "";
    if (t < 0) {
        t += 86400;
        dayMark = "\x96";
    } else if (t >= 86400) {
        t -= 86400;
        dayMark = "+";
    }
    if (!day) dayMark = "";
    const int64_t minutes = t / 60;
    const long mm = static_cast<long>(minutes % 60);
    long hh = static_cast<long>(minutes / 60);

    char text[64];
    if (!civil) {
        snprintf(text, sizeof text, "%02li:%02li%s ", hh, mm, dayMark);
    } else {
        char suffix[8];
        snprintf(suffix, sizeof suffix, "am%s", dayMark);
        if (hh == 0) {
            hh = 12;
        } else if (hh >= 12) {
            suffix[0] = 'p';
            if (hh > 12) hh -= 12;
        }
        snprintf(text, sizeof text, "%li:%02li%s ", hh, mm, suffix);
    }
    std::string result = text;
    if (labels && label) result += label;
    return result;
}

int32_t ZoneClockOffset(const ZoneTzi& zone, uint64_t fileTime) {
    const int64_t unixMs = static_cast<int64_t>(fileTime / kFileTimeTicksPerMs) - kUnixEpochInFileTimeMs;
    SystemTimeFields utc;
    SystemTimeFields local;
    SystemTimeFromUnixMillis(unixMs, &utc);
    UtcToZoneLocal(zone, utc, &local);
    const int64_t localMs = UnixMillisFromSystemTime(local);
    const uint64_t localFileTime = static_cast<uint64_t>(localMs + kUnixEpochInFileTimeMs) * kFileTimeTicksPerMs;
    return SecondsSince1990(localFileTime) - SecondsSince1990(fileTime);
}

namespace {

struct MarkPass {
    const PassInputs& inputs;
    SpriteSurface& sprite;
    int32_t D, R;
    int32_t now;        // program seconds, when clocks are on
    uint64_t fileTime;  // the same instant
    bool diag;
};

// Writes the label or clock of a mark whose position is sprite pixel
// (px, py).  Returns whether text was written.
bool DrawMarkText(const MarkPass& pass, const MarkRecord& mark, int32_t px, int32_t py) {
    const FontRecord* font = mark.font;
    if (!font || !font->font) return false;

    std::string text;
    if (CarriesClock(mark) && pass.inputs.clocks) {
        const int32_t offset = mark.zone ? ZoneClockOffset(mark.zone->tzi, pass.fileTime) : mark.clockOffset;
        text = FormatClockText(pass.now, offset, pass.inputs.userOffset, pass.inputs.clockCivil != 0,
                               pass.inputs.clockDay != 0, pass.inputs.labels != 0, mark.text);
    } else {
        text = mark.text;
    }

    TextMeasure measure;
    if (!MeasureText(font->font, text.c_str(), &measure)) {
        if (pass.diag) ConsolePrintf("!! Could not TextOut\n");
        return false;
    }
    const int32_t w = measure.width;
    const int32_t h = measure.height;

    int32_t tx;
    if (mark.x == CENTRED_OFFSET) {
        tx = px - w / 2;
    } else {
        tx = px + mark.x;
        if (mark.rightAlign == 1) tx -= w;
    }
    // The baseline; a positive y moves the text up.
    int32_t ty = mark.y == CENTRED_OFFSET ? py + (h - measure.descent) / 2 : py - mark.y;

    // Keep the whole text inside the sprite.
    if (tx + w > pass.D) tx = pass.D - w - 1;
    if (tx < 1) tx = 1;
    if (ty + measure.descent >= pass.D) ty = pass.D - measure.descent - 1;
    if (ty < measure.ascent + 1) ty = measure.ascent + 1;

    const bool written = DrawSpriteText(&pass.sprite, font->font, tx, ty, text.c_str(), font->colour);
    // Markers are written straight into the pixels: the text must be there
    // first, or a later marker could end up underneath it.
    FlushDrawing();
    if (!written && pass.diag) ConsolePrintf("!! Could not TextOut\n");
    return written;
}

}  // namespace

bool DrawMarks(const PassInputs& inputs, WorkFlags& work) {
    if (!work.textDue) return false;
    MarkRecord* first = GlobeSettings.markList.load(std::memory_order_acquire);
    const int32_t D = GlobeSettings.diameter;
    // An empty list is drawn: left due, it would make every later pass
    // start the surface again from the top rather than resume it.
    if (!first && !GlobeSettings.interruptDrawing) work.textDue = false;
    if (!first || D <= 64 || !(inputs.labels || inputs.markers || inputs.clocks)) return false;

    MarkPass pass{inputs, Bitmaps.sprite, D, Bitmaps.radius, 0, 0, GlobeSettings.diag != 0};
    if (inputs.clocks) {
        pass.fileTime = NowFileTime();
        pass.now = SecondsSince1990(pass.fileTime);
    }
    // Only a mark shown in full is finished: with any part switched off it
    // is drawn again whenever the marks are, so that switching the part on
    // adds it.
    const bool showsAll = inputs.labels && inputs.markers && inputs.clocks;

    // Marks are only ever added at the end, so a long list grows by a few
    // at a time: the walk starts after its drawn beginning instead of
    // stepping over it mark by mark in every pass.
    bool drew = false;
    bool drawnSoFar = true;
    const uint32_t removals = markRemovals.load(std::memory_order_relaxed);
    if (removals != work.markRemovalsAtCursor) work.markCursor = nullptr;
    work.markRemovalsAtCursor = removals;
    for (MarkRecord* mark = work.markCursor ? NextOf(work.markCursor) : first; mark; mark = NextOf(mark)) {
        const bool wasDrawn = mark->drawn;
        drawnSoFar = drawnSoFar && (wasDrawn || showsAll);
        if (drawnSoFar) work.markCursor = mark;
        if (wasDrawn) continue;
        if (showsAll) mark->drawn = 1;
        int32_t x, y, z;
        if (LL2PEL(mark->lon, mark->lat, false, &x, &y, &z) != 0) continue;
        const int32_t px = x + pass.R;
        const int32_t py = (D - 1) - (y + pass.R);

        const bool showsText = (mark->text[0] && inputs.labels) || (CarriesClock(*mark) && inputs.clocks);
        if (inputs.markers) drew = DrawMarker(pass.sprite, mark->markerChar, px, py, mark->colour) || drew;
        if (showsText) drew = DrawMarkText(pass, *mark, px, py) || drew;
    }

    if (!GlobeSettings.interruptDrawing) {
        work.textDue = false;
        if (pass.diag) ConsolePrintf("Marks drawn\n");
    }
    return drew;
}
