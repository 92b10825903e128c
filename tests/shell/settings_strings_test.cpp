/*
 * Checks that globe settings, window layouts and fixed positions survive the trip to text and
 * back, and which pieces of text the readers refuse. The settings tests share the global
 * GlobeSettings record: the fixture puts it in a known state, a test edits it or applies a pair of
 * strings, and the outcome is read by building the strings again. Literal strings pin the format,
 * so a matching mistake in builder and reader would still show. The layout and position tests use
 * local values and need no fixture.
 */
#include <gtest/gtest.h>

#include "core/settings.h"
#include "shell/settings_strings.h"
#include "tests/fake/test_support.h"

namespace {
// Latitude, longitude and twilight are kept in thousandths but written as decimals, so a stored
// -7250 reads -7.25. Refresh and sun offset are written as stored.
const char kDefaultSettings[] = "15 7 +0 011010 001001110 110 010 010000 60 6 0";
const char kDefaultColours[] = "BLACK DARKBLUE GREEN DARKBLUE";

class SettingsStrings : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        // Fixing the bias at 0 gives the longitude of 7 in kDefaultSettings, whatever ResetGlobe
        // chose.
        GlobeSettings.viewLon = DefaultViewLonForBias(0);
    }
    std::string Settings() {
        std::string settings, colours;
        BuildSettingsStrings(&settings, &colours);
        return settings;
    }
    std::string Colours() {
        std::string settings, colours;
        BuildSettingsStrings(&settings, &colours);
        return colours;
    }
};

TEST_F(SettingsStrings, DefaultsBuildTheDocumentedStrings) {
    EXPECT_EQ(Settings(), kDefaultSettings);
    EXPECT_EQ(Colours(), kDefaultColours);
}

TEST_F(SettingsStrings, OtherSettingsComeBackThroughTheStrings) {
    GlobeSettingsRecord& s = GlobeSettings;
    s.viewLat = -7250;
    s.viewLon = -179999;
    s.focusRight = 1;
    s.hoverAbove = 1;
    // gridLat90 is the ninth character of its word and gridPolar the seventh, so 001001110 becomes
    // 001001011.
    s.gridLat90 = 1;
    s.gridPolar = 0;
    s.spin = 1;
    s.dayImageFile = 1;
    s.dayImageDefault = 0;
    s.nightImageBlack = 1;
    s.nightImageDefault = 0;
    s.refresh = 86400;
    s.twilight = -18000;
    s.sunOffset = -43200;
    // The record holds colour numbers, the string holds names in the order back, grid, land,
    // water.
    s.backColor = 15;
    s.gridColor = 12;
    s.landColor = 7;
    s.waterColor = 0;
    std::string settings = Settings(), colours = Colours();
    EXPECT_EQ(settings, "-7.25 -179.999 +0 111011 001001011 111 001 000001 86400 -18 -43200");
    EXPECT_EQ(colours, "WHITE RED PALEGRAY BLACK");

    // Without this reset the record would still hold the values set above, and the checks would
    // pass even if applying the strings did nothing.
    ResetGlobe();
    ApplySettingsStrings(settings.c_str(), colours.c_str());
    EXPECT_EQ(Settings(), settings);
    EXPECT_EQ(Colours(), colours);
}

