// MARK and MARKDELETE: marks with their marker, label and clock.
#include <cstring>
#include <new>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/lists.h"
#include "core/settings.h"
#include "core/values.h"

namespace {
// X and Y: CENTER/CENTRE or a whole number of pixels within 1000.
bool ReadOffset(const std::string& value, int16_t* offset) {
    if (KeywordEquals(value, "CENTER") || KeywordEquals(value, "CENTRE")) {
        *offset = CENTRED_OFFSET;
        return true;
    }
    int32_t number = ParseInteger(value.c_str());
    // The range is checked before the cast, because a larger number would not survive narrowing to
    // 16 bits.
    if (number == INVALID_VALUE || number < -1000 || number > 1000) return false;
    *offset = static_cast<int16_t>(number);
    return true;
}

// "lat" or ALL: *any is set for ALL.
bool ReadPositionOrAll(Command& command, int32_t kind, int32_t* value, bool* any) {
    std::string word = NextValue(command.cursor);
    *any = KeywordEquals(word, "ALL");
    // For ALL the value is left untouched, so the caller has to test *any before using it.
    if (*any) return true;
    *value = ParseDegrees(word.c_str(), kind);
    return *value != INVALID_VALUE;
}
}  // namespace

// Options are gathered in a local mark, and the list is touched only once the entire line has
// proved valid. The position comes first; the options follow in any order until LABEL or the end
// of the line.
int MarkCommand(Command& command) {
    MarkRecord mark;
    if (int rc = ReadLatLon(command, &mark.lat, &mark.lon)) return rc;
    mark.x = 3;
    mark.y = 3;
    mark.rightAlign = 0;
    mark.markerChar = GlobeSettings.marker;
    mark.zone = nullptr;
    mark.clockOffset = NO_CLOCK_OFFSET;
    mark.text[0] = '\0';
    bool xGiven = false;

    while (true) {
        std::string word = NextWord(command.cursor);
        if (word.empty()) break;
        if (KeywordEquals(word, "LABEL")) {
            // The whole rest of the line, quotes and leading spaces included.
            if (strlen(command.cursor.rest) > 100) {
                ReportError(command, "Text too long");
                return 1;
            }
            // The check above bounds this copy to 100 characters and the terminator. Keywords
            // after LABEL are label text, so it has to be the last option.
            strcpy(mark.text, command.cursor.rest);
            break;
        } else if (KeywordEquals(word, "CLOCK")) {
            std::string value = NextValue(command.cursor);
            // A leading digit selects an offset in seconds, from 0 to 86400 inclusive; anything
            // else is looked up as a zone name. So 3600 is stored as clockOffset, while -3600 is
            // searched for among the zones.
            if (!value.empty() && value[0] >= '0' && value[0] <= '9') {
                int32_t seconds = ParseInteger(value.c_str());
                if (seconds == INVALID_VALUE || seconds > 86400) {
                    ReportError(command, "Bad clock value");
                    return 1;
                }
                mark.clockOffset = seconds;
            } else {
                // The pointer can be kept in the mark because zones are never removed.
                mark.zone = FindZoneNamed(value);
                if (!mark.zone) {
                    ReportError(command, "Unknown clock zone");
                    return 1;
                }
            }
        } else if (KeywordEquals(word, "X")) {
            if (!ReadOffset(NextValue(command.cursor), &mark.x)) {
                ReportError(command, "Bad X value");
                return 1;
            }
            xGiven = true;
        } else if (KeywordEquals(word, "RIGHT")) {
            mark.rightAlign = 1;
        } else if (KeywordEquals(word, "Y")) {
            if (!ReadOffset(NextValue(command.cursor), &mark.y)) {
                ReportError(command, "Bad Y value");
                return 1;
            }
        } else if (KeywordEquals(word, "MARKER")) {
            std::string value = NextValue(command.cursor);
            if (KeywordEquals(value, "OFF")) {
                mark.markerChar = ' ';
            } else if (value.size() == 1) {
                // The size counts bytes, so a character that takes several bytes in UTF-8 is
                // refused.
                mark.markerChar = value[0];
            } else {
                ReportError(command, "MARKER must be one character");
                return 1;
            }
        } else {
            ReportError(command, "Bad keyword '%s'", word.c_str());
            return 1;
        }
    }
    // Decided after the loop so that the order of RIGHT and X does not matter. RIGHT alone turns
    // the default 3 into -3, while an explicit X 3 stays 3.
    if (mark.rightAlign && !xGiven) mark.x = -3;

    MarkRecord* record = new (std::nothrow) MarkRecord;
    if (!record) {
        ReportError(command, "No memory available");
        return -2;
    }
    record->lat = mark.lat;
    record->lon = mark.lon;
    // The mark stores the font and draw colour current at this moment, so selecting others later
    // does not alter it.
    record->font = GlobeSettings.currentFont.load();
    record->zone = mark.zone;
    record->clockOffset = mark.clockOffset;
    record->colour = GlobeSettings.drawColor;
    record->x = mark.x;
    record->y = mark.y;
    record->drawn = 0;
    record->rightAlign = mark.rightAlign;
    record->markerChar = mark.markerChar;
    memcpy(record->text, mark.text, sizeof record->text);

    // Taken only now, so that parsing and allocation do not hold up other users of the lock. The
    // append and both counts then change as one step.
    LockGuard guard(SettingsLock);
    AppendRecord(GlobeSettings.markList, GlobeSettings.markTail, record);
    GlobeSettings.markCount = GlobeSettings.markCount + 1;
    // MARKDELETE applies the same test when it lowers this count, so whatever CarriesClock
    // examines must not change while the mark is linked.
    if (CarriesClock(*record)) GlobeSettings.clockMarkCount = GlobeSettings.clockMarkCount + 1;
    return 0;
}

