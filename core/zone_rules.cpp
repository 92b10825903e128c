#include "core/zone_rules.h"

#include <cstring>

namespace {

const int64_t kMillisPerDay = 86400000;
const int64_t kMillisPerMinute = 60000;

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    int64_t era = FloorDiv(y, 400);
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, int* m, int* d) {
    z += 719468;
    int64_t era = FloorDiv(z, 146097);
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2);
}

int WeekdayFromDays(int64_t days) { return static_cast<int>(FloorMod(days + 4, 7)); }  // 1970-01-01 was a Thursday

bool RuleIsValid(const SystemTimeFields& r) {
    if (r.month < 1 || r.month > 12) return false;
    if (r.year != 0) return r.day >= 1 && r.day <= 31;
    return r.day >= 1 && r.day <= 5 && r.dayOfWeek <= 6;
}

// The local wall-clock moment of a transition rule in the given year, as
// milliseconds counted like UTC from 1970.  A rule with its own year ignores
// the year asked for: it happens once.
int64_t RuleLocalMillis(const SystemTimeFields& r, int64_t year) {
    int64_t day;
    if (r.year != 0) {
        day = DaysFromCivil(r.year, r.month, r.day);
    } else {
        int64_t first = DaysFromCivil(year, r.month, 1);
        int firstMatch = 1 + static_cast<int>(FloorMod(r.dayOfWeek - WeekdayFromDays(first), 7));
        int dayOfMonth = firstMatch + 7 * (r.day - 1);
        if (dayOfMonth > DaysInMonth(year, r.month)) dayOfMonth -= 7;
        day = first + dayOfMonth - 1;
    }
    return day * kMillisPerDay +
           ((static_cast<int64_t>(r.hour) * 60 + r.minute) * 60 + r.second) * 1000 + r.milliseconds;
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int32_t ReadI32(const uint8_t* p) {
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

void ReadSystemTime(const uint8_t* p, SystemTimeFields* t) {
    t->year = ReadU16(p);
    t->month = ReadU16(p + 2);
    t->dayOfWeek = ReadU16(p + 4);
    t->day = ReadU16(p + 6);
    t->hour = ReadU16(p + 8);
    t->minute = ReadU16(p + 10);
    t->second = ReadU16(p + 12);
    t->milliseconds = ReadU16(p + 14);
}

// ---- POSIX TZ strings -------------------------------------------------------

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CopyName(const char* from, size_t length, char* to, size_t size) {
    if (to == nullptr || size == 0) return;
    if (length >= size) length = size - 1;
    std::memcpy(to, from, length);
    to[length] = 0;
}

// An abbreviation: three or more letters, or <...> of letters, digits and
// signs.
bool ParseName(const char** p, char* name, size_t size) {
    const char* s = *p;
    if (*s == '<') {
        const char* start = ++s;
        while (IsAlpha(*s) || IsDigit(*s) || *s == '+' || *s == '-') ++s;
        if (*s != '>' || s - start < 3) return false;
        CopyName(start, static_cast<size_t>(s - start), name, size);
        *p = s + 1;
        return true;
    }
    while (IsAlpha(*s)) ++s;
    if (s - *p < 3) return false;
    CopyName(*p, static_cast<size_t>(s - *p), name, size);
    *p = s;
    return true;
}

bool ParseNumber(const char** p, int maxDigits, int* value) {
    const char* s = *p;
    int v = 0, digits = 0;
    while (IsDigit(*s) && digits < maxDigits) {
        v = v * 10 + (*s - '0');
        ++s;
        ++digits;
    }
    if (digits == 0 || IsDigit(*s)) return false;
    *value = v;
    *p = s;
    return true;
}

// [+-]hh[:mm[:ss]] in seconds; hours up to maxHours.
bool ParseClock(const char** p, int maxHours, int64_t* seconds) {
    const char* s = *p;
    int sign = 1;
    if (*s == '+' || *s == '-') sign = (*s++ == '-') ? -1 : 1;
    int h = 0, m = 0, sec = 0;
    if (!ParseNumber(&s, 3, &h) || h > maxHours) return false;
    if (*s == ':') {
        ++s;
        if (!ParseNumber(&s, 2, &m) || m > 59) return false;
        if (*s == ':') {
            ++s;
            if (!ParseNumber(&s, 2, &sec) || sec > 59) return false;
        }
    }
    *seconds = sign * (static_cast<int64_t>(h) * 3600 + m * 60 + sec);
    *p = s;
    return true;
}

int32_t RoundToMinutes(int64_t seconds) { return static_cast<int32_t>(FloorDiv(seconds + 30, 60)); }

// A transition time, local, counted from midnight of the rule's day; POSIX
// allows -167h to 167h.  A TZI keeps the time within the day, so a time
// beyond it moves the weekday and keeps the week: "M3.4.4/26" (the day
// after the fourth Thursday, 02:00) becomes the fourth Friday at 02:00.
// That is exact unless the shift crosses from one week of the month into
// the next, which happens in the years whose month begins on the shifted
// weekday (or, for the last week, ends on the original one), and then the
// TZI rule falls a week off.  A time at a whole day's end (24:00, 48:00 ...)
// stays on the earlier day at 23:59:59.999, one millisecond early but right
// in every year: "M10.5.4/24" is the last Thursday at 23:59:59.999.
void SetRuleTime(SystemTimeFields* r, int64_t seconds) {
    int64_t days = FloorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    if (rest == 0 && days > 0) {
        r->dayOfWeek = static_cast<uint16_t>(FloorMod(r->dayOfWeek + days - 1, 7));
        r->hour = 23;
        r->minute = 59;
        r->second = 59;
        r->milliseconds = 999;
        return;
    }
    r->dayOfWeek = static_cast<uint16_t>(FloorMod(r->dayOfWeek + days, 7));
    r->hour = static_cast<uint16_t>(rest / 3600);
    r->minute = static_cast<uint16_t>(rest / 60 % 60);
    r->second = static_cast<uint16_t>(rest % 60);
    r->milliseconds = 0;
}

// Mm.w.d[/time]; the Jn and n forms count days of the year, which a TZI
// rule cannot express.
bool ParseRule(const char** p, SystemTimeFields* r) {
    const char* s = *p;
    if (*s != 'M') return false;
    ++s;
    int m = 0, w = 0, d = 0;
    if (!ParseNumber(&s, 2, &m) || m < 1 || m > 12 || *s++ != '.') return false;
    if (!ParseNumber(&s, 1, &w) || w < 1 || w > 5 || *s++ != '.') return false;
    if (!ParseNumber(&s, 1, &d) || d > 6) return false;
    int64_t seconds = 2 * 3600;
    if (*s == '/') {
        ++s;
        if (!ParseClock(&s, 167, &seconds)) return false;
    }
    std::memset(r, 0, sizeof *r);
    r->month = static_cast<uint16_t>(m);
    r->day = static_cast<uint16_t>(w);
    r->dayOfWeek = static_cast<uint16_t>(d);
    SetRuleTime(r, seconds);
    *p = s;
    return true;
}

}  // namespace

bool ParseTziBytes(const uint8_t* data, size_t size, ZoneTzi* out) {
    if (data == nullptr || out == nullptr || size != kTziSize) return false;
    out->bias = ReadI32(data);
    out->standardBias = ReadI32(data + 4);
    out->daylightBias = ReadI32(data + 8);
    ReadSystemTime(data + 12, &out->standardDate);
    ReadSystemTime(data + 28, &out->daylightDate);
    return true;
}

namespace {
// tzdata may write a zone's summer time as its standard time and winter as
// "daylight" time one hour behind (Europe/Dublin: IST-1GMT0,M10.5.0,M3.5.0/1).
// Windows describes such zones the other way round, winter as standard time,
// and everything that reads a TZI (DAYSAVINGS, DAYOFFSET, GMTOFFSET, the
// default view longitude) expects that.  The two transition times keep their
// meaning when swapped: each was already given in the local time of the
// period it ends, which after the swap is still the period it ends.
bool NormaliseDaylightBehind(ZoneTzi* z) {
    if (z->daylightBias <= 0 || !ZoneHasDaylightRule(*z)) return false;
    z->bias += z->daylightBias;
    z->daylightBias = -z->daylightBias;
    SystemTimeFields daylightStarts = z->daylightDate;
    z->daylightDate = z->standardDate;
    z->standardDate = daylightStarts;
    return true;
}
}  // namespace

bool TziFromPosixTz(const char* posixTz, ZoneTzi* out) {
    return TziFromPosixTz(posixTz, out, nullptr, 0, nullptr, 0);
}

bool TziFromPosixTz(const char* posixTz, ZoneTzi* out, char* standardName, size_t standardNameSize,
                    char* daylightName, size_t daylightNameSize) {
    if (posixTz == nullptr || out == nullptr) return false;
    ZoneTzi z;
    std::memset(&z, 0, sizeof z);
    char stdName[64] = "", dstName[64] = "";
    const char* s = posixTz;
    int64_t stdOffset = 0;
    if (!ParseName(&s, stdName, sizeof stdName) || !ParseClock(&s, 24, &stdOffset)) return false;
    z.bias = RoundToMinutes(stdOffset);
    if (*s != 0) {
        if (!ParseName(&s, dstName, sizeof dstName)) return false;
        int64_t dstOffset = stdOffset - 3600;
        if (*s != 0 && *s != ',' && !ParseClock(&s, 24, &dstOffset)) return false;
        z.daylightBias = RoundToMinutes(dstOffset) - z.bias;
        // Without a rule the C library falls back to the United States rule.
        const char* rules = (*s == 0) ? ",M3.2.0,M11.1.0" : s;
        if (*rules++ != ',' || !ParseRule(&rules, &z.daylightDate)) return false;
        if (*rules++ != ',' || !ParseRule(&rules, &z.standardDate)) return false;
        if (*rules != 0) return false;
    }
    const bool swapped = NormaliseDaylightBehind(&z);
    *out = z;
    CopyName(swapped ? dstName : stdName, std::strlen(swapped ? dstName : stdName), standardName, standardNameSize);
    CopyName(swapped ? stdName : dstName, std::strlen(swapped ? stdName : dstName), daylightName, daylightNameSize);
    return true;
}

bool ZoneHasDaylightRule(const ZoneTzi& zone) {
    return RuleIsValid(zone.standardDate) && RuleIsValid(zone.daylightDate);
}

// Daylight time begins at daylightDate in local standard time and ends at
// standardDate in local daylight time, both taken in the year of the local
// standard time.  When daylight time begins later in the year than it ends
// (the southern hemisphere, or a zone whose "daylight" time is its winter
// time) it spans the turn of the year.
bool ZoneDaylightAt(const ZoneTzi& zone, int64_t unixMillis) {
    if (!ZoneHasDaylightRule(zone)) return false;
    int64_t standardOffset = (static_cast<int64_t>(zone.bias) + zone.standardBias) * kMillisPerMinute;
    int64_t daylightOffset = (static_cast<int64_t>(zone.bias) + zone.daylightBias) * kMillisPerMinute;
    int64_t year;
    int month, day;
    CivilFromDays(FloorDiv(unixMillis - standardOffset, kMillisPerDay), &year, &month, &day);
    int64_t daylightStarts = RuleLocalMillis(zone.daylightDate, year) + standardOffset;
    int64_t standardStarts = RuleLocalMillis(zone.standardDate, year) + daylightOffset;
    if (daylightStarts < standardStarts) return unixMillis >= daylightStarts && unixMillis < standardStarts;
    if (daylightStarts == standardStarts) return false;
    return unixMillis >= daylightStarts || unixMillis < standardStarts;
}

void UtcToZoneLocal(const ZoneTzi& zone, const SystemTimeFields& utc, SystemTimeFields* local) {
    int64_t t = UnixMillisFromSystemTime(utc);
    int64_t bias = zone.bias;
    // A zone without a rule uses its bias alone, as Win32 does for a zone
    // it reports as unknown.
    if (ZoneHasDaylightRule(zone)) bias += ZoneDaylightAt(zone, t) ? zone.daylightBias : zone.standardBias;
    SystemTimeFromUnixMillis(t - bias * kMillisPerMinute, local);
}

int64_t UnixMillisFromSystemTime(const SystemTimeFields& t) {
    int month = t.month < 1 ? 1 : (t.month > 12 ? 12 : t.month);
    int64_t days = DaysFromCivil(t.year, month, 1) + t.day - 1;
    return days * kMillisPerDay + ((static_cast<int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 +
           t.milliseconds;
}

void SystemTimeFromUnixMillis(int64_t unixMillis, SystemTimeFields* out) {
    int64_t days = FloorDiv(unixMillis, kMillisPerDay);
    int64_t ms = unixMillis - days * kMillisPerDay;
    int64_t year;
    int month, day;
    CivilFromDays(days, &year, &month, &day);
    out->year = static_cast<uint16_t>(year);
    out->month = static_cast<uint16_t>(month);
    out->day = static_cast<uint16_t>(day);
    out->dayOfWeek = static_cast<uint16_t>(WeekdayFromDays(days));
    out->hour = static_cast<uint16_t>(ms / 3600000);
    out->minute = static_cast<uint16_t>(ms / 60000 % 60);
    out->second = static_cast<uint16_t>(ms / 1000 % 60);
    out->milliseconds = static_cast<uint16_t>(ms % 1000);
}
