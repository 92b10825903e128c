// The RenderThread: sleeps until a redraw is asked for, copies the settings
// it needs, finds from the differences to its previous pass how much must
// be drawn, and brings the bitmaps up to date in a fixed order.  Any step
// may be cut short by a newer request; unfinished work stays flagged.
#include "render/render_thread.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/clock.h"
#include "core/lists.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "geo/projection.h"
#include "geo/sun.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "platform/window.h"
#include "render/bitmaps.h"
#include "render/images.h"
#include "render/landmap.h"
#include "render/render_state.h"

Event* RenderReadyEvent = NewAutoEvent();
Event* RenderStartEvent = NewAutoEvent();
const char kZeroRadiusAlert[] = "Globe radius would be zero pixels";

namespace {
const int32_t kImpossible = INT32_MIN;

// The RenderThread holds renderBusy whenever it is not waiting for a
// signal, so whoever takes it knows no pass, decode or post is under way.
Lock* renderBusy = NewLock();
std::atomic<int64_t> passesBegun{0};

// The pass under way, for requests that can join it; both guarded by
// SettingsLock.  joinedAnswer: the newest request it answers besides those
// counted when it copied the settings.
const PassState* passUnderWay = nullptr;
int64_t joinedAnswer = 0;
}  // namespace

void InitialPassState(PassState& state) {
    memset(&state.copy, 0, sizeof state.copy);
    PassInputs& c = state.copy;
    c.viewLat = c.viewLon = c.userOffset = kImpossible;
    c.markers = c.labels = c.graphics = c.clocks = 1;
    c.clockCivil = GlobeSettings.clockCivil;
    c.clockDay = GlobeSettings.clockDay;
    c.backIndex = GlobeSettings.circular ? 16 : GlobeSettings.backColor.Get();
    c.landColor = GlobeSettings.landColor;
    c.waterColor = GlobeSettings.waterColor;
    state.work = WorkFlags{true, true, true, false, false, true, 0, nullptr, 0};
    state.newGeography = false;
}

int32_t GlobeSizeFor(int32_t width, int32_t height, bool bars, int32_t backColor, int32_t margin) {
    int32_t size = width < height ? width : height;
    if ((bars || backColor != 0) && size == height) size -= 2;
    if (size > 1023) size = 1023;
    size -= 2 * (margin * size / 100000);
    if (size % 2 == 0) size -= 1;
    return size < 0 ? 0 : size;
}

