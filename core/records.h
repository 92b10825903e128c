#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "core/relaxed.h"
#include "core/zone_rules.h"

struct TextFont;

// The records of the overlay lists.  Each is filled in completely before it
// is linked; the renderer walks the lists without SettingsLock, so the links
// are published with release stores and read with acquire loads.

enum { POINT_MOVE = 1, POINT_LINE = 2 };
const int32_t NO_CLOCK_OFFSET = INT32_MIN;
const int16_t CENTRED_OFFSET = -32768;

struct GraphicsPoint {
    std::atomic<GraphicsPoint*> next{nullptr};
    int32_t kind;
    int32_t lon;
    int32_t lat;
    int32_t colour;
    Relaxed<uint8_t> drawn;  // the renderer's
    // The renderer's too: the sprite pixels the line to this point plotted
    // (y << 16 | x, in order) and the view and end points they were
    // plotted for, so that redrawing an unchanged line is a replay.
    std::vector<uint32_t> dots;
    int32_t dotsFor[7];
    bool dotsKept = false;
};

struct FontRecord {
    std::atomic<FontRecord*> next{nullptr};
    TextFont* font;
    int32_t height;
    int32_t colour;
    char face[32];
    char name[16];
};

struct ZoneRecord {
    std::atomic<ZoneRecord*> next{nullptr};
    char name[16];
    char standardName[64];
    char daylightName[64];
    ZoneTzi tzi;  // bias, the two extra biases and the two transition rules
    // A built-in zone is linked with only its name and key, and the system is
    // asked for the rest when the name is first looked up: a start would
    // otherwise read seventy-odd zones that most runs never use.  Both fields
    // change under the zone index's lock, and no mark gets the record before
    // its rules are in.
    const char* unreadKey = nullptr;
    bool keyMissing = false;  // the system lacks the key: the name stays undefined
};

struct MarkRecord {
    std::atomic<MarkRecord*> next{nullptr};
    int32_t lat;
    int32_t lon;
    FontRecord* font;
    ZoneRecord* zone;
    int32_t clockOffset;
    int32_t colour;
    int16_t x;
    int16_t y;
    Relaxed<uint8_t> drawn;  // the renderer's
    uint8_t rightAlign;
    char markerChar;
    char text[101];
};

inline bool CarriesClock(const MarkRecord& mark) {
    return mark.zone != nullptr || mark.clockOffset != NO_CLOCK_OFFSET;
}

template <typename T>
inline T* NextOf(const T* record) {
    return record->next.load(std::memory_order_acquire);
}
