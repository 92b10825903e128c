#pragma once
#include <cstdint>

#include "core/zone_rules.h"

// The system's time-zone database: the registry's 'Time Zones' keys on
// Windows, tzdata reached through a Windows-to-IANA table elsewhere.

struct ZoneSystemData {
    char standardName[64];
    char daylightName[64];
    ZoneTzi tzi;
};

// 0 found; -1 the 'Time Zones' database cannot be opened; 1 no zone of that
// key name; -3 no TZI data; -4 malformed TZI data
int ReadSystemZone(const char* keyName, ZoneSystemData* out);

// Lists every zone key with its display text; -1 when the database cannot be
// opened, else 0.
int ListSystemZones(void (*each)(const char* keyName, const char* display, void* context), void* context);

// The machine's local zone as Win32 GetTimeZoneInformation reports it at the
// given UTC instant (seconds since 1970):
enum { LOCAL_ZONE_UNKNOWN = 0, LOCAL_ZONE_STANDARD = 1, LOCAL_ZONE_DAYLIGHT = 2 };
struct LocalZoneInfo {
    int32_t bias, standardBias, daylightBias;
    char standardName[64];
    char daylightName[64];
};

// Returns one of the LOCAL_ZONE_ values; UNKNOWN when the zone has no
// daylight-saving rule or cannot be determined (that is what
// GetTimeZoneInformation returns then).  The fields are filled whenever the
// zone is known, even when the result is UNKNOWN.  On Windows the instant is
// ignored: the system answers for the present moment.
int ReadLocalZone(int64_t unixSeconds, LocalZoneInfo* out);
