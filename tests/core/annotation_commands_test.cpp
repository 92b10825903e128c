/*
 * Runs the mark, line, font and zone commands through ExecuteCommand and checks the return code,
 * the console text and the records left in GlobeSettings. The fixture resets that shared state
 * before a test, but within a test the commands build on one another, so their order matters.
 * RunSteps works through tables of commands, while Length, LastMark and Latitudes walk the linked
 * lists to compare them with the counters and the expected order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/builtin_zones.h"
#include "core/interpreter.h"
#include "core/lists.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/words.h"
#include "platform/sync.h"
#include "platform/zone_source.h"
#include "shell/startup_lines.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
class Annotation : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        RunStartupLines();
        // Takes away whatever the startup lines printed, so that a test begins with an empty
        // console.
        TakeConsoleOutput();
    }
};

struct Step {
    const char* command;
    // A nonzero rc with an empty message means a silent failure, as with zoneq on a name already
    // defined.
    int rc;
    const char* message;  // the error text inside "Error: %s in '%s'", or "" for none
};

// The rows run in order and their effects stay for the rows and checks that follow. A wrong row is
// reported without stopping the later ones.
void RunSteps(const Step* steps, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        TakeConsoleOutput();
        EXPECT_EQ(ExecuteCommand(steps[i].command), steps[i].rc) << steps[i].command;
        // The command is quoted back as typed: "gline 10 20 both" must print "=> Error: Junk in
        // 'gline 10 20 both'" and a newline. An empty message demands that nothing at all is
        // printed.
        std::string expected = steps[i].message[0]
                                   ? std::string("=> Error: ") + steps[i].message + " in '" + steps[i].command + "'\n"
                                   : "";
        EXPECT_EQ(TakeConsoleOutput(), expected) << steps[i].command;
    }
}

// Counts by walking the next pointers, independently of the counters in GlobeSettings. The head is
// taken by reference because an atomic cannot be copied.
template <typename T>
int Length(const std::atomic<T*>& head) {
    int n = 0;
    for (T* r = head.load(); r; r = r->next.load()) ++n;
    return n;
}

// Marks are appended, so this is the one the latest successful mark command made; after a refused
// command it is still the earlier one. Null when the list is empty.
MarkRecord* LastMark() {
    MarkRecord* last = nullptr;
    for (MarkRecord* m = GlobeSettings.markList.load(); m; m = m->next.load()) last = m;
    return last;
}

TEST_F(Annotation, GraphicsCommands) {
    // Four rows are accepted: one gmove, one plain gline and two track lines, the second showing
    // that a word after track is ignored. A missing longitude is reported as an invalid one.
    const Step steps[] = {
        {"gmove 51.5N 0.1W", 0, ""},
        {"gline 48.85N 2.35E", 0, ""},
        {"gline 10 20 track", 0, ""},
        {"gline 10 20 both", 1, "Junk"},
        {"gline 10 20 track extra", 0, ""},
        {"gmove 91 0", 1, "Invalid latitude"},
        {"gmove 0 181", 1, "Invalid longitude"},
        {"gline 10", 1, "Invalid longitude"},
        {"gerase sideways", 1, "Junk"},
    };
    RunSteps(steps, sizeof steps / sizeof steps[0]);
    GraphicsPoint* first = GlobeSettings.drawList.load();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->kind, POINT_MOVE);
    // Positions are held in thousandths of a degree with west negative: 51.5N becomes 51500 and
    // 0.1W becomes -100.
    EXPECT_EQ(first->lat, 51500);
    EXPECT_EQ(first->lon, -100);
    EXPECT_EQ(first->colour, 15);
    EXPECT_EQ(first->next.load()->kind, POINT_LINE);
    EXPECT_EQ(GlobeSettings.trackList.load()->colour, 3);
    // Three matches the accepted gline commands, track lines included; the gmove is not counted.
    EXPECT_EQ(GlobeSettings.lineCount, 3);
    EXPECT_EQ(GlobeSettings.graphicsChanged, 1);

    // Plain gerase empties the drawn list and zeroes lineCount but leaves the two track points,
    // which go only with gerase track.
    EXPECT_EQ(ExecuteCommand("gerase"), 0);
    EXPECT_EQ(Length(GlobeSettings.drawList), 0);
    EXPECT_EQ(Length(GlobeSettings.trackList), 2);
    EXPECT_EQ(GlobeSettings.lineCount, 0);
    EXPECT_EQ(ExecuteCommand("GERASE track"), 0);
    EXPECT_EQ(Length(GlobeSettings.trackList), 0);
}

TEST_F(Annotation, MarkOptions) {
    ASSERT_EQ(ExecuteCommand("mark 0 0"), 0);
    EXPECT_EQ(LastMark()->markerChar, '+');
    EXPECT_STREQ(LastMark()->text, "");
    EXPECT_EQ(LastMark()->x, 3);
    EXPECT_EQ(LastMark()->colour, 15);
    // One blank ends the keyword and the rest of the line is the label as it stands, so the second
    // blank is kept, and so are quotes.
    ASSERT_EQ(ExecuteCommand("mark 0 0 label  Hi"), 0);
    EXPECT_STREQ(LastMark()->text, " Hi");
    ASSERT_EQ(ExecuteCommand("mark 0 0 label \"Hi\""), 0);
    EXPECT_STREQ(LastMark()->text, "\"Hi\"");
    // Right alignment turns the default x of 3 into -3, but an x given in the command stays as
    // given.
    ASSERT_EQ(ExecuteCommand("mark 10 20 right"), 0);
    EXPECT_EQ(LastMark()->x, -3);
    EXPECT_EQ(LastMark()->rightAlign, 1);
    ASSERT_EQ(ExecuteCommand("mark 10 20 x 5 right"), 0);
    EXPECT_EQ(LastMark()->x, 5);
    // Both spellings of centre are stored as -32768, a value no typed offset can be confused with,
    // since 1001 is already refused.
    ASSERT_EQ(ExecuteCommand("mark 10 20 x centre y center"), 0);
    EXPECT_EQ(LastMark()->x, -32768);
    EXPECT_EQ(LastMark()->y, -32768);
    ASSERT_EQ(ExecuteCommand("mark 10 20 marker #"), 0);
    EXPECT_EQ(LastMark()->markerChar, '#');
    ASSERT_EQ(ExecuteCommand("mark 10 20 marker off"), 0);
    EXPECT_EQ(LastMark()->markerChar, ' ');
    ASSERT_EQ(ExecuteCommand("mark 10 20 clock 3600"), 0);
    EXPECT_EQ(LastMark()->clockOffset, 3600);
    EXPECT_EQ(GlobeSettings.clockMarkCount, 1);
    ASSERT_EQ(ExecuteCommand("mark 51.5 0 CLOCK uk label London"), 0);
    ASSERT_NE(LastMark()->zone, nullptr);
    EXPECT_STREQ(LastMark()->zone->name, "UK");
    // The mark holds the font that was current when it was made.
    EXPECT_EQ(LastMark()->font, GlobeSettings.currentFont.load());
    EXPECT_EQ(GlobeSettings.markCount, 10);
    EXPECT_EQ(GlobeSettings.clockMarkCount, 2);

    // 90000 is read as a number and refused for its size, while -3600 is looked up as a zone name,
    // because a zone may be called something like -9.
    const Step steps[] = {
        {"mark 10 20 clock 90000", 1, "Bad clock value"},
        {"mark 10 20 clock -3600", 1, "Unknown clock zone"},
        {"mark 10 20 marker ab", 1, "MARKER must be one character"},
        {"mark 10 20 x 1001", 1, "Bad X value"},
        {"mark 10 20 y left", 1, "Bad Y value"},
        {"mark 10 20 colour red", 1, "Bad keyword 'colour'"},
        {"mark 100 20", 1, "Invalid latitude"},
        {"mark 0 0 label x", 0, ""},
    };
    RunSteps(steps, sizeof steps / sizeof steps[0]);
    std::string longText = "mark 0 0 label " + std::string(101, 'a');
    EXPECT_EQ(ExecuteCommand(longText.c_str()), 1);
    // Ten marks from above and the one accepted row of the table; the refused commands, with the
    // label of 101 letters among them, added nothing.
    EXPECT_EQ(GlobeSettings.markCount, 11);
}

TEST_F(Annotation, MarkDelete) {
    ExecuteCommand("mark 10 20");
    ExecuteCommand("mark 10 30 clock 0");
    ExecuteCommand("mark 51.5 0");
    ExecuteCommand("mark 11 20");
    // The degree sign ends its string literal because a hex escape would otherwise swallow the
    // digits 30 after it. 51 degrees 30 minutes must match the mark made at 51.5.
    const Step steps[] = {
        {"markdelete 10 21", 2, "Unmatched specific lat/lon"},
        {"markdelete 10 all", 0, ""},
        {"markdelete 51\xB0"
         "30' 0",
         0, ""},
        {"markdelete all all extra", 1, "Junk"},
        {"markdelete x all", 1, "Invalid latitude"},
        {"markdelete all 200", 1, "Invalid longitude"},
    };
    RunSteps(steps, sizeof steps / sizeof steps[0]);
    // Only the mark at 11 20 is left: "10 all" took two, one of them the clock mark, the degree
    // form took one, and the refused commands took none.
    EXPECT_EQ(GlobeSettings.markCount, 1);
    EXPECT_EQ(GlobeSettings.clockMarkCount, 0);
    EXPECT_EQ(Length(GlobeSettings.markList), 1);
    EXPECT_EQ(ExecuteCommand("markdelete all all"), 0);
    // Deleting all from an empty list succeeds; the unmatched error is for a specific position.
    EXPECT_EQ(ExecuteCommand("markdelete all all"), 0);
    EXPECT_EQ(GlobeSettings.markCount, 0);
}

// The latitudes of a list in its order, in whole degrees.
template <typename T>
std::string Latitudes(const std::atomic<T*>& head) {
    std::string text;
    // Integer division turns 2000 into 2, and the blank after each number is part of the expected
    // strings.
    for (T* r = head.load(); r; r = r->next.load()) text += std::to_string(r->lat / 1000) + " ";
    return text;
}

TEST_F(Annotation, AppendsGoToTheEndAfterAnyDelete) {
    // Appending keeps a pointer to the last record: every way of removing
    // records must leave it right, or a new record goes astray.
    struct Case {
        std::vector<const char*> commands;
        const char* marks;
        const char* draw;
    };
    const Case cases[] = {
        {{"mark 1 0", "mark 2 0", "mark 3 0"}, "1 2 3 ", ""},
        {{"mark 1 0", "mark 2 0", "markdelete 2 0", "mark 3 0"}, "1 3 ", ""},  // the last one
        {{"mark 1 0", "mark 2 0", "markdelete 1 0", "mark 3 0"}, "2 3 ", ""},  // the first one
        {{"mark 1 0", "mark 2 0", "mark 2 5", "markdelete 2 all", "mark 3 0"}, "1 3 ", ""},
        {{"mark 1 0", "markdelete all all", "mark 3 0", "mark 4 0"}, "3 4 ", ""},
        {{"gmove 1 0", "gline 2 0", "gerase", "gline 3 0", "gline 4 0"}, "", "3 4 "},
        {{"gmove 1 0", "gline 2 0 track", "gerase track", "gline 3 0"}, "", "1 3 "},
    };
    for (const Case& c : cases) {
        // Empties the lists so that a case does not see the records of the one before.
        ClearLists();
        for (const char* command : c.commands) ASSERT_EQ(ExecuteCommand(command), 0) << command;
        SCOPED_TRACE(c.commands.back());
        EXPECT_EQ(Latitudes(GlobeSettings.markList), c.marks);
        EXPECT_EQ(Latitudes(GlobeSettings.drawList), c.draw);
    }
}

TEST_F(Annotation, DeletedRecordsAreFreedOnceNoPassCanReachThem) {
    // No pass runs: a macro's add-and-delete loop must not pile records up.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(ExecuteCommand("mark 1 2 label churn"), 0);
        ASSERT_EQ(ExecuteCommand("gline 1 2"), 0);
        ASSERT_EQ(ExecuteCommand("markdelete all all"), 0);
        ASSERT_EQ(ExecuteCommand("gerase"), 0);
    }
    {
        // The count is read under SettingsLock, and the braces release the lock before the next
        // command runs.
        LockGuard guard(SettingsLock);
        EXPECT_EQ(RetiredRecordCount(), 0u);
    }

    // A pass is walking: what it may stand on stays readable until it ends.
    ASSERT_EQ(ExecuteCommand("mark 1 2 label kept"), 0);
    ASSERT_EQ(ExecuteCommand("gline 3 4"), 0);
    {
        ListReadingScope pass;
        // These pointers are taken inside the pass and before the deletes, as a drawing pass would
        // hold them.
        MarkRecord* mark = GlobeSettings.markList.load();
        GraphicsPoint* point = GlobeSettings.drawList.load();
        ASSERT_EQ(ExecuteCommand("markdelete all all"), 0);
        ASSERT_EQ(ExecuteCommand("gerase"), 0);
        EXPECT_STREQ(mark->text, "kept");  // a use after free under the sanitizers
        EXPECT_EQ(point->lat, 3000);
        // Declared after pass and so destroyed before it: the lock is free again by the time the
        // pass ends.
        LockGuard guard(SettingsLock);
        EXPECT_EQ(RetiredRecordCount(), 2u);
    }
    LockGuard guard(SettingsLock);
    // The end of the pass is enough to free both records; no further command is needed.
    EXPECT_EQ(RetiredRecordCount(), 0u);
}

TEST_F(Annotation, Fonts) {
    // Repeating a definition exactly is accepted and adds a second record, whereas the same name
    // in either case with another size is refused with 2.
    const Step steps[] = {
        {"font big size 24 colour red face Times New Roman", 0, ""},
        {"font big size 24 colour red face Times New Roman", 0, ""},
        {"font big size 30", 2, "Font already defined with different settings"},
        {"font Big size 30", 2, "Font already defined with different settings"},
        {"font x size 0", 1, "Bad size"},
        {"font x size 101", 1, "Bad size"},
        {"font abcdefghijklmnop", 1, "Name too long"},
        {"font", 1, "No name"},
        {"font x face", 1, "Face name missing"},
        {"font x face    ", 1, "Face name missing"},
        {"font x colour palegray", 1, "Bad color"},
        {"font x weight 2", 1, "Bad keyword 'weight'"},
    };
    RunSteps(steps, sizeof steps / sizeof steps[0]);
    std::string face32 = "font x face " + std::string(32, 'f');
    EXPECT_EQ(ExecuteCommand(face32.c_str()), 1);
    EXPECT_EQ(GlobeSettings.fontCount, 3);  // Default and two of big

    EXPECT_EQ(ExecuteCommand("set font BIG"), 0);
    FontRecord* big = GlobeSettings.currentFont.load();
    EXPECT_STREQ(big->name, "big");
    // A point is 1/72 inch, so 24 * 96 / 72 = 32.
    EXPECT_EQ(big->height, 32);  // 24 points at 96 pixels per inch
    EXPECT_EQ(big->colour, 12);
    EXPECT_STREQ(big->face, "Times New Roman");

    // Fills the table from 3 up to 100 fonts, the most it takes, so that the next definition is
    // the one refused.
    for (int i = GlobeSettings.fontCount; i < 100; ++i) {
        ASSERT_EQ(ExecuteCommand(("font f" + std::to_string(i)).c_str()), 0);
    }
    TakeConsoleOutput();
    EXPECT_EQ(ExecuteCommand("font one-too-many"), 4);
    EXPECT_EQ(TakeConsoleOutput(), "=> Error: Too many fonts in 'font one-too-many'\n");
}

TEST_F(Annotation, Zones) {
    // UK is already known as a built-in zone, and zoneq returns the same codes as zone without the
    // text. Blanks around the description of HOME are dropped.
    const Step steps[] = {
        {"zone UK GMT Standard Time", 2, "Zone already defined"},
        {"zoneq UK GMT Standard Time", 2, ""},
        {"zone 9ZONE Tokyo Standard Time", 1, "Name must not start with a digit"},
        {"zone -9 Tokyo Standard Time", 0, ""},
        {"zone HOME   Tokyo Standard Time   ", 0, ""},
        {"zone ABCDEFGHIJKLMNOP Tokyo Standard Time", 1, "Name too long"},
        {"zone X", 1, "Zone string missing"},
        {"zone X No Such Zone", 1, "Unknown zone description"},
        {"zone", 1, "No name"},
        {"zoneq Y No Such Zone", 1, ""},
    };
    RunSteps(steps, sizeof steps / sizeof steps[0]);
    ZoneRecord* home = GlobeSettings.zoneList.load();  // newest first
    ASSERT_NE(home, nullptr);
    EXPECT_STREQ(home->name, "HOME");
    // The bias is in minutes and is added to local time to get UTC: nine hours ahead gives -9 * 60
    // = -540.
    EXPECT_EQ(home->tzi.bias, -540);
    EXPECT_EQ(ExecuteCommand("mark 35.7 139.7 clock home"), 0);
    EXPECT_EQ(ExecuteCommand("mark 35.7 139.7 clock -9"), 0);
}

// Names are found through an index beside the list: it must agree with
// the list among many zones, without regard to case, and after the list was
// emptied (a fresh record may take a freed one's place).
TEST_F(Annotation, ZoneNamesAreFoundAmongMany) {
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(ExecuteCommand(("zoneq Z" + std::to_string(i) + " GMT Standard Time").c_str()), 0) << i;
    }
    EXPECT_EQ(ExecuteCommand("zoneq z1234 GMT Standard Time"), 2);
    EXPECT_EQ(ExecuteCommand("mark 0 0 clock z0"), 0);
    EXPECT_STREQ(LastMark()->zone->name, "Z0");
    // Names run from Z0 to Z2999, so z3000 is the first that must not be found.
    EXPECT_EQ(ExecuteCommand("mark 0 0 clock z3000"), 1);
    for (int round = 0; round < 3; ++round) {
        ResetGlobe();
        // Must give 0 and not 2: a name left in the index from before the reset would make it look
        // already defined.
        EXPECT_EQ(ExecuteCommand("zoneq Z7 GMT Standard Time"), 0) << round;
        EXPECT_EQ(ExecuteCommand("zoneq Z2999 GMT Standard Time"), 0) << round;
        EXPECT_EQ(ExecuteCommand("zoneq z7 Tokyo Standard Time"), 2) << round;
    }
}

// Built-in zones are read from the system at their first lookup: each must
// then hold just what the system says for its key, and a name whose key the
// system lacks must be unknown.
TEST_F(Annotation, BuiltinZonesHoldTheSystemsDataAtFirstUse) {
    for (const char* line : kBuiltinZoneLines) {
        SCOPED_TRACE(line);
        WordCursor cursor{line};
        // The first word of a line is the zone's name and the trimmed rest is the key to ask the
        // system for.
        std::string name = NextValue(cursor);
        ZoneSystemData data;
        bool known = ReadSystemZone(TrimSpaces(cursor.rest).c_str(), &data) == 0;
        // Twice: the second lookup finds the record the first one filled.
        for (int use = 0; use < 2; ++use) {
            ASSERT_EQ(ExecuteCommand(("mark 0 0 clock " + name).c_str()), known ? 0 : 1);
            if (!known) continue;
            const ZoneRecord* zone = LastMark()->zone;
            EXPECT_STREQ(zone->name, name.c_str());
            EXPECT_STREQ(zone->standardName, data.standardName);
            EXPECT_STREQ(zone->daylightName, data.daylightName);
            EXPECT_EQ(zone->tzi.bias, data.tzi.bias);
            EXPECT_EQ(zone->tzi.daylightBias, data.tzi.daylightBias);
            EXPECT_EQ(memcmp(&zone->tzi.daylightDate, &data.tzi.daylightDate, sizeof data.tzi.daylightDate), 0);
        }
    }
}

// Hides the zone files for a while by pointing TZDIR at an empty folder.
struct NoZoneFiles {
    std::string folder = ScratchPath("no-zone-files");
    // putenv keeps this very string in the environment and does not copy it, so it has to be a
    // member that lives as long as the setting. It is built from folder, which must therefore be
    // declared first.
    std::string setting = "TZDIR=" + folder;
    NoZoneFiles() {
        std::filesystem::create_directories(folder);
        putenv(const_cast<char*>(setting.c_str()));
    }
    ~NoZoneFiles() {
        // Replaces the entry with a literal first, so that the environment no longer points into
        // setting when that is destroyed.
        putenv(const_cast<char*>("TZDIR="));
        putenv(const_cast<char*>("TZDIR"));  // the C library's way to remove it
    }
};

// A built-in name whose key is gone when it is first used is as undefined
// as one whose key was never there: unknown to MARK and free for ZONE.
TEST_F(Annotation, BuiltinZoneWhoseKeyIsGoneIsFreeForZone) {
    {
        NoZoneFiles hidden;
        ZoneSystemData data;
        // If the zone can still be read with the folder empty, hiding the files proves nothing
        // here and the test is skipped.
        if (ReadSystemZone("GMT Standard Time", &data) == 0) GTEST_SKIP() << "the zones do not come from files here";
        const Step steps[] = {{"mark 51.5 0 clock uk", 1, "Unknown clock zone"}};
        RunSteps(steps, 1);
    }
    // The files are back, yet uk stays unknown, because the failed first lookup is remembered.
    // ZONE may then take the name, and only once.
    const Step steps[] = {
        {"mark 51.5 0 clock uk", 1, "Unknown clock zone"},
        {"zone UK Tokyo Standard Time", 0, ""},
        {"mark 51.5 0 clock uk", 0, ""},
        {"zone UK GMT Standard Time", 2, "Zone already defined"},
    };
    RunSteps(steps, sizeof steps / sizeof steps[0]);
    // Tokyo's bias shows that the mark uses the new definition and not the built-in one.
    EXPECT_EQ(LastMark()->zone->tzi.bias, -540);
    // The other built-in names were not looked up while the files were hidden.
    EXPECT_EQ(ExecuteCommand("mark 35.7 139.7 clock jst"), 0);
}

TEST_F(Annotation, ZoneListOnlyWithDiag) {
    EXPECT_EQ(ExecuteCommand("zonelist"), -1);
    GlobeSettings.diag = 1;
    TakeConsoleOutput();
    EXPECT_EQ(ExecuteCommand("zonelist"), 0);
    std::string listing = TakeConsoleOutput();
    // Only the start of the two entries is compared; what follows the colon is left unchecked.
    EXPECT_NE(listing.find("...... GMT Standard Time : "), std::string::npos);
    EXPECT_NE(listing.find("...... Tokyo Standard Time : "), std::string::npos);
}
}  // namespace
