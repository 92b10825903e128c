#pragma once
#include <cstddef>
#include <cstdint>

// Time-zone rules in the form of the Windows registry's TZI value, and the
// conversion of UTC to a zone's local time with them.

// The layout of the Win32 SYSTEMTIME structure.  In a transition rule with
// year 0, day is the week of the month (1 to 4, 5 = last) and dayOfWeek the
// weekday (0 = Sunday); with a non-zero year the date is absolute.
struct SystemTimeFields {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

// The fields of TIME_ZONE_INFORMATION that the 44-byte TZI value carries.
// All biases are minutes, UTC = local + bias + (standardBias or daylightBias).
// daylightDate is when daylight time begins, in local standard time;
// standardDate when standard time begins, in local daylight time.  A zone
// whose standardDate.month is 0 keeps standard time all year.
struct ZoneTzi {
    int32_t bias;
    int32_t standardBias;
    int32_t daylightBias;
    SystemTimeFields standardDate;
    SystemTimeFields daylightDate;
};

const size_t kTziSize = 44;

// The registry's little-endian TZI layout; false unless size is exactly 44.
bool ParseTziBytes(const uint8_t* data, size_t size, ZoneTzi* out);

// A POSIX TZ rule string, as found at the end of a TZif file
// ("GMT0BST,M3.5.0/1,M10.5.0", "<+0545>-5:45").  False for text that is not
// such a rule and for the Jn and n date forms, which a TZI cannot express.
// Offsets are rounded to whole minutes.  Transition times outside 0..24h
// move the rule's weekday (see the .cpp for where that differs by a week).
// The zone's abbreviations go to the name buffers when these are given.
bool TziFromPosixTz(const char* posixTz, ZoneTzi* out);
bool TziFromPosixTz(const char* posixTz, ZoneTzi* out,
                    char* standardName, size_t standardNameSize,
                    char* daylightName, size_t daylightNameSize);

// Whether the zone has a usable daylight-saving rule at all.
bool ZoneHasDaylightRule(const ZoneTzi& zone);

// Whether daylight time is in effect at the UTC instant (false for a zone
// without a daylight-saving rule).
bool ZoneDaylightAt(const ZoneTzi& zone, int64_t unixMillis);

// UTC to the zone's local time, as SystemTimeToTzSpecificLocalTime does.
void UtcToZoneLocal(const ZoneTzi& zone, const SystemTimeFields& utc, SystemTimeFields* local);

// Calendar helpers (proleptic Gregorian, milliseconds since 1970-01-01 UTC).
int64_t UnixMillisFromSystemTime(const SystemTimeFields& t);
void SystemTimeFromUnixMillis(int64_t unixMillis, SystemTimeFields* out);
