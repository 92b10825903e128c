#pragma once
#include <cstdint>
#include <string>

#include "core/relaxed.h"
#include "core/shared_text.h"
#include "platform/sync.h"

struct GraphicsPoint;
struct MarkRecord;
struct FontRecord;
struct ZoneRecord;

// Text limits of the command language; longer values are cut.
enum {
    TITLE_LIMIT = 50,
    PATH_LIMIT = 260,
    COMMAND_LIMIT = 200,
    WORD_LIMIT = 50,
    MESSAGE_LIMIT = 300,
};

// The one process-wide record of every setting.  Single fields are relaxed
// atomics so that the three threads may read and write them with single
// stores; the view centre, the list heads, links and counters change only
// under SettingsLock.
struct GlobeSettingsRecord {
    // View and time
    Relaxed<int32_t> viewLat;
    Relaxed<int32_t> viewLon;
    Relaxed<int32_t> viewReserved;
    Relaxed<uint8_t> spin;
    Relaxed<int32_t> sunOffset;
    Relaxed<int32_t> userOffset;
    Relaxed<int32_t> margin;

    // Lighting and surface
    Relaxed<uint8_t> sunlight;
    Relaxed<uint8_t> shading;
    Relaxed<int32_t> twilight;
    Relaxed<uint8_t> dayImageClassic, dayImageDefault, dayImageFile;
    Relaxed<uint8_t> nightImageClassic, nightImageDefault, nightImageFile;
    Relaxed<uint8_t> nightImageHalfDay, nightImageDarkDay, nightImageBlack;
    SharedText dayImagePath{PATH_LIMIT};
    SharedText nightImagePath{PATH_LIMIT};
    Relaxed<int32_t> landColor;
    Relaxed<int32_t> waterColor;
    Relaxed<int32_t> backColor;

    // Grid
    Relaxed<uint8_t> gridLat10, gridLat15, gridLat30, gridLat90;
    Relaxed<uint8_t> gridLon10, gridLon15, gridLon30;
    Relaxed<uint8_t> gridPolar;
    Relaxed<uint8_t> gridTropic;
    Relaxed<int32_t> gridColor;

    // Overlays and annotation
    Relaxed<uint8_t> graphics;
    Relaxed<uint8_t> markers;
    Relaxed<uint8_t> labels;
    Relaxed<uint8_t> clocks;
    Relaxed<uint8_t> clockCivil;
    Relaxed<uint8_t> clockDay;
    Relaxed<int32_t> drawColor;
    Relaxed<int32_t> trackColor;
    Relaxed<char> marker;
    std::atomic<FontRecord*> currentFont{nullptr};

    // Window and interaction
    SharedText title{TITLE_LIMIT};
    Relaxed<uint8_t> menuBar;
    Relaxed<uint8_t> titleBar;
    Relaxed<uint8_t> thickFrame;
    Relaxed<uint8_t> circular;
    Relaxed<uint8_t> crosshair;
    Relaxed<uint8_t> hover;
    Relaxed<uint8_t> hoverAbove;
    Relaxed<uint8_t> showDraw;
    Relaxed<int32_t> refresh;
    SharedText startMacro{PATH_LIMIT};
    Relaxed<uint8_t> errorBox;
    Relaxed<uint8_t> console;
    Relaxed<uint8_t> diag;
    Relaxed<uint8_t> diagMsg;
    Relaxed<uint8_t> test;
    Relaxed<uint8_t> focusRight;

    // Read-only items kept by the window and the renderer
    Relaxed<uint8_t> active;
    Relaxed<int32_t> diameter;
    SharedText iniName{PATH_LIMIT};
    Relaxed<int32_t> pixelsPerInch;
    Relaxed<int32_t> clientWidth;
    Relaxed<int32_t> clientHeight;

    // Overlay lists and counters: changed only under SettingsLock.  The
    // heads are atomic because the renderer walks the lists without it.
    std::atomic<MarkRecord*> markList{nullptr};
    Relaxed<int32_t> markCount;
    Relaxed<int32_t> clockMarkCount;
    std::atomic<FontRecord*> fontList{nullptr};
    Relaxed<int32_t> fontCount;
    std::atomic<GraphicsPoint*> drawList{nullptr};
    std::atomic<GraphicsPoint*> trackList{nullptr};
    Relaxed<int32_t> lineCount;
    std::atomic<ZoneRecord*> zoneList{nullptr};
    // The last record of each list that grows at its end, so that adding a
    // record does not walk the whole list; meaningful only while the list's
    // head is not null, so a list is cleared through its head alone.
    MarkRecord* markTail = nullptr;
    FontRecord* fontTail = nullptr;
    GraphicsPoint* drawTail = nullptr;
    GraphicsPoint* trackTail = nullptr;

    // Redraw coordination
    Relaxed<uint8_t> redrawAll;
    Relaxed<uint8_t> graphicsChanged;
    Relaxed<uint8_t> drawPending;
    Relaxed<uint8_t> interruptDrawing;
};

extern GlobeSettingsRecord GlobeSettings;
extern Lock* SettingsLock;

// Step 1 of the start-up defaults: the record's initial values.
void ResetSettingsRecord();
// Step 2: program start, before the worker threads run.
void ApplyProgramStartDefaults();
// Step 3: what creating the main window sets.  The default view longitude
// comes from the local time zone at the given moment.
void ApplyWindowDefaults(int64_t unixSeconds);
// The longitude rule of step 3: (q + 7) * 1000 with q = -(bias + 4) / 8.
int32_t DefaultViewLonForBias(int32_t biasMinutes);