int MarkDeleteCommand(Command& command) {
    int32_t lat = 0, lon = 0;
    bool anyLat, anyLon;
    if (!ReadPositionOrAll(command, DEGREES_LATITUDE, &lat, &anyLat)) {
        ReportError(command, "Invalid latitude");
        return 1;
    }
    if (!ReadPositionOrAll(command, DEGREES_LONGITUDE, &lon, &anyLon)) {
        ReportError(command, "Invalid longitude");
        return 1;
    }
    // Extra words are rejected before the walk, so a mistyped command deletes nothing.
    if (!NextWord(command.cursor).empty()) {
        ReportError(command, "Junk");
        return 1;
    }

    bool removed = false;
    {
        LockGuard guard(SettingsLock);
        // link is the pointer that leads to the current mark, either the list head or the next
        // field of the last kept mark, so removing the first mark needs no special case. With
        // marks A, B and C, deleting B stores C in A's next; link stays there and the loop goes on
        // with C.
        std::atomic<MarkRecord*>* link = &GlobeSettings.markList;
        MarkRecord* kept = nullptr;
        while (MarkRecord* mark = link->load(std::memory_order_relaxed)) {
            if ((anyLat || mark->lat == lat) && (anyLon || mark->lon == lon)) {
                // Unlink only: a render pass standing on the mark still
                // finds its way on through its own next link.
                link->store(mark->next.load(std::memory_order_relaxed), std::memory_order_release);
                GlobeSettings.markCount = GlobeSettings.markCount - 1;
                if (CarriesClock(*mark)) GlobeSettings.clockMarkCount = GlobeSettings.clockMarkCount - 1;
                GlobeSettings.graphicsChanged = 1;
                // Has to come after the last use of the mark, since it may free the record at
                // once.
                RetireMark(mark);
                removed = true;
            } else {
                link = &mark->next;
                kept = mark;
            }
        }
        // The tail becomes the last surviving mark, or null when none is left. Without this it
        // could point to a retired record, and the next AppendRecord would write through it.
        GlobeSettings.markTail = kept;
    }
    // Finding nothing is an error only when both coordinates were given; with ALL in either place,
    // an empty result still returns 0.
    if (!anyLat && !anyLon && !removed) {
        ReportError(command, "Unmatched specific lat/lon");
        return 2;
    }
    return 0;
}
