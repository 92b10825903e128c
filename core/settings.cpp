/*
 * Holds the process-wide settings record and fills it in layers. The reset runs during static
 * initialisation and gives the fields plain starting values; the program-start and window layers
 * then overwrite some of them. Those two layers touch different fields, but the reset has to come
 * before both, because running it later would put drawColor back to 0 and refresh back to 300.
 */
#include "core/settings.h"

#include "platform/zone_source.h"

// Must stay above the initialiser below: objects in one source file are constructed from top to
// bottom, so the text fields already have their locks when the reset calls Set on them.
GlobeSettingsRecord GlobeSettings;
Lock* SettingsLock = NewLock();

namespace {
// The record starts with its initial values before anything else runs.
const bool recordInitialised = (ResetSettingsRecord(), true);
}  // namespace

// Leaves the list heads, their counters, iniName and the client size alone, so a reset drops no
// overlay records.
void ResetSettingsRecord() {
    GlobeSettingsRecord& s = GlobeSettings;
    s.viewLat = 0;
    s.viewLon = 0;
    s.viewReserved = 0;
    s.spin = 0;
    s.sunOffset = 0;
    s.userOffset = 0;
    s.margin = 0;
    s.sunlight = 0;
    s.shading = 0;
    s.twilight = 0;
    s.dayImageClassic = s.dayImageDefault = s.dayImageFile = 0;
    s.nightImageClassic = s.nightImageDefault = s.nightImageFile = 0;
    s.nightImageHalfDay = s.nightImageDarkDay = s.nightImageBlack = 0;
    s.dayImagePath.Set("");
    s.nightImagePath.Set("");
    s.landColor = s.waterColor = s.backColor = 0;
    s.gridLat10 = s.gridLat15 = s.gridLat30 = s.gridLat90 = 0;
    s.gridLon10 = s.gridLon15 = s.gridLon30 = 0;
    s.gridPolar = s.gridTropic = 0;
    s.gridColor = 0;
    s.graphics = s.markers = s.labels = s.clocks = 1;
    s.clockCivil = 0;
    s.clockDay = 1;
    s.drawColor = s.trackColor = 0;
    s.marker = '+';
    s.currentFont = nullptr;
    s.title.Set("Quorvel");
    s.menuBar = s.titleBar = s.thickFrame = 1;
    s.circular = 0;
    s.crosshair = 1;
    s.hover = s.hoverAbove = 0;
    s.showDraw = 1;
    s.refresh = 300;
    s.startMacro.Set("");
    s.errorBox = 1;
    s.console = s.diag = s.diagMsg = s.test = s.focusRight = 0;
    s.active = 0;
    s.diameter = 0;
    s.pixelsPerInch = 0;
    s.redrawAll = 1;
    s.graphicsChanged = s.drawPending = s.interruptDrawing = 0;
}

void ApplyProgramStartDefaults() {
    GlobeSettings.drawColor = 15;
    GlobeSettings.trackColor = 3;
    GlobeSettings.dayImagePath.Set("");
    GlobeSettings.nightImagePath.Set("");
    GlobeSettings.startMacro.Set("");
}

int32_t DefaultViewLonForBias(int32_t biasMinutes) {
    // The minus applies before the division, which truncates towards zero. A bias of -60 gives 56
    // / 8 = 7 and so 14000; a bias of 300 gives -304 / 8 = -38 and so -31000.
    int32_t q = -(biasMinutes + 4) / 8;
    return (q + 7) * 1000;
}

void ApplyWindowDefaults(int64_t unixSeconds) {
    GlobeSettingsRecord& s = GlobeSettings;
    s.viewLat = 15000;
    LocalZoneInfo zone;
    int state = ReadLocalZone(unixSeconds, &zone);
    // Any other state leaves zone.bias unused and the view at 0, not at the 7000 that a bias of 0
    // would give.
    s.viewLon = (state == LOCAL_ZONE_STANDARD || state == LOCAL_ZONE_DAYLIGHT) ? DefaultViewLonForBias(zone.bias) : 0;
    s.viewReserved = 0;
    s.sunlight = 1;
    s.shading = 1;
    s.spin = 0;
    s.dayImageClassic = 0;
    s.dayImageDefault = 1;
    s.dayImageFile = 0;
    s.nightImageClassic = 0;
    s.nightImageDefault = 1;
    s.nightImageFile = s.nightImageHalfDay = s.nightImageDarkDay = s.nightImageBlack = 0;
    s.focusRight = 0;
    s.hover = 1;
    s.hoverAbove = 0;
    s.refresh = 60;
    s.twilight = 6000;
    s.gridColor = 1;
    s.backColor = 0;
    s.landColor = 10;
    s.waterColor = 1;
    s.gridLat10 = s.gridLat15 = s.gridLat90 = 0;
    s.gridLat30 = 1;
    s.gridLon10 = s.gridLon15 = 0;
    s.gridLon30 = 1;
    s.gridPolar = 1;
    s.gridTropic = 1;
}