namespace {
struct PassChanges {
    bool newSize, newBack, moreLon, lessLon, moreLat, lessLat;
    int32_t size;
};

// Steps 3 to 12: under SettingsLock, compare and copy.
PassChanges TakeSnapshot(PassState& state, PassInputs& in) {
    GlobeSettingsRecord& s = GlobeSettings;
    PassInputs& c = state.copy;
    WorkFlags& w = state.work;
    PassChanges ch{};

    int32_t size = GlobeSizeFor(s.clientWidth, s.clientHeight, s.menuBar || s.titleBar, s.backColor, s.margin);
    ch.size = size;
    ch.newSize = size != s.diameter || s.diameter == 0 || !Bitmaps.globe.bits;

    int32_t backIndex = s.circular ? 16 : s.backColor.Get();
    if (s.spin) {
        int32_t declination, subSolarLon;
        SunPosition(s.sunOffset, &declination, &subSolarLon);
        s.viewLon = subSolarLon;
    }

    // Meridians: a change that only adds lines is drawn onto the kept sprite.
    uint8_t lon10 = s.gridLon10, lon15 = s.gridLon15, lon30 = s.gridLon30;
    if (lon10 != c.gridLon10 || lon15 != c.gridLon15 || lon30 != c.gridLon30) {
        bool anyNow = lon10 || lon15 || lon30;
        ch.lessLon = (c.gridLon10 && !lon10) || (c.gridLon15 && !lon15) || (c.gridLon30 && !anyNow);
        ch.moreLon = !ch.lessLon;
    }
    uint8_t lat10 = s.gridLat10, lat15 = s.gridLat15, lat30 = s.gridLat30, lat90 = s.gridLat90;
    uint8_t polar = s.gridPolar, tropic = s.gridTropic;
    if (lat10 != c.gridLat10 || lat15 != c.gridLat15 || lat30 != c.gridLat30 || lat90 != c.gridLat90 ||
        polar != c.gridPolar || tropic != c.gridTropic) {
        bool any3 = lat10 || lat15 || lat30;
        ch.lessLat = (c.gridLat10 && !lat10) || (c.gridLat15 && !lat15) || (c.gridLat30 && !any3) ||
                     (c.gridLat90 && !(any3 || lat90)) || (c.gridPolar && !polar) || (c.gridTropic && !tropic);
        ch.moreLat = !ch.lessLat;
    }
    int32_t gridColor = s.gridColor;
    if (gridColor != c.gridColor) {
        if (lon10 || lon15 || lon30) ch.moreLon = true;
        if (lat10 || lat15 || lat30 || lat90 || polar || tropic) ch.moreLat = true;
    }

    uint8_t markers = s.markers, labels = s.labels, graphics = s.graphics, clocks = s.clocks;
    uint8_t clockCivil = s.clockCivil, clockDay = s.clockDay;
    int32_t markCount = s.markCount, lineCount = s.lineCount;
    if (ch.lessLon || ch.lessLat || (c.markers && !markers) || (c.labels && !labels) || (c.graphics && !graphics) ||
        clocks != c.clocks || clockCivil != c.clockCivil || clockDay != c.clockDay ||
        (s.clockMarkCount > 0 && clocks) || s.graphicsChanged) {
        w.newSprite = true;
        s.graphicsChanged = 0;
    } else {
        if (ch.moreLon) w.partLon = true;
        if (ch.moreLat) w.partLat = true;
        if (markCount != c.markCount || markers != c.markers || labels != c.labels) w.textDue = true;
        if (graphics != c.graphics || lineCount != c.lineCount) w.graphicsDue = true;
    }
    c.gridLon10 = lon10, c.gridLon15 = lon15, c.gridLon30 = lon30;
    c.gridLat10 = lat10, c.gridLat15 = lat15, c.gridLat30 = lat30, c.gridLat90 = lat90;
    c.gridPolar = polar, c.gridTropic = tropic, c.gridColor = gridColor;
    c.markers = markers, c.labels = labels, c.graphics = graphics, c.clocks = clocks;
    c.markCount = markCount, c.lineCount = lineCount;

    int32_t viewLon = s.viewLon, viewLat = s.viewLat, userOffset = s.userOffset;
    uint8_t sunlight = s.sunlight, shading = s.shading;
    int32_t twilight = s.twilight, landColor = s.landColor, waterColor = s.waterColor;
    uint8_t images[9] = {s.dayImageClassic,   s.dayImageDefault,   s.dayImageFile,
                         s.nightImageClassic, s.nightImageDefault, s.nightImageFile,
                         s.nightImageHalfDay, s.nightImageDarkDay, s.nightImageBlack};
    uint8_t* copies[9] = {&c.dayImageClassic,   &c.dayImageDefault,   &c.dayImageFile,
                          &c.nightImageClassic, &c.nightImageDefault, &c.nightImageFile,
                          &c.nightImageHalfDay, &c.nightImageDarkDay, &c.nightImageBlack};
    bool imagesChanged = false;
    for (int i = 0; i < 9; ++i) imagesChanged = imagesChanged || images[i] != *copies[i];

    if (ch.newSize || viewLon != c.viewLon || viewLat != c.viewLat || userOffset != c.userOffset ||
        backIndex != c.backIndex || s.redrawAll) {
        ch.newBack = backIndex != c.backIndex;
        w.surfaceDue = true;
        w.newSprite = true;
        w.resumeRows = 0;
        state.newGeography = true;
        c.viewLon = viewLon;
        c.viewLat = viewLat;
        ViewGeometry.centreLon = viewLon;
        ViewGeometry.centreLat = viewLat;
        c.backIndex = backIndex;
        c.userOffset = userOffset;
        s.redrawAll = 0;
    } else if (shading != c.shading || sunlight != c.sunlight || twilight != c.twilight || landColor != c.landColor ||
               waterColor != c.waterColor || imagesChanged || w.partLon || w.partLat || w.textDue || w.graphicsDue) {
        w.surfaceDue = true;
        w.resumeRows = 0;
    }
    c.sunlight = sunlight, c.shading = shading, c.twilight = twilight;
    c.landColor = landColor, c.waterColor = waterColor;
    for (int i = 0; i < 9; ++i) *copies[i] = images[i];
    c.clockCivil = clockCivil, c.clockDay = clockDay;
    if (sunlight) w.surfaceDue = true;  // the sun moves

    s.interruptDrawing = 0;
    in = c;
    return ch;
}

void PrintPassTrace(const PassState& state, const PassInputs& in, const PassChanges& ch) {
    const WorkFlags& w = state.work;
    ConsolePrintf("DClassic/int/file, NClassic/int/file/etc.: %i%i%i %i%i%i%i%i%i\n", in.dayImageClassic,
                  in.dayImageDefault, in.dayImageFile, in.nightImageClassic, in.nightImageDefault, in.nightImageFile,
                  in.nightImageHalfDay, in.nightImageDarkDay, in.nightImageBlack);
    ConsolePrintf("More lon/lat, less lon/lat: %i%i %i%i\n", ch.moreLon, ch.moreLat, ch.lessLon, ch.lessLat);
    ConsolePrintf("Newsize/Newsprite/Newgeog, Sun/3-D: %i%i%i %i%i\n", ch.newSize, w.newSprite, state.newGeography,
                  in.sunlight, in.shading);
    ConsolePrintf("Partlat/lon/text/graphics/drawn: %i%i%i%i%i\n", w.partLat, w.partLon, w.textDue, w.graphicsDue,
                  w.surfaceDue);
}

bool Interrupted() { return GlobeSettings.interruptDrawing != 0; }

// The inputs a pass would copy now, as the pass's own copy holds them.
PassInputs CurrentInputs(const GlobeSettingsRecord& s) {
    PassInputs n;
    memset(&n, 0, sizeof n);
    n.viewLat = s.viewLat, n.viewLon = s.viewLon, n.userOffset = s.userOffset;
    n.backIndex = s.circular ? 16 : s.backColor.Get();
    n.sunlight = s.sunlight, n.shading = s.shading, n.twilight = s.twilight;
    n.landColor = s.landColor, n.waterColor = s.waterColor;
    n.dayImageClassic = s.dayImageClassic, n.dayImageDefault = s.dayImageDefault, n.dayImageFile = s.dayImageFile;
    n.nightImageClassic = s.nightImageClassic, n.nightImageDefault = s.nightImageDefault;
    n.nightImageFile = s.nightImageFile, n.nightImageHalfDay = s.nightImageHalfDay;
    n.nightImageDarkDay = s.nightImageDarkDay, n.nightImageBlack = s.nightImageBlack;
    n.gridLon10 = s.gridLon10, n.gridLon15 = s.gridLon15, n.gridLon30 = s.gridLon30;
    n.gridLat10 = s.gridLat10, n.gridLat15 = s.gridLat15, n.gridLat30 = s.gridLat30, n.gridLat90 = s.gridLat90;
    n.gridPolar = s.gridPolar, n.gridTropic = s.gridTropic, n.gridColor = s.gridColor;
    n.markCount = s.markCount, n.lineCount = s.lineCount;
    n.markers = s.markers, n.labels = s.labels, n.clocks = s.clocks;
    n.clockCivil = s.clockCivil, n.clockDay = s.clockDay, n.graphics = s.graphics;
    return n;
}

bool SameInputs(const PassInputs& a, const PassInputs& b) {
    return a.viewLat == b.viewLat && a.viewLon == b.viewLon && a.userOffset == b.userOffset &&
           a.backIndex == b.backIndex && a.sunlight == b.sunlight && a.shading == b.shading &&
           a.twilight == b.twilight && a.landColor == b.landColor && a.waterColor == b.waterColor &&
           a.dayImageClassic == b.dayImageClassic && a.dayImageDefault == b.dayImageDefault &&
           a.dayImageFile == b.dayImageFile && a.nightImageClassic == b.nightImageClassic &&
           a.nightImageDefault == b.nightImageDefault && a.nightImageFile == b.nightImageFile &&
           a.nightImageHalfDay == b.nightImageHalfDay && a.nightImageDarkDay == b.nightImageDarkDay &&
           a.nightImageBlack == b.nightImageBlack && a.gridLon10 == b.gridLon10 && a.gridLon15 == b.gridLon15 &&
           a.gridLon30 == b.gridLon30 && a.gridLat10 == b.gridLat10 && a.gridLat15 == b.gridLat15 &&
           a.gridLat30 == b.gridLat30 && a.gridLat90 == b.gridLat90 && a.gridPolar == b.gridPolar &&
           a.gridTropic == b.gridTropic && a.gridColor == b.gridColor && a.markCount == b.markCount &&
           a.lineCount == b.lineCount && a.markers == b.markers && a.labels == b.labels && a.clocks == b.clocks &&
           a.clockCivil == b.clockCivil && a.clockDay == b.clockDay && a.graphics == b.graphics;
}

// Whether a pass started now would draw what the pass of `state` draws, but
// for the sun's move: no setting it copies has changed since.
bool NothingNewToDraw(const PassState& state) {
    const GlobeSettingsRecord& s = GlobeSettings;
    // What a pass redraws whatever the record says: a spinning view, clocks,
    // changed graphics, REDRAW ALL, and image files (they may have been
    // rewritten).
    if (s.spin || s.redrawAll || s.graphicsChanged || (s.clockMarkCount > 0 && s.clocks) || s.dayImageFile ||
        s.nightImageFile) {
        return false;
    }
    const int32_t size = GlobeSizeFor(s.clientWidth, s.clientHeight, s.menuBar || s.titleBar, s.backColor, s.margin);
    if (size != s.diameter || s.diameter == 0) return false;
    return SameInputs(CurrentInputs(s), state.copy);
}
}  // namespace

