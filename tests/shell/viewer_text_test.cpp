/*
 * Checks the text shown to the user: window message names, the hover label and its place on the
 * screen, and the calculator's distances, track totals and commands. Most tests walk a table of
 * inputs and exact expected strings, so spaces and rounding count as part of the result.
 * Coordinates go in as whole thousandths of a degree. Only the running track total carries state
 * from one call to the next.
 */
#include <gtest/gtest.h>

#include "shell/calc_text.h"
#include "shell/hover_text.h"
#include "shell/message_names.h"

namespace {
TEST(MessageName, NamesAndTheThreeFallbacks) {
    // Unlisted numbers below 0x0400 give eight hex digits and the decimal value. The higher
    // fallbacks pad to four digits but do not cut longer numbers, as 12345 shows.
    const struct {
        uint32_t message;
        const char* name;
    } cases[] = {
        {0x0000, "WM_NULL"},
        {0x0111, "WM_COMMAND"},
        {0x001A, "WM_WINSETTINGCHANGE"},
        {0x0100, "WM_KEYDOWN"},
        {0x0108, "WM_KEYLAST"},
        {0x02A3, "WM_MOUSELEAVE"},
        {0x038F, "WM_PENWINLAST"},
        {0x0400, "WM_USER"},
        {0x0004, "?? Unknown message 00000004 (4)"},
        {0x03FF, "?? Unknown message 000003ff (1023)"},
        {0x0415, "User message 0415"},
        {0x7FFF, "User message 7fff"},
        {0xC123, "App message c123"},
        {0x12345, "App message 12345"},
    };
    for (const auto& c : cases) EXPECT_STREQ(MessageName(c.message), c.name) << c.message;
}

TEST(HoverText, DegreeSignsLineUp) {
    const struct {
        int32_t lon, lat;
        const char* line1;
        const char* line2;
        // The width is 8 pixels for each degree digit of the longer number, plus 58. The shorter
        // number gets two spaces per missing digit, so 5 beside 120 gets four. Minutes are cut,
        // not rounded: 12083 leaves 0.083 * 60 = 4.98, shown as 04.
        int32_t width;
    } cases[] = {
        {5000, 45000, "  5\xB0 00' E", "45\xB0 00' N", 2 * 8 + 58},
        {-120000, -5000, "120\xB0 00' W", "    5\xB0 00' S", 3 * 8 + 58},
        {12083, 5500, "12\xB0 04' E", "  5\xB0 30' N", 2 * 8 + 58},
        {0, 0, "0\xB0 00' E", "0\xB0 00' N", 1 * 8 + 58},
    };
    for (const auto& c : cases) {
        HoverText hover = FormatHoverText(c.lon, c.lat);
        EXPECT_EQ(hover.line1, c.line1) << c.lon;
        EXPECT_EQ(hover.line2, c.line2) << c.lat;
        EXPECT_EQ(hover.width, c.width) << c.lon;
    }
}

TEST(HoverText, StaysOnScreen) {
    // A 1024 x 768 screen, the client area's origin at (100, 50), a window
    // 90 pixels wide.
    const struct {
        int32_t x, y;
        bool above;
        // The label sits 5 pixels right of and below the point: 100 + 10 + 5 = 115 and 50 + 10 + 5
        // = 65. Above, it starts 45 higher than the point, its height of 40 plus the gap: 50 + 100
        // - 45 = 105.
        int32_t expectX, expectY;
    } cases[] = {
        {10, 10, false, 115, 65},
        {10, 700, false, 115, 705},         // 745 + 40 > 768: flips above
        {10, 670, false, 115, 725},         // 725 + 40 = 765 still fits below
        {10, 100, true, 115, 105},          // above
        {10, -40, true, 115, 15},           // above would leave the top: below
        {840, 10, false, 1024 - 90 - 1, 65},  // right edge
    };
    for (const auto& c : cases) {
        HoverPlace place = PlaceHover(100, 50, c.x, c.y, c.above, 90, 1024, 768);
        EXPECT_EQ(place.x, c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(place.y, c.expectY) << c.x << "," << c.y;
    }
}

TEST(CalculatorText, DistancesAndTrackTotals) {
    EXPECT_EQ(DistanceText(5570, false), "5570 km");
    EXPECT_EQ(DistanceText(3461, true), "3461 miles");
    const struct {
        int32_t total;
        bool miles;
        const char* text;
    } cases[] = {
        {0, false, "0 km"},          {1, false, "one km"},        {1, true, "one mile "},
        {2, true, "2 miles"},        {1000000, true, "1000000 miles"}, {1000001, true, "lots of miles"},
        {10000001, false, "lots of km"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrackTotalText(c.total, c.miles), c.text) << c.total;
}

TEST(CalculatorText, TrackTotalsArePinnedInsteadOfOverflowing) {
    int32_t total = 0;
    AddToTrackTotal(&total, 999999);
    AddToTrackTotal(&total, 1);
    EXPECT_EQ(total, 1000000);
    AddToTrackTotal(&total, 1);
    // One step past 1000000 swaps the sum for the pinned value, and later additions must leave it
    // there.
    EXPECT_EQ(total, TRACK_TOTAL_PINNED);
    for (int i = 0; i < 100000; ++i) AddToTrackTotal(&total, 20000);
    EXPECT_EQ(total, TRACK_TOTAL_PINNED);
    EXPECT_EQ(TrackTotalText(total, false), "lots of km");
}

TEST(CalculatorText, TrackCommandsInDecimalDegrees) {
    // Latitude comes first here, while FormatHoverText takes longitude first.
    EXPECT_EQ(TrackMoveCommand(51500, -125), "gmove 51.5 -0.125 track");
    EXPECT_EQ(TrackLineCommand(-33900, 18000), "gline -33.9 18 track");
}
}  // namespace
