// GMOVE, GLINE and GERASE: the DRAW and TRACK polylines.
#include <new>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/lists.h"
#include "core/settings.h"
#include "core/values.h"

namespace {
// Reads "lat lon"; reports and returns 1 when either is not valid.
int ReadPosition(Command& command, int32_t* lat, int32_t* lon) {
    *lat = ParseDegrees(NextValue(command.cursor).c_str(), DEGREES_LATITUDE);
    if (*lat == INVALID_VALUE) {
        ReportError(command, "Invalid latitude");
        return 1;
    }
    *lon = ParseDegrees(NextValue(command.cursor).c_str(), DEGREES_LONGITUDE);
    // The latitude has already been stored by now, so callers must use neither output after a
    // return of 1.
    if (*lon == INVALID_VALUE) {
        ReportError(command, "Invalid longitude");
        return 1;
    }
    return 0;
}

// Empty or DRAW selects the DRAW list, TRACK the TRACK list; null for junk.
std::atomic<GraphicsPoint*>* ChooseList(const std::string& word, bool* track) {
    *track = KeywordEquals(word, "TRACK");
    if (*track) return &GlobeSettings.trackList;
    if (word.empty() || KeywordEquals(word, "DRAW")) return &GlobeSettings.drawList;
    return nullptr;
}

// Shared by GMOVE and GLINE. The position and the list name are checked before anything is
// allocated, so bad input leaves both lists as they were.
int AddPoint(Command& command, int32_t kind) {
    int32_t lat, lon;
    if (int rc = ReadPosition(command, &lat, &lon)) return rc;
    bool track;
    std::atomic<GraphicsPoint*>* list = ChooseList(NextWord(command.cursor), &track);
    if (!list) {
        ReportError(command, "Junk");
        return 1;
    }
    GraphicsPoint* point = new (std::nothrow) GraphicsPoint;
    if (!point) {
        ReportError(command, "No memory available");
        return -2;
    }
    point->kind = kind;
    point->lon = lon;
    point->lat = lat;
    // The colour is copied into the point, so a later change of the setting affects new points
    // only.
    point->colour = track ? GlobeSettings.trackColor : GlobeSettings.drawColor;
    point->drawn = 0;

    LockGuard guard(SettingsLock);
    AppendRecord(*list, track ? GlobeSettings.trackTail : GlobeSettings.drawTail, point);
    // Only a line raises the count and flags a change; a GMOVE by itself leaves both alone.
    if (kind == POINT_LINE) {
        GlobeSettings.lineCount = GlobeSettings.lineCount + 1;
        GlobeSettings.graphicsChanged = 1;
    }
    return 0;
}
}  // namespace

// Gives MARK the same position rules and error messages as the polyline commands.
int ReadLatLon(Command& command, int32_t* lat, int32_t* lon) { return ReadPosition(command, lat, lon); }

int GMoveCommand(Command& command) { return AddPoint(command, POINT_MOVE); }

int GLineCommand(Command& command) { return AddPoint(command, POINT_LINE); }

int GEraseCommand(Command& command) {
    bool track;
    std::atomic<GraphicsPoint*>* list = ChooseList(NextWord(command.cursor), &track);
    if (!list) {
        ReportError(command, "Junk");
        return 1;
    }
    LockGuard guard(SettingsLock);
    // The exchange detaches the whole chain in one step, so a pass that loads the head gets either
    // the old list or an empty one. The tail may stay stale: AppendRecord looks at the head first
    // and, finding it null, sets the tail anew without following it.
    RetirePoints(list->exchange(nullptr, std::memory_order_acq_rel));
    GlobeSettings.graphicsChanged = 1;
    GlobeSettings.lineCount = 0;
    return 0;
}
