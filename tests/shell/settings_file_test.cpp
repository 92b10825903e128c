#include <gtest/gtest.h>

#include <cstdio>

#include "core/settings.h"
#include "platform/profile.h"
#include "shell/settings_file.h"
#include "shell/settings_strings.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
std::string Read(const std::string& path, const char* section, const char* key, size_t size = 260) {
    char buffer[300];
    size_t length = ReadProfileValue(path.c_str(), section, key, buffer, size);
    EXPECT_EQ(length, std::string(buffer).size()) << key;
    return buffer;
}

// A file in a folder that does not exist cannot be written on any system.
// Each call names a new file: a refusal is reported once per file and run.
std::string UnwritablePath(const std::string& name) {
    static int serial = 0;
    return ScratchPath("no-such-folder") + "/" + std::to_string(++serial) + name;
}

TEST(Profile, ValuesRoundTripAndKeepTheirNeighbours) {
    std::string path = ScratchPath("profile-roundtrip.ini");
    remove(path.c_str());
    EXPECT_EQ(Read(path, "Globe", "Settings"), "");  // no file yet

    ASSERT_TRUE(WriteProfileValue(path.c_str(), "Globe", "Settings", "15 7 +0"));
    ASSERT_TRUE(WriteProfileValue(path.c_str(), "Saver", "Settings", "0 0 +0"));
    ASSERT_TRUE(WriteProfileValue(path.c_str(), "Globe", "Colours", "BLACK BLUE"));
    ASSERT_TRUE(WriteProfileValue(path.c_str(), "globe", "SETTINGS", "1 2 +0"));  // names ignore case
    EXPECT_EQ(Read(path, "Globe", "Settings"), "1 2 +0");
    EXPECT_EQ(Read(path, "GLOBE", "colours"), "BLACK BLUE");
    EXPECT_EQ(Read(path, "Saver", "Settings"), "0 0 +0");
    EXPECT_EQ(Read(path, "Saver", "Colours"), "");

    EXPECT_EQ(Read(path, "Globe", "Settings", 4), "1 2");  // cut to the buffer

    ASSERT_TRUE(WriteProfileValue(path.c_str(), "Globe", "Settings", nullptr));
    EXPECT_EQ(Read(path, "Globe", "Settings"), "");
    EXPECT_EQ(Read(path, "Globe", "Colours"), "BLACK BLUE");
    EXPECT_EQ(Read(path, "Saver", "Settings"), "0 0 +0");
    EXPECT_TRUE(WriteProfileValue(path.c_str(), "Globe", "Settings", nullptr));  // already gone
}

TEST(Profile, ReadsAFileWrittenByHand) {
    std::string path = ScratchPath("profile-hand.ini");
    WriteFile(path,
              "; a comment\r\n[Other]\r\nSettings=wrong\r\n\r\n[Globe]\r\n  DayImage = C:\\Images\\day one.jpg  \r\n"
              "NightImage=\"night.jpg\"\r\n");
    EXPECT_EQ(Read(path, "Globe", "DayImage"), "C:\\Images\\day one.jpg");
    EXPECT_EQ(Read(path, "Globe", "NightImage"), "night.jpg");
    EXPECT_EQ(Read(path, "Globe", "Settings"), "");
    ASSERT_TRUE(WriteProfileValue(path.c_str(), "Globe", "Settings", "x"));
    EXPECT_EQ(Read(path, "Other", "Settings"), "wrong");
    EXPECT_EQ(Read(path, "Globe", "Settings"), "x");
}

TEST(Profile, AFailedWriteSaysSo) {
    EXPECT_FALSE(WriteProfileValue(UnwritablePath("q.ini").c_str(), "Globe", "Settings", "1"));
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        GlobeSettings.viewLon = DefaultViewLonForBias(0);
        savedPosition.clear();
        imagesDir = "C:\\Quorvel";
        macrosDir = "C:\\Quorvel";
    }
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
    std::string settings, colours;
    BuildSettingsStrings(&settings, &colours);

    ResetGlobe();
    imagesDir = macrosDir = "C:\\Quorvel";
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
    EXPECT_TRUE(MenuEnables()[333]);
    EXPECT_FALSE(MenuEnables()[343]);
    int32_t lat = 0, lon = 0;
    EXPECT_TRUE(ReadFixedPoint(file, &lat, &lon));
    EXPECT_EQ(lat, -33900);
    EXPECT_EQ(lon, 18400);
}