int64_t JoinPassUnderWay() {
    LockGuard guard(SettingsLock);
    if (!passUnderWay || GlobeSettings.interruptDrawing || !NothingNewToDraw(*passUnderWay)) return 0;
    joinedAnswer = redrawRequests.fetch_add(1) + 1;
    return joinedAnswer;
}

namespace {
void DrawPass(PassState& state) {
    ListReadingScope readingLists;  // records unlinked meanwhile outlive the pass
    GlobeSettingsRecord& s = GlobeSettings;
    PassInputs in;
    PassChanges ch;
    int64_t pass, answered;
    {
        LockGuard guard(SettingsLock);
        // Before the copy: every request counted here made its changes
        // before it was counted, so the copy holds them.
        answered = redrawRequests.load();
        ch = TakeSnapshot(state, in);
        pass = passesBegun.fetch_add(1) + 1;
        passUnderWay = &state;
        joinedAnswer = 0;
    }
    WorkFlags& w = state.work;
    if (s.diag) PrintPassTrace(state, in, ch);

    if (ch.newSize) {
        int32_t radius = (ch.size - 1) / 2;
        if (radius < 1) {
            RenderAlert("%s", kZeroRadiusAlert);
            s.diameter = 0;
            return;
        }
        s.diameter = 2 * radius + 1;
        ViewGeometry.radius32 = 32 * radius;
        Bitmaps.radius = radius;
        if (s.diag) ConsolePrintf("Newdiam, diameter %i %i\n", ch.size, 2 * radius + 1);
        BitmapCleanup(false);
        if (s.diag) ConsolePrintf("New size: all cleared\n");
    }
    if (!Bitmaps.globe.bits || !Bitmaps.sprite.bits) {
        if (!CreateGlobeBitmaps(s.diameter, in.backIndex)) return;
        w.newSprite = true;
        w.surfaceDue = true;
        ch.newBack = false;
    } else if (ch.newBack) {
        InvalidateWholeWindow();
    }
    if (w.newSprite) {
        memset(Bitmaps.sprite.bits, 0x77, static_cast<size_t>(Bitmaps.sprite.stride) * Bitmaps.sprite.size);
        w.partLon = w.partLat = w.textDue = w.graphicsDue = w.surfaceDue = true;
        w.newSprite = false;
        w.markCursor = nullptr;
    }
    if (Interrupted()) return;

    PrepareSurfaceImages(in, w);
    if (Interrupted()) return;

    bool drew = false;
    if (w.partLon || w.partLat) drew = DrawGrid(in, w) || drew;
    if (w.graphicsDue) drew = DrawGraphics(in, w) || drew;
    if (w.textDue) drew = DrawMarks(in, w) || drew;
    if (drew) FlushDrawing();
    if (Interrupted()) return;

    if (w.surfaceDue) {
        // The pass itself reports its draw time.
        if (!SurfacePass(in, &w.resumeRows)) return;
        w.surfaceDue = false;
        w.resumeRows = 0;
        state.newGeography = false;
    }
    // The picture is complete, whether or not this pass had to draw: a
    // request that changed nothing must still end WAIT REDRAW.  The pass
    // number tells a front end which picture this is, the request number
    // which requests it answers.
    {
        // No request joins from here on: one that has, is answered here.
        LockGuard guard(SettingsLock);
        passUnderWay = nullptr;
        if (joinedAnswer > answered) answered = joinedAnswer;
    }
    PostToMainWindow(UM_DRAWDONE, static_cast<intptr_t>(pass), static_cast<intptr_t>(answered));
}

// A pass given up: the requests that joined it are answered by the next.
void EndPass(PassState& state) {
    DrawPass(state);
    LockGuard guard(SettingsLock);
    passUnderWay = nullptr;
}

void UnpackBuiltinLandMap() { Bitmaps.landPlane = UnpackLandMap(); }

// Waits for an event without renderBusy, so that a front end can park the
// thread there.
void WaitReleased(Event* event) {
    LeaveLock(renderBusy);
    WaitForEvent(event, -1);
    EnterLock(renderBusy);
}

void RenderThreadBody(void*) {
    // Held from here on except in WaitReleased: all this thread's work,
    // early image decodes included, comes after this line.
    EnterLock(renderBusy);
    SignalEvent(RenderReadyEvent);
    // While the front end starts up; the thread is busy, not parked.
    DecodeBuiltinImagesEarly(UnpackBuiltinLandMap);
    WaitReleased(RenderStartEvent);
    if (!Bitmaps.landPlane) {
        PostToMainWindow(UM_NOBITMAP, 0, 0);
        SoundErrorBeep();
        // Parked for good: an exit must not wait for this thread.
        LeaveLock(renderBusy);
        return;
    }
    static PassState state;
    InitialPassState(state);
    while (true) {
        if (GlobeSettings.diag && Interrupted()) ConsolePrintf("Interrupt!\n");
        WaitReleased(RedrawEvent);
        EndPass(state);
    }
}
}  // namespace

void RunRenderPass(PassState& state) {
    if (GlobeSettings.diag && Interrupted()) ConsolePrintf("Interrupt!\n");
    WaitForEvent(RedrawEvent, -1);
    EndPass(state);
}

int64_t RenderPassesBegun() { return passesBegun.load(); }

void HoldRenderThread() { EnterLock(renderBusy); }

void ReleaseRenderThread() { LeaveLock(renderBusy); }

void StopRenderingForExit() {
    // A decode cannot be cut short, but the pass gives way at its next
    // check point after it, so the wait is at most one image long.
    GlobeSettings.interruptDrawing = 1;
    HoldRenderThread();  // never released: the thread stays parked until the process ends
    fflush(stdout);
}

bool StartRenderThread() { return StartThread(RenderThreadBody, nullptr, 32768); }

bool WaitForRenderThread() { return WaitForEvent(RenderReadyEvent, 5000); }
