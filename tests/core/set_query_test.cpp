/*
 * Sends SET and QUERY lines through ExecuteCommand and checks the exact replies, the return codes,
 * the stored settings and the state of the menu entries. Each test starts from a reset globe with
 * the startup lines run. Within a test the lines work on the same settings in order, so a query
 * row reads what the rows above it stored. Where a group of switches needs a special starting
 * state, the test writes it straight into GlobeSettings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/settings.h"
#include "shell/menu_state.h"
#include "shell/startup_lines.h"
#include "tests/core/unusual_paths.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
class SetQuery : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        RunStartupLines();
        TakeConsoleOutput();
    }

    // Drops older output and the command's return code, so a test that cares about the code calls
    // ExecuteCommand itself.
    std::string Query(const std::string& items) {
        TakeConsoleOutput();
        ExecuteCommand(("query " + items).c_str());
        return TakeConsoleOutput();
    }
};

struct Step {
    const char* command;
    int rc;
    const char* printed;  // what the console shows ("=> " lines with errorBox OFF)
};

// The printed text is compared whole, with its "=> " and newline, so rows that expect "" also
// prove that a successful SET says nothing.
void RunSteps(const Step* steps, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        TakeConsoleOutput();
        EXPECT_EQ(ExecuteCommand(steps[i].command), steps[i].rc) << steps[i].command;
        EXPECT_EQ(TakeConsoleOutput(), steps[i].printed) << steps[i].command;
    }
}

TEST_F(SetQuery, DefaultsOfANewWindow) {
    EXPECT_EQ(Query("viewlat twilight refresh gridlat gridlon backcolor landcolor marker font"),
              "VIEWLAT 15\nTWILIGHT 6\nREFRESH 60\nGRIDLAT 30\nGRIDLON 30\nBACKCOLOR BLACK\n"
              "LANDCOLOR GREEN\nMARKER +\nFONT Default\n");
    EXPECT_EQ(Query("version versionb dayimage nightimage"), "VERSION 3.31\nVERSIONB 32w\nDAYIMAGE DEFAULT\nNIGHTIMAGE DEFAULT\n");
}

TEST_F(SetQuery, SetMessagesAndCodes) {
    // Junk is reported before a bad value: 'set spin maybe later' complains about later with 4,
    // not about maybe with 3. Several rows sit at a limit: margin takes 49.999 but not 50, and
    // sunoffset takes -43200, twelve hours in seconds, but not 43201. Blanks alone after a file
    // item count as an empty file name, which has no extension.
    const Step steps[] = {
        {"set", 2, "=> No item given.  Try 'SET item value'\n"},
        {"set spin", 3, "=> '' should be ON, OFF, or INVERT for SET SPIN\n"},
        {"set sunlight on off", 4, "=> 'off' junk found on SET SUNLIGHT\n"},
        {"set sunlight on  off", 4, "=> ' off' junk found on SET SUNLIGHT\n"},
        {"set spin maybe later", 4, "=> 'later' junk found on SET SPIN\n"},
        {"set marker #", 1, "=> '# is not valid for SET MARKER\n"},
        {"set marker ++", 1, "=> '++ is not valid for SET MARKER\n"},
        {"set margin 50", 3, "=> '50' is not valid for SET MARGIN\n"},
        {"set margin -1", 3, "=> '-1' is not valid for SET MARGIN\n"},
        {"set margin 49.999", 0, ""},
        {"set viewlat 91", 3, "=> '91' is not valid degrees for SET VIEWLAT\n"},
        {"set twilight -6", 3, "=> Degrees may not be negative in SET TWILIGHT\n"},
        {"set twilight 18.001", 3, "=> '18.001' is not valid degrees for SET TWILIGHT\n"},
        {"set gridlat 45", 3, "=> '45' is not valid for SET GRIDLAT\n"},
        {"set gridcolour palegray", 3, "=> 'palegray' is not valid for SET GRIDCOLOUR\n"},
        {"set backcolor palegrey", 0, ""},
        {"set dayimagefile maps\\earth", 1, "=> SET DAYIMAGEFILE must have extension for file 'maps\\earth'\n"},
        {"set dayimagefile    ", 1, "=> SET DAYIMAGEFILE must have extension for file ''\n"},
        {"set nightimagefile no/such.jpg", 2, "=> SET NIGHTIMAGEFILE cannot find file 'no/such.jpg'\n"},
        {"set font nosuch", 1, "=> Font 'nosuch' not found for SET FONT\n"},
        {"set refresh 86401", 3, "=> '86401' is not a valid time for SET REFRESH\n"},
        {"set colour red", 1, "=> 'COLOUR' is an unknown item for SET\n\n"},
        {"set dayimage photo", 3, "=> 'photo' is not valid for SET DAYIMAGE\n"},
        {"set useroffset 31622401", 3, "=> '31622401' is not valid for SET USEROFFSET\n"},
        {"set sunoffset -43200", 0, ""},
        {"set sunoffset 43201", 3, "=> '43201' is not valid for SET SUNOFFSET\n"},
        {"Set Markers Invert", 0, ""},
    };
    RunSteps(steps, sizeof steps / sizeof steps[0]);
}

TEST_F(SetQuery, ValuesReadBack) {
    // Some values come back changed: marker off reads as a blank, refresh 0 as 1, and 0o50' as
    // 50/60 of a degree, shown as 0.833. The reply names an item with the spelling used in the
    // query, in upper case. QUERY stops at the first unknown item, so SPIN is printed and SUNLIGHT
    // is not.
    const Step steps[] = {
        {"set marker off", 0, ""},
        {"query marker", 0, "MARKER  \n"},
        {"set marker x", 0, ""},
        {"q marker", 0, "MARKER x\n"},
        {"set twilight 0o50'", 0, ""},
        {"q twilight", 0, "TWILIGHT 0.833\n"},
        {"set margin 2.5", 0, ""},
        {"q margin", 0, "MARGIN 2.5\n"},
        {"set gridlat 0", 0, ""},
        {"q gridlat", 0, "GRIDLAT 0\n"},
        {"set viewlat 45.5S", 0, ""},
        {"set viewlon 170W", 0, ""},
        {"q viewlat viewlon", 0, "VIEWLAT -45.5\nVIEWLON -170\n"},
        {"set refresh 0", 0, ""},
        {"q refresh", 0, "REFRESH 1\n"},
        {"set title  My globe", 0, ""},
        {"q title", 0, "TITLE  My globe\n"},
        {"set gridcolor red", 0, ""},
        {"q gridcolour", 0, "GRIDCOLOUR RED\n"},
        {"set trackcolour pink", 0, ""},
        {"q trackcolor drawcolor", 0, "TRACKCOLOR PINK\nDRAWCOLOR WHITE\n"},
        {"query spin nosuch sunlight", 1, "SPIN OFF\n=> 'NOSUCH' is an unknown item for QUERY\n"},
        {"query", 2, "=> No item given.  Try 'QUERY item [item]...'\n"},
        {"query colour", 1, "=> 'COLOUR' is an unknown item for QUERY\n"},
        {"query hover", 1, "=> 'HOVER' is an unknown item for QUERY\n"},
        {"set nightimage darkday", 0, ""},
        {"q nightimage", 0, "NIGHTIMAGE DARKDAY\n"},
        {"set font", 0, ""},
        {"q font", 0, "FONT Default\n"},
        {"set spin invert", 0, ""},
        {"set spin invert", 0, ""},
        {"q spin", 0, "SPIN OFF\n"},
    };
    RunSteps(steps, sizeof steps / sizeof steps[0]);
}

TEST_F(SetQuery, ImageChoiceClearsOnlyTheFirstSetSwitch) {
    // As a settings file may leave a group: two day-image switches set.
    GlobeSettings.dayImageClassic = 1;
    GlobeSettings.dayImageDefault = 1;
    // With both switches set the query names CLASSIC, the one it comes to first.
    EXPECT_EQ(Query("dayimage"), "DAYIMAGE CLASSIC\n");
    EXPECT_EQ(ExecuteCommand("set dayimage bad"), 3);
    EXPECT_EQ(GlobeSettings.dayImageClassic, 1);
    EXPECT_EQ(GlobeSettings.dayImageDefault, 1);
    // Clears the first set switch, classic, and sets its own, so default is still 1 afterwards.
    // The bad value before it changed neither.
    EXPECT_EQ(ExecuteCommand("set dayimage file"), 0);
    EXPECT_EQ(GlobeSettings.dayImageClassic, 0);
    EXPECT_EQ(GlobeSettings.dayImageDefault, 1);
    EXPECT_EQ(GlobeSettings.dayImageFile, 1);
    EXPECT_TRUE(MenuChecks()[333]);
    EXPECT_FALSE(MenuChecks()[331]);

    GlobeSettings.dayImageDefault = 0;
    GlobeSettings.dayImageFile = 0;
    TakeConsoleOutput();
    // With no switch of the group set there is nothing to name, so the code is 1 and the console
    // stays empty.
    EXPECT_EQ(ExecuteCommand("query dayimage"), 1);
    EXPECT_EQ(TakeConsoleOutput(), "");
}

TEST_F(SetQuery, FileItemsStoreAndClearPaths) {
    std::string path = ScratchPath("set-file.jpg");
    // The file must exist for SET to accept it, but a single letter will do as its content.
    WriteFile(path, "x");
    EXPECT_EQ(ExecuteCommand(("set dayimagefile   " + path).c_str()), 0);
    EXPECT_EQ(GlobeSettings.dayImagePath.Get(), path);
    EXPECT_TRUE(MenuEnables()[333]);
    // With nothing after the item the path is cleared and the menu entry disabled. Trailing blanks
    // would make the same command fail, as the table in SetMessagesAndCodes shows.
    EXPECT_EQ(ExecuteCommand("set dayimagefile"), 0);
    EXPECT_EQ(GlobeSettings.dayImagePath.Get(), "");
    EXPECT_FALSE(MenuEnables()[333]);
    EXPECT_EQ(ExecuteCommand(("set startmacro " + path).c_str()), 0);
    EXPECT_EQ(Query("startmacro"), "STARTMACRO " + path + "\n");
}

TEST_F(SetQuery, FileItemsRefuseWhatIsNoFile) {
    // A folder or a FIFO must neither be accepted nor stop the command.
    std::vector<std::string> paths = {ScratchPath("set-folder.jpg")};
    ASSERT_TRUE(MakeFolder(paths[0]));
    // Opening a FIFO for reading normally blocks until a writer appears, so a check that simply
    // opened the path could hang here. Where no FIFO can be made, only the folder is tried.
    if (MakeFifo(ScratchPath("set-fifo.jpg"))) paths.push_back(ScratchPath("set-fifo.jpg"));
    for (const std::string& path : paths) {
        for (const char* item : {"DAYIMAGEFILE", "NIGHTIMAGEFILE", "STARTMACRO"}) {
            SCOPED_TRACE(std::string(item) + " " + path);
            std::string command = std::string("set ") + item + " " + path;
            // Empties the console for each of the combinations, so the text compared below belongs
            // to this command alone.
            TakeConsoleOutput();
            EXPECT_EQ(ExecuteCommand(command.c_str()), 2);
            EXPECT_EQ(TakeConsoleOutput(), std::string("=> SET ") + item + " cannot find file '" + path + "'\n");
        }
    }
    EXPECT_EQ(GlobeSettings.dayImagePath.Get(), "");
    EXPECT_EQ(GlobeSettings.nightImagePath.Get(), "");
}

TEST_F(SetQuery, SwitchesWithMenuItemsMoveTheirMarks) {
    struct MenuCase {
        const char* command;
        int id;
        bool checked;
    };
    // The command 'set gridlon 15' is there twice to look at two entries: 222 must be checked and
    // 223 must not, since one spacing is chosen at a time.
    const MenuCase cases[] = {
        {"set sunlight off", 310, false}, {"set shading off", 320, false}, {"set spin on", 216, true},
        {"set crosshair off", 122, false}, {"set gridpolar off", 228, false}, {"set gridtropic off", 229, false},
        {"set gridlon 15", 222, true},    {"set gridlon 15", 223, false},   {"set gridlat 90", 227, true},
        {"set menubar off", 124, false},  {"set titlebar off", 125, false}, {"set hover off", 126, false},
        {"set circular on", 117, true},   {"set console on", 123, true},
    };
    for (const MenuCase& c : cases) {
        EXPECT_EQ(ExecuteCommand(c.command), 0) << c.command;
        EXPECT_EQ(MenuChecks()[c.id], c.checked) << c.command;
    }
    EXPECT_EQ(GlobeSettings.circular, 1);
    EXPECT_EQ(GlobeSettings.console, 1);
}

TEST_F(SetQuery, DiagOpensTheConsoleWhateverTheCode) {
    // Refused for its junk, this line leaves the console off. The diagmsg line below succeeds, and
    // it turns the console on and checks entry 123.
    EXPECT_EQ(ExecuteCommand("set diag on junk"), 4);
    EXPECT_EQ(GlobeSettings.console, 0);
    EXPECT_EQ(ExecuteCommand("set diagmsg on"), 0);
    EXPECT_EQ(GlobeSettings.console, 1);
    EXPECT_TRUE(MenuChecks()[123]);
}

TEST_F(SetQuery, SunItemsFollowTheUserOffset) {
    std::string now = Query("sunlon");
    ExecuteCommand("set useroffset 3600");
    std::string later = Query("sunlon");
    // One hour later the sub-solar point is 15 degrees further west.
    double before = atof(now.c_str() + 7), after = atof(later.c_str() + 7);
    double moved = before - after;
    // West is negative, so moving west lowers the value, except across the 180 degree line. From
    // -170 to 175 the difference is -345, and adding 360 gives the true 15.
    if (moved < -180) moved += 360;
    // Time may pass between the two queries. At 15 degrees an hour the tolerance of 0.1 degree
    // allows for 24 seconds.
    EXPECT_NEAR(moved, 15.0, 0.1);
}
}  // namespace