TEST_F(SettingsFileTest, ShortOrMissingStringsApplyNeither) {
    const char* cases[][2] = {
        {"15 7 +0 111111", ""},
        {"1", "WHITE WHITE WHITE WHITE"},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SettingsFile file = Fresh("settings-short.ini");
        if (c[0]) WriteProfileValue(file.path.c_str(), "Globe", "Settings", c[0]);
        if (c[1]) WriteProfileValue(file.path.c_str(), "Globe", "Colours", c[1]);
        std::string before, beforeColours, after, afterColours;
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
    SaveSettingsKeys(file);

    ResetGlobe();
    ReadImagePaths(file);
    ReadFolders(file);
    EXPECT_EQ(GlobeSettings.dayImagePath.Get(), "");
    EXPECT_EQ(GlobeSettings.nightImagePath.Get(), "night.jpg");
    EXPECT_EQ(GlobeSettings.startMacro.Get(), "");
}

TEST_F(SettingsFileTest, PositionIsWrittenOnlyWhenItChanged) {
    SettingsFile file = Fresh("settings-position.ini");
    savedPosition = "0 0 800 600 12 500 12 600";  // as read at start-up
    SavePositionValue(file, "0 0 800 600 12 500 12 600");
    EXPECT_EQ(Read(file.path, "Globe", "Position"), "");

    SavePositionValue(file, "10 20 810 620 12 500 12 600");
    EXPECT_EQ(Read(file.path, "Globe", "Position"), "10 20 810 620 12 500 12 600");
    WriteProfileValue(file.path.c_str(), "Globe", "Position", "changed behind our back");
    SavePositionValue(file, "10 20 810 620 12 500 12 600");
    EXPECT_EQ(Read(file.path, "Globe", "Position"), "changed behind our back");
    EXPECT_EQ(ReadPositionValue(file), "changed behind our back");

    WriteProfileValue(file.path.c_str(), "Globe", "Position", "1");
    EXPECT_EQ(ReadPositionValue(file), "");  // too short to be a layout
}

TEST_F(SettingsFileTest, ScreenSaverWritesNothingAndConfigurationItsOwnSection) {
    SettingsFile globe = Fresh("settings-modes.ini");
    GlobeSettings.dayImagePath.Set("day.jpg");
    SaveSettingsKeys(globe);
    SaveFixedPointKey(globe, 1000, 2000);
    std::string before = ReadFile(globe.path);

    SettingsFile saver{globe.path, "Saver", true};
    GlobeSettings.viewLat = 0;
    SaveSettingsKeys(saver);
    SavePositionValue(saver, "1 2 3 4 5 6 7 8");
    SaveFixedPointKey(saver, 0, 0);
    DeleteKey(saver, "Fixed");
    DeleteKey(saver, "Settings");
    EXPECT_EQ(ReadFile(globe.path), before);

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
    imagesDir = "";
    SaveSettingsKeys(file);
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
    SaveSettingsKeys(file);
    SavePositionValue(file, "1 2 3 4 5 6 7 8");
    SaveFixedPointKey(file, 0, 0);
    std::vector<RecordedBox> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(file.path), std::string::npos) << boxes[0].text;
    EXPECT_EQ(TakeConsoleOutput().find("saved"), std::string::npos);  // only writes that took say so

    SettingsFile other{UnwritablePath("Other.ini"), "Globe", false};
    SaveFixedPointKey(other, 0, 0);
    EXPECT_EQ(TakeBoxes().size(), 1u);
}

TEST_F(SettingsFileTest, MenusFollowTheSettingsWithoutMovingTheSun) {
    ApplySettingsStrings("-20 100 +0 100001 000000001 111 001 000001 15 0 1234", "WHITE RED YELLOW BLACK");
    ApplySettingsToMenus(true);
    EXPECT_EQ(GlobeSettings.viewLat, -20000);
    EXPECT_EQ(GlobeSettings.viewLon, 100000);
    EXPECT_EQ(GlobeSettings.spin, 1);
    EXPECT_EQ(GlobeSettings.sunOffset, 1234);  // spin would have set it from the view
    std::map<int, bool> checks = MenuChecks();
    const struct {
        int id;
        bool on;
    } expected[] = {{310, true}, {216, true}, {331, false}, {333, true}, {342, false}, {347, true}, {215, true},
                    {121, true}, {122, false}, {126, false}, {124, false}, {117, false}, {172, true},  {227, true},
                    {226, false}, {223, false}, {228, false}};
    for (const auto& e : expected) EXPECT_EQ(checks[e.id], e.on) << e.id;
}
}  // namespace
