#pragma once
#include <cstdint>

#include "core/relaxed.h"
#include "platform/surface.h"

// The RenderThread's own state: what a pass copied from the settings under
// SettingsLock, the bitmaps it owns and the work still outstanding.  Only
// the RenderThread touches it, except where a field says otherwise.

// The settings a pass depends on, copied at its start.  The same record
// holds the copies of the previous pass, against which changes are found.
struct PassInputs {
    int32_t viewLat, viewLon, userOffset;
    int32_t backIndex;  // 16 (the colour key) while circular, else backColor
    uint8_t sunlight, shading;
    int32_t twilight;
    int32_t landColor, waterColor;
    uint8_t dayImageClassic, dayImageDefault, dayImageFile;
    uint8_t nightImageClassic, nightImageDefault, nightImageFile;
    uint8_t nightImageHalfDay, nightImageDarkDay, nightImageBlack;
    uint8_t gridLon10, gridLon15, gridLon30;
    uint8_t gridLat10, gridLat15, gridLat30, gridLat90, gridPolar, gridTropic;
    int32_t gridColor;
    int32_t markCount, lineCount;
    uint8_t markers, labels, clocks, clockCivil, clockDay, graphics;
};

// Work left from pass to pass.
struct MarkRecord;

struct WorkFlags {
    bool newSprite, partLon, partLat, textDue, graphicsDue, surfaceDue;
    int32_t resumeRows;  // top rows of the surface drawn by an interrupted pass
    // The last mark of the list's drawn beginning: the marks step starts
    // after it.  Null when no mark is known to be drawn; whatever clears
    // the marks' drawn flags (or the sprite) clears it too.
    MarkRecord* markCursor;
    uint32_t markRemovalsAtCursor;  // markRemovals when markCursor was set
};

struct RenderBitmaps {
    GlobeSurface globe;
    SpriteSurface sprite;
    ImageSurface day, night;
    const unsigned char* landPlane;  // the unpacked classic map
    int32_t radius;                  // R of the globe being drawn
};

extern RenderBitmaps Bitmaps;
extern Relaxed<uint8_t> alertPending;

// Formats an alert and posts it as UM_ALERT, unless one is still shown.
void RenderAlert(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The UI thread clears alertPending once the alert box is closed; this is
// the text UM_ALERT's wParam points to.
const char* PendingAlertText();

// Surface pass: fills the globe bitmap from resumeRows on.  True when it
// finished; false when interrupted (*resumeRows then tells where to go on).
bool SurfacePass(const PassInputs& inputs, int32_t* resumeRows);

// Overlays on the sprite; each returns whether it drew anything and clears
// its work flag only when it completed.
bool DrawGrid(const PassInputs& inputs, WorkFlags& work);
bool DrawGraphics(const PassInputs& inputs, WorkFlags& work);
bool DrawMarks(const PassInputs& inputs, WorkFlags& work);

// Keeps the day and night bitmaps current for the pass; may switch the
// pass's copy (and the setting) to CLASSIC.  Sets surfaceDue and clears
// resumeRows when it loaded an image.
void PrepareSurfaceImages(PassInputs& inputs, WorkFlags& work);

// The strip of globe memory rows (0 = bottom) that was drawn anew.
void InvalidateGlobeRows(int32_t topRow, int32_t bottomRow);
