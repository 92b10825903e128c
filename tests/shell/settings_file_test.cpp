/*
 * Checks the settings file from its raw bytes up to the values the viewer uses. IniText holds the
 * bytes of a file and finds or edits single lines in them; LoadIniFile and ReplaceProfileFile move
 * the whole text from and to disk. A SettingsFile joins a path, a section and a flag that forbids
 * writing, and LoadSettingsFile has to fill it before the Read functions are called on it. The
 * viewer's state is in globals such as GlobeSettings, savedPosition and imagesDir, which the
 * fixture sets before each of its tests. Round trips are proved by saving, resetting those
 * globals, loading and comparing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/settings.h"
#include "platform/profile.h"
#include "shell/ini_text.h"
#include "shell/settings_file.h"
#include "shell/settings_strings.h"
#include "tests/core/unusual_paths.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
// Reads from disk on each call, so it sees what a save really wrote. A missing file or key gives
// the same empty text as an empty value.
std::string Read(const std::string& path, const char* section, const char* key) {
    IniText ini;
    LoadIniFile(path.c_str(), &ini);
    std::string value;
    IniValue(ini, section, key, &value);
    return value;
}

// Changes one key behind the viewer's back, as another program or the user would.
void Put(const std::string& path, const char* section, const char* key, const char* value) {
    IniText ini;
    // The result is not looked at: for a missing file the text stays empty and the write below
    // creates the file.
    LoadIniFile(path.c_str(), &ini);
    // An ASSERT in a helper leaves just the helper. The calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(SetIniValue(&ini, section, key, value));
    ASSERT_EQ(ReplaceProfileFile(path.c_str(), ini.bytes), PROFILE_WRITTEN);
}

// Works on a copy and returns it filled, so the caller has to use the result; the argument itself
// stays unloaded.
SettingsFile Loaded(SettingsFile file) {
    LoadSettingsFile(&file);
    return file;
}

// A file in a folder that does not exist cannot be written on any system.
// Each call names a new file: a refusal is reported once per file and run.
std::string UnwritablePath(const std::string& name) {
    static int serial = 0;
    return ScratchPath("no-such-folder") + "/" + std::to_string(++serial) + name;
}

// A text with NULs inside, all of it.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
    // The length is given because a string built from the pointer alone would end at the first
    // NUL. N counts the closing NUL as well, hence the - 1.
    return std::string(text, N - 1);
}

TEST(IniText, ValuesAreFoundByNameWithoutRegardToCase) {
    // Blanks around a value and a pair of quotes are not part of it. The two sections differ only
    // in case, so they share a name and the second is not searched.
    IniText ini{
        "; a comment\r\n[Other]\r\nSettings=wrong\r\n\r\n[Globe]\r\n  DayImage = C:\\Images\\day one.jpg  \r\n"
        "NightImage=\"night.jpg\"\r\n;Colours=commented\r\n[globe]\r\nFixed=second section\r\n"};
    const struct {
        const char *section, *key;
        bool found;
        const char* value;
    } cases[] = {
        {"Globe", "DayImage", true, "C:\\Images\\day one.jpg"},
        {"GLOBE", "nightimage", true, "night.jpg"},
        {"Globe", "Settings", false, ""},
        {"Other", "Settings", true, "wrong"},
        {"Globe", "Colours", false, ""},  // a comment is no key
        {"Globe", "Fixed", false, ""},    // only the first section of a name counts
        {"Saver", "Settings", false, ""},
    };
    for (const auto& c : cases) {
        // The stale text shows that a key which is not found empties the output and does not leave
        // an old value there.
        std::string value = "stale";
        EXPECT_EQ(IniValue(ini, c.section, c.key, &value), c.found) << c.section << "/" << c.key;
        EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
    }
}

// Users share the file with other programs: a change rewrites one line and
// leaves every other byte where it was.
TEST(IniText, ChangesKeepEveryOtherByte) {
    // A replaced line takes the caller's spelling and loses its blanks: " Settings = old" becomes
    // "settings=new". A new key goes behind the section's last line with text, before the blank
    // lines that part it from the next. Line ends follow the file, and an empty file gets CRLF.
    const struct {
        const char* name;
        std::string before;
        const char *section, *key, *value;  // null value: remove
        std::string after;
    } cases[] = {
        {"replace", "[A]\r\nx = 1 \r\n[Globe]\r\n Settings = old\r\nk=v\r\n", "Globe", "settings", "new",
         "[A]\r\nx = 1 \r\n[Globe]\r\nsettings=new\r\nk=v\r\n"},
        {"add after the section's last line", "[Globe]\nk=v\n\n[B]\ny=2", "Globe", "Colours", "c",
         "[Globe]\nk=v\nColours=c\n\n[B]\ny=2"},
        {"add to a last section without a final line end", "[Globe]\r\nk=v", "Globe", "x", "1",
         "[Globe]\r\nk=v\r\nx=1\r\n"},
        {"new section at the end, the file's own line ends", "[B]\ny=2", "Saver", "x", "1", "[B]\ny=2\n[Saver]\nx=1\n"},
        {"new file", "", "Globe", "x", "1", "[Globe]\r\nx=1\r\n"},
        {"remove", "[Globe]\r\nFixed=1 2\r\nk=v\r\n", "Globe", "FIXED", nullptr, "[Globe]\r\nk=v\r\n"},
        {"remove what is not there", "[Globe]\r\nk=v", "Globe", "Fixed", nullptr, "[Globe]\r\nk=v"},
        // A NUL is a byte like any other: the section is "Saver\0x", not "Saver".
        {"a NUL in a section name", Bytes("[Saver\0x]\nk=1\n[Globe]\nk=2\n"), "Saver", "k", "3",
         Bytes("[Saver\0x]\nk=1\n[Globe]\nk=2\n[Saver]\nk=3\n")},
        {"a UTF-8 mark before the first section", "\xEF\xBB\xBF[Globe]\r\nk=v\r\n", "Globe", "k", "w",
         "\xEF\xBB\xBF[Globe]\r\nk=w\r\n"},
        {"a NUL in another key's value", Bytes("[Globe]\na=1\0junk\nb=2\n"), "Globe", "b", "3",
         Bytes("[Globe]\na=1\0junk\nb=3\n")},
    };
    for (const auto& c : cases) {
        IniText ini{c.before};
        if (c.value) {
            EXPECT_TRUE(SetIniValue(&ini, c.section, c.key, c.value)) << c.name;
        } else {
            // Removing a key that is absent must not even add the missing line end at the end of
            // the file.
            RemoveIniValue(&ini, c.section, c.key);
        }
        EXPECT_EQ(ini.bytes, c.after) << c.name;
        // The new value must also be found by the reader, since matching bytes alone would not
        // show that both sides agree on the section.
        if (c.value) {
            std::string value;
            EXPECT_TRUE(IniValue(ini, c.section, c.key, &value)) << c.name;
            EXPECT_EQ(value, c.value) << c.name;
        }
    }
}

TEST(IniText, NoValueCanMoveKeysToAnotherSection) {
    IniText ini{Bytes("[Saver\0junk]\nSettings=theirs\n")};
    std::string value;
    EXPECT_FALSE(IniValue(ini, "Saver", "Settings", &value));
    // A line break inside a value would start a new line, and the rest could pass for a section or
    // a key. Such a value is refused and the text stays as it was.
    for (const char* bad : {"a\r\n[Saver]\r\nSettings=x", "a\nb", "a\rb"}) {
        IniText globe{"[Globe]\r\nk=v\r\n"};
        EXPECT_FALSE(SetIniValue(&globe, "Globe", "DayImage", bad)) << bad;
        EXPECT_EQ(globe.bytes, "[Globe]\r\nk=v\r\n");
    }
    IniText globe{"[Globe]\r\n"};
    // A NUL is refused in a value being set, although NULs already in the file are kept.
    EXPECT_FALSE(SetIniValue(&globe, "Globe", "DayImage", Bytes("a\0b")));
}

TEST(IniText, FilesAreReadWholeOnlyUpToTheLimit) {
    std::string path = ScratchPath("limit.ini");
    const struct {
        uintmax_t size;
        // The limit itself still loads and one byte more does not. 4 GiB is 2 to the power 32,
        // whose low 32 bits are zero, so a size cut to 32 bits would look like an empty file.
        IniLoad expected;
    } cases[] = {{kIniFileLimit, INI_LOADED}, {kIniFileLimit + 1, INI_TOO_LARGE}, {uintmax_t(4) << 30, INI_TOO_LARGE}};
    for (const auto& c : cases) {
        std::string why = MakeLongFile(path, "[Globe]\r\nSettings=x\r\n", c.size);
        // MakeLongFile returns the reason when it cannot make the file; a system without room for
        // it skips the test and does not fail it.
        if (!why.empty()) GTEST_SKIP() << why;
        IniText ini;
        EXPECT_EQ(LoadIniFile(path.c_str(), &ini), c.expected) << c.size;
        // A file that is refused leaves no bytes behind, so a caller cannot work on the first part
        // of it.
        EXPECT_EQ(ini.bytes.size(), c.expected == INI_LOADED ? c.size : 0u) << c.size;
        remove(path.c_str());
    }
    IniText ini;
    EXPECT_EQ(LoadIniFile(ScratchPath("no-such.ini").c_str(), &ini), INI_MISSING);
    std::string folder = ScratchPath("folder.ini");
    ASSERT_TRUE(MakeFolder(folder));
    // Any answer but loaded will do for a folder; the exact one is left open here.
    EXPECT_NE(LoadIniFile(folder.c_str(), &ini), INI_LOADED);
    // 16-bit text: nothing of it could be read, and our 8-bit lines would spoil it.
    std::string wide = ScratchPath("wide.ini");
    // The length of 8 is needed because of the NULs: two bytes of byte order mark, then three
    // characters of two bytes each.
    WriteFile(wide, std::string("\xFF\xFE[\0G\0]\0", 8));
    EXPECT_EQ(LoadIniFile(wide.c_str(), &ini), INI_UNREADABLE);
    std::string fifo = ScratchPath("fifo.ini");
    // Where no FIFO can be made, this last check is left out.
    if (MakeFifo(fifo)) {
        EXPECT_EQ(LoadIniFile(fifo.c_str(), &ini), INI_UNREADABLE);  // and does not wait
    }
}

TEST(ProfileFile, AReplacementIsWholeAndLeavesNothingBeside) {
    std::string path = ScratchPath("replace.ini");
    WriteFile(path, "old");
    // 3 MiB, long enough that a write done in part would show in the comparison.
    std::string big(3 << 20, 'x');
    ASSERT_EQ(ReplaceProfileFile(path.c_str(), big), PROFILE_WRITTEN);
    EXPECT_EQ(ReadFile(path), big);
    // Empty text is a valid content: the file stays, with no bytes in it.
    ASSERT_EQ(ReplaceProfileFile(path.c_str(), ""), PROFILE_WRITTEN);
    EXPECT_EQ(ReadFile(path), "");
    std::error_code error;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchPath(""), error)) {
        // Counts names that begin with the file's own, so a working copy left as "replace.ini"
        // plus an ending would make two.
        files += entry.path().filename().string().rfind("replace.ini", 0) == 0;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_NE(ReplaceProfileFile(UnwritablePath("q.ini").c_str(), "x"), PROFILE_WRITTEN);
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        // The expected strings below begin with "15 7", and the 7 is the longitude that belongs to
        // a bias of 0.
        GlobeSettings.viewLon = DefaultViewLonForBias(0);
        savedPosition.clear();
        imagesDir = "C:\\Quorvel";
        macrosDir = "C:\\Quorvel";
    }
    // Scratch files may remain from an earlier run, so the old one is deleted first. The false
    // permits writing; the screen saver's SettingsFile has true there.
    SettingsFile Fresh(const std::string& name, const char* section = "Globe") {
        SettingsFile file{ScratchPath(name), section, false};
        remove(file.path.c_str());
        return file;
    }
};

TEST_F(SettingsFileTest, SavedSettingsAreReadBack) {
    SettingsFile file = Fresh("settings-roundtrip.ini");
    GlobeSettings.viewLat = 51500;
    GlobeSettings.landColor = 12;
    GlobeSettings.dayImagePath.Set("C:\\Images\\day.jpg");
    GlobeSettings.startMacro.Set("C:\\Macros\\start.qvm");
    imagesDir = "C:\\Images";
    SaveSettingsKeys(file);
    SaveFixedPointKey(file, -33900, 18400);
    // The state is kept as the two strings, so one comparison after reading covers the whole set
    // of saved settings.
    std::string settings, colours;
    BuildSettingsStrings(&settings, &colours);

    // After the reset the values checked below can come from the file and nowhere else.
    ResetGlobe();
    imagesDir = macrosDir = "C:\\Quorvel";
    file = Loaded(file);
    EXPECT_TRUE(ReadSettingsStrings(file));
    ReadImagePaths(file);
    ReadFolders(file);
    std::string readSettings, readColours;
    BuildSettingsStrings(&readSettings, &readColours);
    EXPECT_EQ(readSettings, settings);
    EXPECT_EQ(readColours, colours);
    EXPECT_EQ(GlobeSettings.dayImagePath.Get(), "C:\\Images\\day.jpg");
    EXPECT_EQ(GlobeSettings.nightImagePath.Get(), "");
    EXPECT_EQ(GlobeSettings.startMacro.Get(), "C:\\Macros\\start.qvm");
    EXPECT_EQ(imagesDir, "C:\\Images");
    EXPECT_EQ(macrosDir, "C:\\Quorvel");
    // Items 333 and 343 can be chosen only if there is an image to show: the day path was saved,
    // the night path was empty.
    EXPECT_TRUE(MenuEnables()[333]);
    EXPECT_FALSE(MenuEnables()[343]);
    int32_t lat = 0, lon = 0;
    EXPECT_TRUE(ReadFixedPoint(file, &lat, &lon));
    EXPECT_EQ(lat, -33900);
    EXPECT_EQ(lon, 18400);
}

TEST_F(SettingsFileTest, ShortOrMissingStringsApplyNeither) {
    // In two rows one string is usable and the other is not, and the usable one must not be
    // applied alone. An empty text writes an empty key; null writes no key.
    const char* cases[][2] = {
        {"15 7 +0 111111", ""},
        {"1", "WHITE WHITE WHITE WHITE"},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SettingsFile file = Fresh("settings-short.ini");
        if (c[0]) Put(file.path, "Globe", "Settings", c[0]);
        if (c[1]) Put(file.path, "Globe", "Colours", c[1]);
        file = Loaded(file);
        std::string before, beforeColours, after, afterColours;
        // Taken after loading and before reading, so a difference can come from
        // ReadSettingsStrings alone.
        BuildSettingsStrings(&before, &beforeColours);
        EXPECT_FALSE(ReadSettingsStrings(file)) << (c[0] ? c[0] : "no file");
        BuildSettingsStrings(&after, &afterColours);
        EXPECT_EQ(after, before);
        EXPECT_EQ(afterColours, beforeColours);
    }
}

TEST_F(SettingsFileTest, EmptiedPathsRemoveTheirKeys) {
    SettingsFile file = Fresh("settings-emptied.ini");
    GlobeSettings.dayImagePath.Set("day.jpg");
    GlobeSettings.nightImagePath.Set("night.jpg");
    GlobeSettings.startMacro.Set("start.qvm");
    SaveSettingsKeys(file);
    GlobeSettings.dayImagePath.Set("");
    GlobeSettings.startMacro.Set("");
    // The second save has to delete the keys the first one wrote; leaving them would bring the old
    // paths back at the next start. The night path stays as a check that other keys survive.
    SaveSettingsKeys(file);

    ResetGlobe();
    file = Loaded(file);
    ReadImagePaths(file);
    ReadFolders(file);
    EXPECT_EQ(GlobeSettings.dayImagePath.Get(), "");
    EXPECT_EQ(GlobeSettings.nightImagePath.Get(), "night.jpg");
    EXPECT_EQ(GlobeSettings.startMacro.Get(), "");
}

TEST_F(SettingsFileTest, PositionIsWrittenOnlyWhenItChanged) {
    SettingsFile file = Fresh("settings-position.ini");
    // The comparison is with this remembered text, not with the file. The save below therefore
    // writes no position, although the file has none.
    savedPosition = "0 0 800 600 12 500 12 600";  // as read at start-up
    SaveSettingsKeys(file, "0 0 800 600 12 500 12 600");
    EXPECT_EQ(Read(file.path, "Globe", "Position"), "");

    SaveSettingsKeys(file, "10 20 810 620 12 500 12 600");
    EXPECT_EQ(Read(file.path, "Globe", "Position"), "10 20 810 620 12 500 12 600");
    Put(file.path, "Globe", "Position", "changed behind our back");
    // The same position again: the earlier save updated the remembered text, so the foreign value
    // in the file is left alone.
    SaveSettingsKeys(file, "10 20 810 620 12 500 12 600");
    EXPECT_EQ(Read(file.path, "Globe", "Position"), "changed behind our back");
    EXPECT_EQ(ReadPositionValue(Loaded(file)), "changed behind our back");

    Put(file.path, "Globe", "Position", "1");
    EXPECT_EQ(ReadPositionValue(Loaded(file)), "");  // too short to be a layout
}

TEST_F(SettingsFileTest, ScreenSaverWritesNothingAndConfigurationItsOwnSection) {
    SettingsFile globe = Fresh("settings-modes.ini");
    GlobeSettings.dayImagePath.Set("day.jpg");
    SaveSettingsKeys(globe);
    SaveFixedPointKey(globe, 1000, 2000);
    std::string before = ReadFile(globe.path);

    // Same file, but with writing forbidden. The calls below must leave its bytes as they are, and
    // so must DeleteKey.
    SettingsFile saver{globe.path, "Saver", true};
    // A changed latitude makes the settings string differ from the file, so that a forbidden write
    // could not go unseen.
    GlobeSettings.viewLat = 0;
    SaveSettingsKeys(saver);
    SaveSettingsKeys(saver, "1 2 3 4 5 6 7 8");
    SaveFixedPointKey(saver, 0, 0);
    DeleteKey(saver, "Fixed");
    DeleteKey(saver, "Settings");
    EXPECT_EQ(ReadFile(globe.path), before);

    // Writing is allowed here but goes to the other section: latitude 0 appears under Saver while
    // Globe keeps its 15.
    SettingsFile config{globe.path, "Saver", false};
    SaveSettingsKeys(config);
    EXPECT_EQ(Read(globe.path, "Saver", "Settings").substr(0, 4), "0 7 ");
    EXPECT_EQ(Read(globe.path, "Globe", "Settings").substr(0, 5), "15 7 ");
    EXPECT_EQ(Read(globe.path, "Globe", "Fixed"), "1 2");
}

TEST_F(SettingsFileTest, DiagnosticLinesFollowSuccessfulWrites) {
    SettingsFile file = Fresh("settings-diag.ini");
    GlobeSettings.diag = 1;
    GlobeSettings.nightImagePath.Set("night.jpg");
    // An empty images folder gives no line at all in the output below, whereas an empty image path
    // is reported as a deleted key.
    imagesDir = "";
    SaveSettingsKeys(file);
    // Thousandths of a degree become decimals without trailing zeros: 51500 is written as 51.5 and
    // -125 as -0.125.
    SaveFixedPointKey(file, 51500, -125);
    DeleteKey(file, "Fixed");
    EXPECT_EQ(TakeConsoleOutput(),
              "Settings string '15 7 +0 011010 001001110 110 010 010000 60 6 0' saved\n"
              "Colours string 'BLACK DARKBLUE GREEN DARKBLUE' saved\n"
              "Key 'DayImage' deleted\n"
              "Night image file 'night.jpg' saved\n"
              "Macros directory 'C:\\Quorvel' saved\n"
              "Key 'StartupMacro' deleted\n"
              "Fixed point '51.5 -0.125' saved\n"
              "Key 'Fixed' deleted\n");
}

TEST_F(SettingsFileTest, AFailedSaveIsReportedOnceNamingTheFile) {
    SettingsFile file{UnwritablePath("Quorvel.ini"), "Globe", false};
    GlobeSettings.diag = 1;
    // Three saves to one file fail, and together they may show one box, as a box for each would
    // repeat the same news.
    SaveSettingsKeys(file);
    SaveSettingsKeys(file, "1 2 3 4 5 6 7 8");
    SaveFixedPointKey(file, 0, 0);
    std::vector<RecordedBox> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(file.path), std::string::npos) << boxes[0].text;
    EXPECT_EQ(TakeConsoleOutput().find("saved"), std::string::npos);  // only writes that took say so

    // Another path has not been reported yet, so its first failure gets a box of its own.
    SettingsFile other{UnwritablePath("Other.ini"), "Globe", false};
    SaveFixedPointKey(other, 0, 0);
    EXPECT_EQ(TakeBoxes().size(), 1u);
}

TEST_F(SettingsFileTest, ASaveChangesOnlyOurKeys) {
    SettingsFile file = Fresh("settings-shared.ini");
    // Head and tail hold what a careless rewrite would tidy up: odd blanks, a comment behind a
    // value, quotes, a line without "=" and a missing last line end.
    const std::string head = "; shared with other programs\r\n[Editor]\r\nFont = Courier  ; theirs\r\n\r\n";
    const std::string tail = "\r\n[Saver]\r\nSettings=0 0 +0\r\n[Zeta]\r\nx=\"1\"\r\nno line end";
    WriteFile(file.path, head + "[Globe]\r\nSettings=1 2 +0\r\nTheirKey=kept\r\nDayImage=old.jpg\r\n" + tail);
    GlobeSettings.nightImagePath.Set("night.jpg");
    SaveSettingsKeys(file, "1 2 3 4 5 6 7 8");
    std::string text = ReadFile(file.path);
    ASSERT_EQ(text.substr(0, head.size()), head);
    // Makes sure that the subtraction below cannot wrap round on a text that came out too short.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(Read(file.path, "Globe", "TheirKey"), "kept");
    // The day path is empty after the reset, so the old key is removed by this save, while
    // TheirKey in the same section stays.
    EXPECT_EQ(Read(file.path, "Globe", "DayImage"), "");
    EXPECT_EQ(Read(file.path, "Globe", "NightImage"), "night.jpg");
    EXPECT_EQ(Read(file.path, "Globe", "Position"), "1 2 3 4 5 6 7 8");
    EXPECT_EQ(savedPosition, "1 2 3 4 5 6 7 8");
    EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(SettingsFileTest, AFileTooLargeToReadIsNeitherReadNorWritten) {
    SettingsFile file = Fresh("settings-large.ini");
    // The file begins with complete settings, so a refusal below can only be due to its size, not
    // to what it says.
    std::string why = MakeLongFile(file.path, "[Globe]\r\nSettings=0 0 +0 111111\r\nColours=WHITE WHITE WHITE WHITE\r\n",
                                   kIniFileLimit + 1);
    if (!why.empty()) GTEST_SKIP() << why;
    EXPECT_EQ(LoadSettingsFile(&file), INI_TOO_LARGE);
    EXPECT_FALSE(ReadSettingsStrings(file));
    EXPECT_FALSE(LoadViewerSettings(file));
    EXPECT_NE(SettingsFileProblem(file.path).find("larger than 8 MiB"), std::string::npos);
    SaveSettingsKeys(file);
    std::vector<RecordedBox> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("larger than 8 MiB"), std::string::npos) << boxes[0].text;
    // The size is unchanged: the save gave up and did not replace the file with a short new one.
    EXPECT_EQ(std::filesystem::file_size(file.path), kIniFileLimit + 1);

    // Something that is there but cannot be read is no missing file to make afresh.
    SettingsFile folder = Fresh("settings-folder.ini");
    ASSERT_TRUE(MakeFolder(folder.path));
    SaveSettingsKeys(folder);
    boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("could not be read"), std::string::npos) << boxes[0].text;
    EXPECT_TRUE(std::filesystem::is_directory(folder.path));
}

// Full screen turns the menu bar off for its run, the screen saver's
// configuration on: neither may become the user's setting.
TEST_F(SettingsFileTest, AFlagForcedForOneRunKeepsTheUsersValue) {
    // The saved digit is the user's value, not the forced one. In "configuration" the file has 0
    // and the run forces 1, so 0 is saved. In the last row the run forces 0 but the flag is set to
    // 1 later, which counts as the user's choice.
    const struct {
        const char* name;
        const char* fileWord;  // the file's fourth settings word; null: no file
        uint8_t forced;
        int changedTo;  // -1: not changed during the run
        char saved;
    } cases[] = {
        {"full screen, no file yet", nullptr, 0, -1, '1'},
        {"full screen", "011010", 0, -1, '1'},
        {"configuration", "010010", 1, -1, '0'},
        {"forced to what the file has", "010010", 0, -1, '0'},
        {"turned back on during the run", "010010", 0, 1, '1'},
    };
    for (const auto& c : cases) {
        SettingsFile file = Fresh("settings-forced.ini");
        ResetGlobe();
        // The record of forced flags outlives a case, so without this one row would affect the
        // next.
        ForgetForcedFlags();
        if (c.fileWord) {
            Put(file.path, "Globe", "Settings", (std::string("15 7 +0 ") + c.fileWord + " 001001110").c_str());
            Put(file.path, "Globe", "Colours", "BLACK DARKBLUE GREEN DARKBLUE");
        }
        // As the window does: forced before it exists, then the file, then forced again.
        ForceForThisRun(&GlobeSettings.menuBar, c.forced);
        // Reading puts the file's value into the flag, so it has to be forced again after this;
        // the value just read is the one to be saved.
        ReadSettingsStrings(Loaded(file));
        ForceForThisRun(&GlobeSettings.menuBar, c.forced);
        EXPECT_EQ(GlobeSettings.menuBar, c.forced) << c.name;
        // A plain assignment stands for a change made during the run. It is noticed because the
        // flag no longer has its forced value.
        if (c.changedTo >= 0) GlobeSettings.menuBar = static_cast<uint8_t>(c.changedTo);
        SaveSettingsKeys(file);
        std::string settings = Read(file.path, "Globe", "Settings");
        // Guards the index below: with "15 7" in front, " +0 " starts at 4, and 4 + 6 = 10 is the
        // third digit of the fourth word.
        ASSERT_GT(settings.size(), 10u) << c.name;
        EXPECT_EQ(settings[settings.find(" +0 ") + 6], c.saved) << c.name << ": " << settings;
    }
    // Leaves no forced flag behind for the tests that run after this one.
    ForgetForcedFlags();
}

TEST_F(SettingsFileTest, MenusFollowTheSettingsWithoutMovingTheSun) {
    // Latitude, longitude and the sun offset at the end are plain numbers; the 15 before them is
    // the refresh time, which item 172 must show.
    ApplySettingsStrings("-20 100 +0 100001 000000001 111 001 000001 15 0 1234", "WHITE RED YELLOW BLACK");
    ApplySettingsToMenus(true);
    EXPECT_EQ(GlobeSettings.viewLat, -20000);
    EXPECT_EQ(GlobeSettings.viewLon, 100000);
    EXPECT_EQ(GlobeSettings.spin, 1);
    EXPECT_EQ(GlobeSettings.sunOffset, 1234);  // spin would have set it from the view
    // A copy of the marks. An item without an entry reads as false, so a row that expects false
    // also passes if the item was never touched.
    std::map<int, bool> checks = MenuChecks();
    const struct {
        int id;
        bool on;
    } expected[] = {{310, true}, {216, true}, {331, false}, {333, true},  {342, false}, {347, true},
                    {215, true}, {121, true}, {122, false}, {126, false}, {124, false}, {117, false},
                    {172, true}, {227, true}, {226, false}, {223, false}, {228, false}};
    for (const auto& e : expected) EXPECT_EQ(checks[e.id], e.on) << e.id;
}
}  // namespace
