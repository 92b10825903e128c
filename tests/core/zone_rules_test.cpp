/*
 * Checks the path from a zone's description to local time: a POSIX TZ string, the registry's 44
 * bytes or the system's own zone data becomes a bias with two change dates, and UTC instants are
 * then converted with it. Tables hold the expected text, and the same moments of change recur for
 * parsed rules and system zones, so the sources are held to the same answers. The last group reads
 * the process's local zone, which depends on the TZ environment variable; those tests change it
 * through a scope object that restores it, and skip where TZ has no effect. Damaged zone files
 * must end in plain UTC.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/interpreter.h"
#include "core/settings.h"
#include "core/zone_rules.h"
#include "platform/zone_source.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {

// Leaves the weekday and the milliseconds at zero. The weekday is therefore wrong for most dates,
// and an expected "dow3" can only come from the conversion's own calendar, not from a copied input
// field.
SystemTimeFields Utc(int y, int mo, int d, int h, int mi, int s = 0) {
    SystemTimeFields t = {};
    t.year = static_cast<uint16_t>(y);
    t.month = static_cast<uint16_t>(mo);
    t.day = static_cast<uint16_t>(d);
    t.hour = static_cast<uint16_t>(h);
    t.minute = static_cast<uint16_t>(mi);
    t.second = static_cast<uint16_t>(s);
    return t;
}

std::string Format(const SystemTimeFields& t) {
    char text[64];
    // Weekdays count from Sunday as 0. Comparing one text instead of eight fields lets a failure
    // show the complete date.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d dow%d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, t.milliseconds, t.dayOfWeek);
    return text;
}

// month.week.weekday hh:mm:ss.mmm, or "-" for no rule.
std::string FormatRule(const SystemTimeFields& r) {
    // The year does not appear in the text, so tests that care about it check it separately. The
    // day field of a yearly rule holds a week from 1 to 5, 5 meaning the last one in the month.
    if (r.month == 0) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d %02d:%02d:%02d.%03d", r.month, r.day, r.dayOfWeek, r.hour, r.minute,
                  r.second, r.milliseconds);
    return text;
}

// ---- POSIX TZ rules ---------------------------------------------------------

struct PosixCase {
    const char* tz;
    // Minutes to add to local time to reach UTC, so zones east of Greenwich are negative: ten
    // hours ahead is -600. The daylight bias is added to the first: -600 and -60 together mean
    // eleven hours ahead.
    int32_t bias, daylightBias;
    // Each change is given in the clock time in force just before it: this one in standard time,
    // the next one in daylight time.
    const char* daylightStarts;  // daylightDate
    const char* standardStarts;  // standardDate
    const char* standardName;
    const char* daylightName;
};

// A time outside the day is carried into the weekday while the week number stays. Sunday at -25:30
// is Friday 22:30, so 3.1.0 becomes 3.1.5; Saturday at 167 hours is six days and 23 hours later,
// Friday 23:00. A time that falls exactly on 24:00 is kept as the last millisecond of the day:
// Sunday at 48 hours is Monday 23:59:59.999, not Tuesday 00:00.
const PosixCase kPosixCases[] = {
    {"GMT0BST,M3.5.0/1,M10.5.0", 0, -60, "3.5.0 01:00:00.000", "10.5.0 02:00:00.000", "GMT", "BST"},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", -600, -60, "10.1.0 02:00:00.000", "4.1.0 03:00:00.000", "AEST", "AEDT"},
    {"<+0545>-5:45", -345, 0, "-", "-", "+0545", ""},
    {"JST-9", -540, 0, "-", "-", "JST", ""},
    {"IST-5:30", -330, 0, "-", "-", "IST", ""},
    {"NST3:30NDT,M3.2.0,M11.1.0", 210, -60, "3.2.0 02:00:00.000", "11.1.0 02:00:00.000", "NST", "NDT"},
    {"<-01>1<+00>,M3.5.0/0,M10.5.0/1", 60, -60, "3.5.0 00:00:00.000", "10.5.0 01:00:00.000", "-01", "+00"},
    // Summer written as standard time, winter as "daylight" time an hour
    // behind: read the Windows way round, winter being standard time.
    {"IST-1GMT0,M10.5.0,M3.5.0/1", 0, -60, "3.5.0 01:00:00.000", "10.5.0 02:00:00.000", "GMT", "IST"},
    {"<+0230>-2:30<+02>-2,M10.1.0,M4.1.0", -120, -30, "4.1.0 02:00:00.000", "10.1.0 02:00:00.000", "+02", "+0230"},
    // An explicit daylight offset other than one hour.
    {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", -630, -30, "10.1.0 02:00:00.000", "4.1.0 02:00:00.000", "+1030",
     "+11"},
    // No rule: the C library's default, the United States rule.
    {"EST5EDT", 300, -60, "3.2.0 02:00:00.000", "11.1.0 02:00:00.000", "EST", "EDT"},
    // Times outside the day: the weekday moves, 24:00 becomes 23:59:59.999.
    {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 120, -60, "3.5.6 23:00:00.000", "10.5.0 00:00:00.000", "-02", "-01"},
    {"EET-2EEST,M4.5.5/0,M10.5.4/24", -120, -60, "4.5.5 00:00:00.000", "10.5.4 23:59:59.999", "EET", "EEST"},
    {"IST-2IDT,M3.4.4/26,M10.5.0", -120, -60, "3.4.5 02:00:00.000", "10.5.0 02:00:00.000", "IST", "IDT"},
    {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", 240, -60, "9.1.6 23:59:59.999", "4.1.6 23:59:59.999", "-04", "-03"},
    {"AAA0BBB,M3.1.0/-25:30,M10.1.6/167", 0, -60, "3.1.5 22:30:00.000", "10.1.5 23:00:00.000", "AAA", "BBB"},
    {"AAA0BBB,M3.1.0/48,M10.1.0/-24", 0, -60, "3.1.1 23:59:59.999", "10.1.6 00:00:00.000", "AAA", "BBB"},
    // Seconds are rounded to the minute.
    {"LMT-0:25:21", -25, 0, "-", "-", "LMT", ""},
    {"LMT+0:25:39", 26, 0, "-", "-", "LMT", ""},
};

TEST(TziFromPosixTz, ReadsRules) {
    for (const PosixCase& c : kPosixCases) {
        SCOPED_TRACE(c.tz);
        ZoneTzi z;
        char standardName[64], daylightName[64];
        // The checks below read what this call fills in, so a refusal has to end the test here.
        ASSERT_TRUE(TziFromPosixTz(c.tz, &z, standardName, sizeof standardName, daylightName, sizeof daylightName));
        EXPECT_EQ(z.bias, c.bias);
        // The standard offset is carried by the bias alone. This holds for the reversed rules too,
        // where bias, names and dates have changed places.
        EXPECT_EQ(z.standardBias, 0);
        EXPECT_EQ(z.daylightBias, c.daylightBias);
        EXPECT_EQ(FormatRule(z.daylightDate), c.daylightStarts);
        EXPECT_EQ(FormatRule(z.standardDate), c.standardStarts);
        // Year 0 marks a rule that recurs yearly; any other year would make it a single date.
        EXPECT_EQ(z.daylightDate.year, 0);
        EXPECT_EQ(z.standardDate.year, 0);
        EXPECT_STREQ(standardName, c.standardName);
        EXPECT_STREQ(daylightName, c.daylightName);
        EXPECT_EQ(ZoneHasDaylightRule(z), std::strcmp(c.daylightStarts, "-") != 0);
    }
}

// Besides broken syntax, the list has values just past a limit: a name of two letters, an offset
// of 25 hours, minute 60, week 6, weekday 7 and a change at hour 168, one more than the 167
// accepted above.
TEST(TziFromPosixTz, RejectsWhatATziCannotHold) {
    const char* bad[] = {
        "",  "GMT", "GM0", "GMT+", "GMTX", "<+05-5", "<+0>-5", "<+0 5>-5", "GMT25", "GMT0:60", "GMT0:30:60",
        "GMT0BST,", "GMT0BST,M3.5.0", "GMT0BST,M3.5.0,", "GMT0BST,M3.5.0,M10.5.0x", "GMT0BST,M3.5.0/1,M10.5.0,",
        "GMT0BST,J60,J300",          // Julian days: no TZI form
        "GMT0BST,60,300",            // zero-based days: no TZI form
        "GMT0BST,M13.1.0,M10.5.0",   // month
        "GMT0BST,M0.1.0,M10.5.0",    //
        "GMT0BST,M3.6.0,M10.5.0",    // week
        "GMT0BST,M3.0.0,M10.5.0",    //
        "GMT0BST,M3.5.7,M10.5.0",    // weekday
        "GMT0BST,M3.5.0/168,M10.5.0",
        "GMT0BST,M3.5.0/1:,M10.5.0",
        "GMT0 BST",
    };
    for (const char* tz : bad) {
        SCOPED_TRACE(tz);
        ZoneTzi z = {};
        // A marker that shows whether a refusal wrote to the output. Strings such as
        // "GMT0BST,M3.5.0,M10.5.0x" fail only at the last character, long after the offset was
        // read, so results must not be stored along the way.
        z.bias = 12345;
        EXPECT_FALSE(TziFromPosixTz(tz, &z));
        EXPECT_EQ(z.bias, 12345) << "output changed on failure";
    }
    ZoneTzi z;
    EXPECT_FALSE(TziFromPosixTz(nullptr, &z));
}

TEST(TziFromPosixTz, CutsLongNamesToTheBuffer) {
    ZoneTzi z;
    // Room for three characters and the terminator. A name that does not fit is shortened and the
    // string is still accepted, since the rule itself is complete.
    char standardName[4], daylightName[4];
    ASSERT_TRUE(TziFromPosixTz("<ABCDEFGH>-1<IJKLMNOP>,M3.5.0,M10.5.0", &z, standardName, sizeof standardName,
                               daylightName, sizeof daylightName));
    EXPECT_STREQ(standardName, "ABC");
    EXPECT_STREQ(daylightName, "IJK");
}

// ---- UTC to local time -------------------------------------------------------

struct LocalCase {
    const char* tz;
    SystemTimeFields utc;
    // Includes the weekday, which has to move along when the conversion crosses midnight.
    const char* local;
    bool daylight;
};

// Most changes are tested by two instants, the last minute before and the moment itself. In Sydney
// 15:59 UTC plus eleven hours is 02:59, and one minute later the offset is ten hours, so the clock
// shows 02:00 again. The row with 22:59 on March 28 turns to 00:00 on March 29 in the same way,
// skipping the hour before midnight.
const LocalCase kLocalCases[] = {
    // London: 01:00 UTC on the last Sunday of March and of October.
    {"GMT0BST,M3.5.0/1,M10.5.0", Utc(2026, 3, 29, 0, 59), "2026-03-29 00:59:00.000 dow0", false},
    {"GMT0BST,M3.5.0/1,M10.5.0", Utc(2026, 3, 29, 1, 0), "2026-03-29 02:00:00.000 dow0", true},
    {"GMT0BST,M3.5.0/1,M10.5.0", Utc(2026, 10, 25, 0, 59), "2026-10-25 01:59:00.000 dow0", true},
    {"GMT0BST,M3.5.0/1,M10.5.0", Utc(2026, 10, 25, 1, 0), "2026-10-25 01:00:00.000 dow0", false},
    // Sydney: daylight time spans the turn of the year.
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", Utc(2026, 4, 4, 15, 59), "2026-04-05 02:59:00.000 dow0", true},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", Utc(2026, 4, 4, 16, 0), "2026-04-05 02:00:00.000 dow0", false},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", Utc(2026, 10, 3, 15, 59), "2026-10-04 01:59:00.000 dow0", false},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", Utc(2026, 10, 3, 16, 0), "2026-10-04 03:00:00.000 dow0", true},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", Utc(2026, 12, 31, 13, 0), "2027-01-01 00:00:00.000 dow5", true},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3", Utc(2026, 7, 1, 0, 0), "2026-07-01 10:00:00.000 dow3", false},
    // No daylight time; a half-hour zone; crossing the year.
    {"JST-9", Utc(2026, 7, 1, 12, 0), "2026-07-01 21:00:00.000 dow3", false},
    {"JST-9", Utc(2026, 12, 31, 15, 30), "2027-01-01 00:30:00.000 dow5", false},
    {"IST-5:30", Utc(2026, 12, 31, 18, 29), "2026-12-31 23:59:00.000 dow4", false},
    {"IST-5:30", Utc(2026, 12, 31, 18, 30), "2027-01-01 00:00:00.000 dow5", false},
    {"HST10", Utc(2027, 1, 1, 5, 0), "2026-12-31 19:00:00.000 dow4", false},
    // Rules whose POSIX times lie outside the day.
    {"EET-2EEST,M4.5.5/0,M10.5.4/24", Utc(2026, 10, 29, 20, 59, 59), "2026-10-29 23:59:59.000 dow4", true},
    {"EET-2EEST,M4.5.5/0,M10.5.4/24", Utc(2026, 10, 29, 21, 0), "2026-10-29 23:00:00.000 dow4", false},
    {"EET-2EEST,M4.5.5/0,M10.5.4/24", Utc(2026, 4, 23, 22, 0), "2026-04-24 01:00:00.000 dow5", true},
    {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", Utc(2026, 3, 29, 0, 59), "2026-03-28 22:59:00.000 dow6", false},
    {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", Utc(2026, 3, 29, 1, 0), "2026-03-29 00:00:00.000 dow0", true},
    {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", Utc(2026, 10, 25, 1, 0), "2026-10-24 23:00:00.000 dow6", false},
    {"IST-2IDT,M3.4.4/26,M10.5.0", Utc(2026, 3, 27, 0, 0), "2026-03-27 03:00:00.000 dow5", true},
    {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", Utc(2026, 9, 6, 4, 0), "2026-09-06 01:00:00.000 dow0", true},
    {"<-04>4<-03>,M9.1.6/24,M4.1.6/24", Utc(2026, 4, 5, 3, 0), "2026-04-04 23:00:00.000 dow6", false},
    // Dublin, whose rule writes winter as daylight time: read the other way
    // round, the same local times and the same instants of change as London.
    {"IST-1GMT0,M10.5.0,M3.5.0/1", Utc(2026, 1, 15, 12, 0), "2026-01-15 12:00:00.000 dow4", false},
    {"IST-1GMT0,M10.5.0,M3.5.0/1", Utc(2026, 7, 15, 12, 0), "2026-07-15 13:00:00.000 dow3", true},
    {"IST-1GMT0,M10.5.0,M3.5.0/1", Utc(2026, 3, 29, 0, 59), "2026-03-29 00:59:00.000 dow0", false},
    {"IST-1GMT0,M10.5.0,M3.5.0/1", Utc(2026, 3, 29, 1, 0), "2026-03-29 02:00:00.000 dow0", true},
    {"IST-1GMT0,M10.5.0,M3.5.0/1", Utc(2026, 10, 25, 0, 59), "2026-10-25 01:59:00.000 dow0", true},
    {"IST-1GMT0,M10.5.0,M3.5.0/1", Utc(2026, 10, 25, 1, 0), "2026-10-25 01:00:00.000 dow0", false},
};

TEST(UtcToZoneLocal, KnownInstants) {
    for (const LocalCase& c : kLocalCases) {
        SCOPED_TRACE(std::string(c.tz) + " at " + Format(c.utc));
        ZoneTzi z;
        // The name buffers are left out here; the rule is read without them.
        ASSERT_TRUE(TziFromPosixTz(c.tz, &z));
        SystemTimeFields local;
        UtcToZoneLocal(z, c.utc, &local);
        EXPECT_EQ(Format(local), c.local);
        // Asks the same question by a second route, as milliseconds since 1970. The flag and the
        // converted time must agree on the moment of change.
        EXPECT_EQ(ZoneDaylightAt(z, UnixMillisFromSystemTime(c.utc)), c.daylight);
    }
}

TEST(UtcToZoneLocal, KeepsMilliseconds) {
    ZoneTzi z;
    ASSERT_TRUE(TziFromPosixTz("EET-2EEST,M4.5.5/0,M10.5.4/24", &z));
    SystemTimeFields utc = Utc(2026, 10, 29, 20, 59, 59);
    // The last millisecond of daylight time. The rule's 24:00 is stored as 23:59:59.999, which at
    // three hours ahead of UTC is 20:59:59.999.
    utc.milliseconds = 998;
    SystemTimeFields local;
    UtcToZoneLocal(z, utc, &local);
    EXPECT_EQ(Format(local), "2026-10-29 23:59:59.998 dow4");
    utc.milliseconds = 999;  // the rule's moment itself
    UtcToZoneLocal(z, utc, &local);
    // Local time goes back by an hour one millisecond before midnight, so the date stays October
    // 29.
    EXPECT_EQ(Format(local), "2026-10-29 22:59:59.999 dow4");
}

ZoneTzi HandMadeZone() {
    ZoneTzi z = {};
    z.bias = 300;
    z.daylightBias = -60;
    // The fields run year, month, weekday, day, hour, minute, second, millisecond. The first 2 is
    // therefore the week and the second 2 the hour.
    z.daylightDate = {0, 3, 0, 2, 2, 0, 0, 0};    // second Sunday of March, 02:00
    z.standardDate = {0, 11, 0, 1, 2, 0, 0, 0};   // first Sunday of November, 02:00
    return z;
}

TEST(UtcToZoneLocal, RulesWithAYearHappenOnce) {
    ZoneTzi z = HandMadeZone();
    // With a year set, the day field is a day of the month and not a week, which is how 10 can
    // stand in the next line. The weekday is not consulted: June 1, 2026 is a Monday, yet the
    // field holds 0.
    z.daylightDate = {2026, 6, 0, 1, 0, 0, 0, 0};    // 2026-06-01 00:00 local standard time
    z.standardDate = {2026, 6, 0, 10, 0, 0, 0, 0};   // 2026-06-10 00:00 local daylight time
    struct {
        SystemTimeFields utc;
        bool daylight;
    } cases[] = {
        {Utc(2026, 6, 1, 4, 59), false}, {Utc(2026, 6, 1, 5, 0), true},   {Utc(2026, 6, 10, 3, 59), true},
        {Utc(2026, 6, 10, 4, 0), false}, {Utc(2027, 6, 5, 12, 0), false}, {Utc(2025, 6, 5, 12, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Format(c.utc));
        EXPECT_EQ(ZoneDaylightAt(z, UnixMillisFromSystemTime(c.utc)), c.daylight);
    }
}

// Each zone is the valid one with its rule spoilt in one place. A half-usable rule must not be
// applied in part: the zone then has no daylight time at all, even in July.
TEST(UtcToZoneLocal, ZonesWithoutAUsableRuleUseTheBiasAlone) {
    ZoneTzi noStandardMonth = HandMadeZone();
    noStandardMonth.standardDate.month = 0;
    ZoneTzi noDaylightMonth = HandMadeZone();
    noDaylightMonth.daylightDate.month = 0;
    ZoneTzi week6 = HandMadeZone();
    week6.daylightDate.day = 6;
    ZoneTzi month13 = HandMadeZone();
    month13.standardDate.month = 13;
    ZoneTzi weekday7 = HandMadeZone();
    weekday7.standardDate.dayOfWeek = 7;
    ZoneTzi withStandardBias = HandMadeZone();
    withStandardBias.standardDate.month = 0;
    // If it were added, 330 minutes would turn 12:00 UTC into 06:30 instead of the expected 07:00.
    withStandardBias.standardBias = 30;  // ignored, as Win32 ignores it for such a zone
    for (const ZoneTzi& z : {noStandardMonth, noDaylightMonth, week6, month13, weekday7, withStandardBias}) {
        EXPECT_FALSE(ZoneHasDaylightRule(z));
        SystemTimeFields local;
        UtcToZoneLocal(z, Utc(2026, 7, 1, 12, 0), &local);
        EXPECT_EQ(Format(local), "2026-07-01 07:00:00.000 dow3");
    }
    // The unchanged zone does have a rule, so each refusal above is due to the field that was
    // altered.
    EXPECT_TRUE(ZoneHasDaylightRule(HandMadeZone()));
}

// The dates sit where calendar arithmetic tends to slip: 1900 and 2100 have no leap day while 2000
// has one, instants before 1970 are negative, and 30827 is the last year a Windows system time can
// hold.
TEST(ZoneCalendar, RoundTripsAcrossCenturiesAndLeapDays) {
    const SystemTimeFields dates[] = {
        Utc(1601, 1, 1, 0, 0), Utc(1900, 2, 28, 23, 59, 59), Utc(1900, 3, 1, 0, 0), Utc(1970, 1, 1, 0, 0),
        Utc(2000, 2, 29, 12, 0), Utc(2024, 12, 31, 23, 59, 59), Utc(2100, 3, 1, 0, 0), Utc(30827, 12, 31, 23, 59, 59),
    };
    const char* expected[] = {
        "1601-01-01 00:00:00.000 dow1", "1900-02-28 23:59:59.000 dow3", "1900-03-01 00:00:00.000 dow4",
        "1970-01-01 00:00:00.000 dow4", "2000-02-29 12:00:00.000 dow2", "2024-12-31 23:59:59.000 dow2",
        "2100-03-01 00:00:00.000 dow1", "30827-12-31 23:59:59.000 dow5",
    };
    for (size_t i = 0; i < sizeof dates / sizeof dates[0]; ++i) {
        SystemTimeFields back;
        SystemTimeFromUnixMillis(UnixMillisFromSystemTime(dates[i]), &back);
        EXPECT_EQ(Format(back), expected[i]);
    }
    // Fixed values for one direction alone: an error shared by both conversions would cancel out
    // in the round trip above.
    EXPECT_EQ(UnixMillisFromSystemTime(Utc(1970, 1, 1, 0, 0)), 0);
    EXPECT_EQ(UnixMillisFromSystemTime(Utc(2026, 3, 29, 1, 0)), INT64_C(1774746000000));
}

// ---- The registry's TZI bytes ----------------------------------------------------

TEST(ParseTziBytes, ReadsTheLittleEndianLayout) {
    // "AUS Eastern Standard Time" as the registry stores it.
    const uint8_t tzi[44] = {
        0xa8, 0xfd, 0xff, 0xff,  0x00, 0x00, 0x00, 0x00,  0xc4, 0xff, 0xff, 0xff,
        0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    ZoneTzi z;
    ASSERT_TRUE(ParseTziBytes(tzi, sizeof tzi, &z));
    // The first four bytes, lowest first, form 0xfffffda8, which is -600 as a signed number.
    EXPECT_EQ(z.bias, -600);
    EXPECT_EQ(z.standardBias, 0);
    EXPECT_EQ(z.daylightBias, -60);
    // In the bytes the standard date, at offset 12, comes before the daylight date, at offset 28,
    // and within a date the weekday comes before the day.
    EXPECT_EQ(FormatRule(z.standardDate), "4.1.0 03:00:00.000");
    EXPECT_EQ(FormatRule(z.daylightDate), "10.1.0 02:00:00.000");

    // Every field in its place: distinct bytes throughout.
    uint8_t counting[44];
    // The byte at offset i holds i + 1, so an expected value names its own place: 0x0e0d can only
    // come from offsets 12 and 13. The dates this makes are impossible, with a month of 0x100f,
    // and are still accepted, because the reader checks the length and not the ranges.
    for (int i = 0; i < 44; ++i) counting[i] = static_cast<uint8_t>(i + 1);
    ASSERT_TRUE(ParseTziBytes(counting, sizeof counting, &z));
    EXPECT_EQ(z.bias, 0x04030201);
    EXPECT_EQ(z.standardBias, 0x08070605);
    EXPECT_EQ(z.daylightBias, 0x0c0b0a09);
    EXPECT_EQ(z.standardDate.year, 0x0e0d);
    EXPECT_EQ(z.standardDate.milliseconds, 0x1c1b);
    EXPECT_EQ(z.daylightDate.year, 0x1e1d);
    EXPECT_EQ(z.daylightDate.dayOfWeek, 0x2221);
    EXPECT_EQ(z.daylightDate.milliseconds, 0x2c2b);

    // Offset 3 is the top byte of the bias and holds its sign.
    counting[3] = 0xff;  // negative bias
    ASSERT_TRUE(ParseTziBytes(counting, sizeof counting, &z));
    EXPECT_LT(z.bias, 0);
}

// Three biases of four bytes and two dates of sixteen make 44. The array has one byte more, so
// that the length 45 can be tried within its bounds. A null pointer is refused even with the right
// length.
TEST(ParseTziBytes, WantsExactly44Bytes) {
    uint8_t bytes[45] = {};
    ZoneTzi z;
    EXPECT_FALSE(ParseTziBytes(bytes, 43, &z));
    EXPECT_FALSE(ParseTziBytes(bytes, 45, &z));
    EXPECT_FALSE(ParseTziBytes(bytes, 0, &z));
    EXPECT_FALSE(ParseTziBytes(nullptr, 44, &z));
    EXPECT_TRUE(ParseTziBytes(bytes, 44, &z));
}

// ---- The system's zones ----------------------------------------------------------

// The registry keys of the program's built-in zones.  The last three have
// been renamed or dropped by newer Windows releases and have no IANA
// counterpart, so a machine may lack them.
const char* const kBuiltInKeys[] = {
    "Afghanistan Standard Time", "Alaskan Standard Time", "Arab Standard Time", "Arabian Standard Time",
    "Arabic Standard Time", "Atlantic Standard Time", "AUS Central Standard Time", "AUS Eastern Standard Time",
    "Azores Standard Time", "Canada Central Standard Time", "Cape Verde Standard Time", "Caucasus Standard Time",
    "Cen. Australia Standard Time", "Central America Standard Time", "Central Asia Standard Time",
    "Central Europe Standard Time", "Central European Standard Time", "Central Pacific Standard Time",
    "Central Standard Time", "China Standard Time", "Dateline Standard Time", "E. Africa Standard Time",
    "E. Australia Standard Time", "E. Europe Standard Time", "E. South America Standard Time",
    "Eastern Standard Time", "Egypt Standard Time", "Ekaterinburg Standard Time", "Fiji Standard Time",
    "FLE Standard Time", "GMT Standard Time", "Greenland Standard Time", "Greenwich Standard Time",
    "GTB Standard Time", "Hawaiian Standard Time", "India Standard Time", "Iran Standard Time",
    "Israel Standard Time", "Korea Standard Time", "Mountain Standard Time", "Myanmar Standard Time",
    "N. Central Asia Standard Time", "Nepal Standard Time", "New Zealand Standard Time",
    "Newfoundland Standard Time", "North Asia East Standard Time", "North Asia Standard Time",
    "Pacific SA Standard Time", "Pacific Standard Time", "Romance Standard Time", "Russian Standard Time",
    "SA Eastern Standard Time", "SA Pacific Standard Time", "SA Western Standard Time", "Samoa Standard Time",
    "SE Asia Standard Time", "Singapore Standard Time", "South Africa Standard Time", "Sri Lanka Standard Time",
    "Taipei Standard Time", "Tasmania Standard Time", "Tokyo Standard Time", "Tonga Standard Time",
    "US Eastern Standard Time", "US Mountain Standard Time", "Vladivostok Standard Time",
    "W. Australia Standard Time", "W. Central Africa Standard Time", "W. Europe Standard Time",
    "West Asia Standard Time", "West Pacific Standard Time", "Yakutsk Standard Time",
    // may be absent
    "Mexico Standard Time", "Mexico Standard Time 2", "Mid-Atlantic Standard Time",
};
const size_t kBuiltInKeyCount = sizeof kBuiltInKeys / sizeof kBuiltInKeys[0];
// Counts entries from the end of the list, so a new key that must exist belongs before that last
// group.
const size_t kMayBeAbsent = 3;

TEST(SystemZones, EveryBuiltInKeyResolves) {
    // Makes a change to the list deliberate: adding or losing a key fails here first.
    ASSERT_EQ(kBuiltInKeyCount, 75u);
    for (size_t i = 0; i < kBuiltInKeyCount; ++i) {
        SCOPED_TRACE(kBuiltInKeys[i]);
        ZoneSystemData zone;
        int rc = ReadSystemZone(kBuiltInKeys[i], &zone);
        // Only the code for an unknown key excuses one of the last three; any other error still
        // fails the test.
        if (i >= kBuiltInKeyCount - kMayBeAbsent && rc == 1) continue;
        ASSERT_EQ(rc, 0);
        // Local clocks range from fourteen hours ahead of UTC to twelve behind, which is -840 to
        // 720 here.
        EXPECT_GE(zone.tzi.bias, -14 * 60);
        EXPECT_LE(zone.tzi.bias, 12 * 60);
        EXPECT_NE(zone.standardName[0], 0);
    }
}

struct SystemZoneCase {
    const char* key;
    // The standard bias, which stays the same on both sides of a change, even where the row's
    // local time is daylight time.
    int32_t bias;
    SystemTimeFields utc;
    const char* local;
};

// The same instants as above, through the system's own data for the zone.
const SystemZoneCase kSystemZoneCases[] = {
    {"GMT Standard Time", 0, Utc(2026, 3, 29, 0, 59), "2026-03-29 00:59:00.000 dow0"},
    {"gmt standard time", 0, Utc(2026, 3, 29, 1, 0), "2026-03-29 02:00:00.000 dow0"},
    {"GMT Standard Time", 0, Utc(2026, 10, 25, 0, 59), "2026-10-25 01:59:00.000 dow0"},
    {"GMT Standard Time", 0, Utc(2026, 10, 25, 1, 0), "2026-10-25 01:00:00.000 dow0"},
    {"AUS Eastern Standard Time", -600, Utc(2026, 4, 4, 15, 59), "2026-04-05 02:59:00.000 dow0"},
    {"AUS Eastern Standard Time", -600, Utc(2026, 4, 4, 16, 0), "2026-04-05 02:00:00.000 dow0"},
    {"AUS Eastern Standard Time", -600, Utc(2026, 10, 3, 15, 59), "2026-10-04 01:59:00.000 dow0"},
    {"AUS Eastern Standard Time", -600, Utc(2026, 10, 3, 16, 0), "2026-10-04 03:00:00.000 dow0"},
    {"Tokyo Standard Time", -540, Utc(2026, 7, 1, 12, 0), "2026-07-01 21:00:00.000 dow3"},
    {"India Standard Time", -330, Utc(2026, 12, 31, 18, 30), "2027-01-01 00:00:00.000 dow5"},
    {"Nepal Standard Time", -345, Utc(2026, 1, 1, 0, 0), "2026-01-01 05:45:00.000 dow4"},
};

// One row writes its key in small letters and must find the same zone, as keys are matched without
// regard to case.
TEST(SystemZones, ConvertKnownInstants) {
    for (const SystemZoneCase& c : kSystemZoneCases) {
        SCOPED_TRACE(std::string(c.key) + " at " + Format(c.utc));
        ZoneSystemData zone;
        ASSERT_EQ(ReadSystemZone(c.key, &zone), 0);
        EXPECT_EQ(zone.tzi.bias, c.bias);
        SystemTimeFields local;
        UtcToZoneLocal(zone.tzi, c.utc, &local);
        EXPECT_EQ(Format(local), c.local);
    }
}

TEST(SystemZones, UnknownKeys) {
    ZoneSystemData zone;
    // A key has to match as a whole: neither a trailing space nor the mere beginning of a real key
    // will do.
    for (const char* key : {"No Such Zone", "", "GMT Standard Time ", "GMT"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ReadSystemZone(key, &zone), 1);
    }
    EXPECT_EQ(ReadSystemZone(nullptr, &zone), 1);
}

TEST(SystemZones, ListIncludesTheBuiltInZones) {
    struct Seen {
        std::vector<std::string> keys;
        std::string indiaDisplay;
    } seen;
    // Captures nothing; what it gathers travels through the context pointer, which is the address
    // of seen passed to the listing call.
    auto each = [](const char* key, const char* display, void* context) {
        Seen* s = static_cast<Seen*>(context);
        s->keys.push_back(key);
        if (std::strcmp(key, "India Standard Time") == 0) s->indiaDisplay = display;
    };
    ASSERT_EQ(ListSystemZones(each, &seen), 0);
    // Leaves out the keys a machine may lack. Zones listed beyond the built-in ones are no error.
    for (size_t i = 0; i < kBuiltInKeyCount - kMayBeAbsent; ++i) {
        bool found = false;
        for (const std::string& k : seen.keys) found = found || k == kBuiltInKeys[i];
        EXPECT_TRUE(found) << kBuiltInKeys[i];
    }
    // Looks for the offset alone, as the wording around it may differ between systems.
    EXPECT_NE(seen.indiaDisplay.find("+05:30)"), std::string::npos) << seen.indiaDisplay;
}

// ---- The local zone ------------------------------------------------------------

// Sets TZ for one test and puts the old value back.  Where the local zone
// does not come from TZ (Windows asks the system) the tests skip.
struct TzScope {
    std::string saved;
    // Tells a TZ that was unset from one that was set to nothing, as the two are restored
    // differently.
    bool wasSet = false;
    // POSIX putenv places this very buffer in the environment instead of a copy, so the text is
    // held in a member and not in a local of Set.
    std::string current;

    TzScope() {
        const char* old = std::getenv("TZ");
        wasSet = old != nullptr;
        if (wasSet) saved = old;
    }
    void Set(const std::string& value) {
        current = "TZ=" + value;
        putenv(const_cast<char*>(current.c_str()));
    }
    ~TzScope() {
        // Static because the environment goes on pointing to this text after the object is gone.
        static std::string restore;
        if (wasSet) {
            restore = "TZ=" + saved;
            putenv(const_cast<char*>(restore.c_str()));
        } else {
            // Replaces the entry that points into this object by a literal. In the Windows runtime
            // this form already removes the variable.
            putenv(const_cast<char*>("TZ="));
            putenv(const_cast<char*>("TZ"));  // the C library's way to remove it
        }
    }
};

// Tries a made-up zone three hours behind UTC and looks for both its name and its 180 minutes. TZ
// still holds the probe afterwards, so the caller must set its own value before it tests anything.
bool LocalZoneFollowsTz(TzScope* tz) {
    tz->Set("QQQ3");
    LocalZoneInfo info;
    ReadLocalZone(0, &info);
    return std::strcmp(info.standardName, "QQQ") == 0 && info.bias == 180;
}

// One instant lies in the northern summer and the other in the northern winter, so between them
// they show both halves of a rule. In Sydney the first one falls in standard time.
const int64_t kJuly2026 = 1782820800;    // 2026-06-30 12:00 UTC
const int64_t kJanuary2026 = 1768478400; // 2026-01-15 12:00 UTC

struct LocalZoneCase {
    const char* tz;
    int64_t when;
    // LOCAL_ZONE_UNKNOWN is not a failure: it is the answer for a zone without daylight time, such
    // as Tokyo, whose bias is known well enough.
    int result;
    int32_t bias, daylightBias;
    const char* standardName;
    const char* daylightName;
};

// A colon before a zone name is accepted and ignored. For text that cannot be resolved, the
// leading letters become the name, so "Nowhere/Bogus" gives "Nowhere"; "12" has none and falls
// back to "UTC".
const LocalZoneCase kLocalZoneCases[] = {
    {"EST5EDT,M3.2.0,M11.1.0", kJuly2026, LOCAL_ZONE_DAYLIGHT, 300, -60, "EST", "EDT"},
    {"EST5EDT,M3.2.0,M11.1.0", kJanuary2026, LOCAL_ZONE_STANDARD, 300, -60, "EST", "EDT"},
    {":Europe/London", kJuly2026, LOCAL_ZONE_DAYLIGHT, 0, -60, "GMT", "BST"},
    {"Australia/Sydney", kJuly2026, LOCAL_ZONE_STANDARD, -600, -60, "AEST", "AEDT"},
    {"Europe/Dublin", kJanuary2026, LOCAL_ZONE_STANDARD, 0, -60, "GMT", "IST"},
    {"Europe/Dublin", kJuly2026, LOCAL_ZONE_DAYLIGHT, 0, -60, "GMT", "IST"},
    {"Asia/Tokyo", kJuly2026, LOCAL_ZONE_UNKNOWN, -540, 0, "JST", ""},
    {"<+0545>-5:45", kJuly2026, LOCAL_ZONE_UNKNOWN, -345, 0, "+0545", ""},
    {"UTC", kJuly2026, LOCAL_ZONE_UNKNOWN, 0, 0, "UTC", ""},
    // Names that are neither a zone nor a rule: UTC under the given name.
    {"Nowhere/Bogus", kJuly2026, LOCAL_ZONE_UNKNOWN, 0, 0, "Nowhere", ""},
    {"Europe", kJuly2026, LOCAL_ZONE_UNKNOWN, 0, 0, "Europe", ""},
    {"12", kJuly2026, LOCAL_ZONE_UNKNOWN, 0, 0, "UTC", ""},
};

TEST(LocalZone, FollowsTz) {
    TzScope tz;
    if (!LocalZoneFollowsTz(&tz)) GTEST_SKIP() << "the local zone does not come from TZ here";
    for (const LocalZoneCase& c : kLocalZoneCases) {
        SCOPED_TRACE(c.tz);
        // Takes effect at the next call, so ReadLocalZone must not hold on to a zone it read for
        // an earlier row.
        tz.Set(c.tz);
        LocalZoneInfo info;
        EXPECT_EQ(ReadLocalZone(c.when, &info), c.result);
        EXPECT_EQ(info.bias, c.bias);
        EXPECT_EQ(info.standardBias, 0);
        EXPECT_EQ(info.daylightBias, c.daylightBias);
        EXPECT_STREQ(info.standardName, c.standardName);
        EXPECT_STREQ(info.daylightName, c.daylightName);
    }
}

TEST(LocalZone, QueryItemsOfAZoneWhoseRuleRunsBackwards) {
    // What Windows itself reports for Dublin: winter is standard time.
    TzScope tz;
    if (!LocalZoneFollowsTz(&tz)) GTEST_SKIP() << "the local zone does not come from TZ here";
    tz.Set("Europe/Dublin");
    struct Case {
        int64_t when;
        const char* output;
    };
    const Case cases[] = {
        {kJanuary2026, "DAYSAVINGS OFF\nDAYOFFSET 0\nGMTOFFSET 0\nVIEWLON 7\n"},
        {kJuly2026, "DAYSAVINGS ON\nDAYOFFSET 3600\nGMTOFFSET 0\nVIEWLON 7\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        ResetGlobe();
        // The clock is pinned in milliseconds, while the next call takes seconds. Both get the
        // same instant, so defaults and query agree on the half of the year.
        PinClock(c.when * 1000);
        ApplyWindowDefaults(c.when);
        EXPECT_EQ(0, ExecuteCommand("q daysavings dayoffset gmtoffset viewlon"));
        EXPECT_EQ(TakeConsoleOutput(), c.output);
    }
    // Keeps the pinned 2026 instant from reaching the tests that follow.
    PinClock(0);
}

// A TZif file: version, the two headers' counts, optional raw tail.
std::string Tzif(char version, uint32_t count, const std::string& afterHeaders) {
    // The magic, the version, 15 unused bytes and six counts of four bytes make a header of 44
    // bytes.
    std::string header("TZif", 4);
    header += version;
    header += std::string(15, '\0');
    // The six counts are equal and stored highest byte first; each cast keeps the low eight bits
    // of the shifted value.
    for (int i = 0; i < 6; ++i) {
        header += static_cast<char>(count >> 24);
        header += static_cast<char>(count >> 16);
        header += static_cast<char>(count >> 8);
        header += static_cast<char>(count);
    }
    return header + afterHeaders;
}

std::string WriteTempFile(const std::string& name, const std::string& content) {
    std::string path = ::testing::TempDir() + name;
    // Binary mode keeps the newlines around the footer as single bytes. If the file cannot be
    // opened the path is returned all the same, and the reader then meets a missing file.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return path;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    return path;
}

TEST(LocalZone, SurvivesHostileZoneFiles) {
    TzScope tz;
    if (!LocalZoneFollowsTz(&tz)) GTEST_SKIP() << "the local zone does not come from TZ here";
    // Counts of 1 for everything: a version 1 block of 4+1+6+1+8+1+1 = 22
    // bytes, a version 2 block of 8+1+6+1+12+1+1 = 30 bytes.
    std::string secondHeader = Tzif('2', 1, "");
    // The version 1 data, the second header and the version 2 data, in file order. The cases
    // append the footer, a TZ string between two newlines, which is where the expected zone comes
    // from.
    std::string blocks = std::string(22, '\0') + secondHeader + std::string(30, '\0');
    // The first two cases are sound and give results of their own, which shows that the others
    // fall back to UTC because of their defect. With counts of 0xffffffff the block size, 22 times
    // the count, no longer fits 32 bits, and a wrapped size would point back into the file.
    struct {
        const char* name;
        std::string content;
        int result;
        int32_t bias;
    } cases[] = {
        {"good", Tzif('2', 1, blocks + "\nGMT0BST,M3.5.0/1,M10.5.0\n"), LOCAL_ZONE_DAYLIGHT, 0},
        {"version3", Tzif('3', 1, blocks + "\n<-03>3\n"), LOCAL_ZONE_UNKNOWN, 180},
        {"empty", "", LOCAL_ZONE_UNKNOWN, 0},
        {"short-header", "TZif2", LOCAL_ZONE_UNKNOWN, 0},
        {"version1", Tzif('\0', 1, std::string(22, '\0')), LOCAL_ZONE_UNKNOWN, 0},
        {"huge-counts", Tzif('2', 0xffffffffu, blocks + "\nGMT0\n"), LOCAL_ZONE_UNKNOWN, 0},
        {"no-second-header", Tzif('2', 1, std::string(22, '\0')), LOCAL_ZONE_UNKNOWN, 0},
        {"truncated-block", Tzif('2', 1, std::string(22, '\0') + secondHeader + std::string(10, '\0')),
         LOCAL_ZONE_UNKNOWN, 0},
        {"no-final-newline", Tzif('2', 1, blocks + "\nJST-9"), LOCAL_ZONE_UNKNOWN, 0},
        {"no-newline-at-all", Tzif('2', 1, blocks + "JST-9\n"), LOCAL_ZONE_UNKNOWN, 0},
        {"empty-footer", Tzif('2', 1, blocks + "\n\n"), LOCAL_ZONE_UNKNOWN, 0},
        {"control-in-footer", Tzif('2', 1, blocks + "\nJST\x01-9\n"), LOCAL_ZONE_UNKNOWN, 0},
        {"long-footer", Tzif('2', 1, blocks + "\n" + std::string(5000, 'A') + "0\n"), LOCAL_ZONE_UNKNOWN, 0},
        {"julian-footer", Tzif('2', 1, blocks + "\nGMT0BST,J60,J300\n"), LOCAL_ZONE_UNKNOWN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = WriteTempFile(std::string("quorvel_zone_") + c.name, c.content);
        // The colon marks the rest as a file to read and not as a rule.
        tz.Set(":" + path);
        LocalZoneInfo info;
        // Summer in the north, so the sound London-like footer must report daylight time; a reader
        // that ignored the footer would not.
        EXPECT_EQ(ReadLocalZone(kJuly2026, &info), c.result);
        EXPECT_EQ(info.bias, c.bias);
        std::remove(path.c_str());
    }
    // A directory is not a zone file.
    tz.Set(":" + ::testing::TempDir());
    LocalZoneInfo info;
    EXPECT_EQ(ReadLocalZone(kJuly2026, &info), LOCAL_ZONE_UNKNOWN);
    EXPECT_EQ(info.bias, 0);
}

}  // namespace