// Each case starts from the defaults, applies one pair of strings and checks
// the fields that the rule under test decides.
TEST_F(SettingsStrings, ReadRules) {
    struct Case {
        const char* name;
        const char* settings;
        const char* colours;
        std::string expectSettings;
        std::string expectColours;
    };
    const std::string d = kDefaultSettings;
    // A refused or missing word leaves its own field alone and does not stop later ones: with
    // twilight "x" the 6 stays, yet the sun offset after it becomes 1. An empty string on either
    // side blocks both.
    const Case cases[] = {
        {"defaults reproduce themselves", kDefaultSettings, kDefaultColours, d, kDefaultColours},
        {"a one-character flag word sets only focusRight", "15 7 +0 1", kDefaultColours,
         "15 7 +0 111010 001001110 110 010 010000 60 6 0", kDefaultColours},
        {"eight grid flags clear the ninth", "15 7 +0 011010 10010011", kDefaultColours,
         "15 7 +0 011010 100100110 110 010 010000 60 6 0", kDefaultColours},
        {"seven grid flags are not enough", "15 7 +0 011010 1111111", kDefaultColours, d, kDefaultColours},
        {"two light flags leave spin", "15 7 +0 011010 001001110 01", kDefaultColours,
         "15 7 +0 011010 001001110 010 010 010000 60 6 0", kDefaultColours},
        {"short image words are ignored", "15 7 +0 011010 001001110 110 10 10000", kDefaultColours, d,
         kDefaultColours},
        {"refresh 90000 is ignored", "15 7 +0 011010 001001110 110 010 010000 90000", kDefaultColours, d,
         kDefaultColours},
        {"refresh 86400 is taken", "15 7 +0 011010 001001110 110 010 010000 86400", kDefaultColours,
         "15 7 +0 011010 001001110 110 010 010000 86400 6 0", kDefaultColours},
        {"out-of-range view and junk twilight keep theirs", "90.001 -180.001 +0 011010 001001110 110 010 010000 60 x 1",
         kDefaultColours, "15 7 +0 011010 001001110 110 010 010000 60 6 1", kDefaultColours},
        {"limits are inclusive", "-90 180 +0 011010 001001110 110 010 010000 0 -18 43200", kDefaultColours,
         "-90 180 +0 011010 001001110 110 010 010000 0 -18 43200", kDefaultColours},
        {"a grid colour of pale gray is refused", kDefaultSettings, "BLACK PALEGRAY GREEN BLUE", d,
         "BLACK DARKBLUE GREEN BLUE"},
        {"unknown colour names keep theirs", kDefaultSettings, "WHITE MAUVE", d, "WHITE DARKBLUE GREEN DARKBLUE"},
        {"an empty colours string applies nothing", "1 2 +0 111111", "", d, kDefaultColours},
        {"an empty settings string applies nothing", "", "WHITE WHITE WHITE WHITE", d, kDefaultColours},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp once per test, not per loop pass, so it is called again to keep
        // one case's settings out of the next.
        SetUp();
        ApplySettingsStrings(c.settings, c.colours);
        EXPECT_EQ(Settings(), c.expectSettings) << c.name;
        EXPECT_EQ(Colours(), c.expectColours) << c.name;
    }
}

TEST(Position, EachNumberIsTakenOnItsOwn) {
    struct Case {
        const char* value;
        WindowLayout expect;
    };
    const WindowLayout start{1, 2, 3, 4, 5, 6, 7, 8};
    // A refused number keeps the starting value at its place. In the third row 32000, -32000, x
    // and 1.5 leave 3, 4, 5 and 6, +9 is taken as 9, and the missing eighth number leaves 8.
    const Case cases[] = {
        {"0 0 800 600 40000 10 5 5", {0, 0, 800, 600, 5, 10, 5, 5}},
        {"10 20 610 520 0 0 0 0", {10, 20, 610, 520, 0, 0, 0, 0}},
        {"-31999 31999 32000 -32000 x 1.5 +9", {-31999, 31999, 3, 4, 5, 6, 9, 8}},
        {"", start},
    };
    for (const Case& c : cases) {
        WindowLayout layout = start;
        ParsePosition(c.value, &layout);
        EXPECT_EQ(FormatPosition(layout), FormatPosition(c.expect)) << c.value;
    }
    EXPECT_EQ(FormatPosition(WindowLayout{-8, -8, 1032, 776, 12, 500, 12, 600}), "-8 -8 1032 776 12 500 12 600");
}

TEST(Fixed, BothHalvesMustBeOnTheGlobe) {
    struct Case {
        const char* value;
        bool valid;
        int32_t lat, lon;
    };
    const Case cases[] = {
        {"51.5 -0.125", true, 51500, -125},   {"-90 180", true, -90000, 180000},
        {"90.001 0", false, 0, 0},            {"0 -180.001", false, 0, 0},
        {"45", false, 0, 0},                  {"N45 10", false, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t lat = 0, lon = 0;
        EXPECT_EQ(ParseFixed(c.value, &lat, &lon), c.valid) << c.value;
        // The outputs are compared only after success; what a failed parse leaves in them is not
        // part of this check.
        if (c.valid) {
            EXPECT_EQ(lat, c.lat) << c.value;
            EXPECT_EQ(lon, c.lon) << c.value;
            EXPECT_EQ(FormatFixed(lat, lon), c.value);
        }
    }
}
}  // namespace
