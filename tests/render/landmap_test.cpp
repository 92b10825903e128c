/*
 * Tests the unpacking of the run-length coded land map and the reading of single points from the
 * unpacked plane. Small builders put together a packed stream from a header, run lengths and an
 * end byte. Each stream goes through the decoder, and the resulting plane is compared bit by bit,
 * or its refusal is checked through an empty pointer and the exact console message. Console text
 * is shared between tests, so the fixture drains it before each one. The last tests read the
 * built-in map and then hand-made planes with a single odd bit.
 */
#include "render/landmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/settings.h"
#include "resources/landmap_data.h"

// Declared outside the unnamed namespace so that it links to the external definition; inside, it
// would name a separate function local to this file.
std::string TakeConsoleOutput();

namespace {

// Counts the padding bits too: 900 rows of 228 bytes give 205200 bytes, or 1641600 bits.
const int32_t PLANE_BITS = LANDMAP_PLANE_BYTES * 8;

// Planes go back through FreeLandMap rather than delete[]. unique_ptr skips the deleter for null,
// so a refused stream needs no special case.
struct PlaneFree {
    void operator()(unsigned char* plane) const { FreeLandMap(plane); }
};
using Plane = std::unique_ptr<unsigned char[], PlaneFree>;

void PutInt32(std::vector<unsigned char>& out, int32_t v) {
    // Low byte first, so 1800 (0x0708) becomes 08 07 00 00. The unsigned cast keeps the shifts
    // well defined for negative values.
    for (int i = 0; i < 4; ++i) out.push_back((unsigned char)(uint32_t(v) >> (8 * i)));
}

std::vector<unsigned char> Header(int32_t width = 1800, int32_t height = 900,
                                  int32_t planes = 1) {
    std::vector<unsigned char> out;
    PutInt32(out, width);
    PutInt32(out, height);
    PutInt32(out, planes);
    PutInt32(out, 0);
    return out;
}

// A header, the given run bytes, then runs of the value they leave current
// up to `bits` bits in all (250s keep the value), and the end byte.
std::vector<unsigned char> Stream(const std::vector<int>& runs, int32_t bits = PLANE_BITS,
                                  bool endByte = true) {
    std::vector<unsigned char> out = Header();
    // Runs alternate between water and land, starting with water. With no runs given, the default
    // size yields 6566 bytes of 250, one of 100 and the end byte.
    int32_t used = 0;
    for (int r : runs) {
        out.push_back((unsigned char)r);
        used += r;
    }
    for (; bits - used >= 250; used += 250) out.push_back(250);
    // A remainder of 0 is not written, since a zero-length run would still flip the value.
    if (bits > used) out.push_back((unsigned char)(bits - used));
    if (endByte) out.push_back(255);
    return out;
}

std::vector<unsigned char> WaterThen(size_t waterBytes, unsigned char last) {
    std::vector<unsigned char> bytes(waterBytes, 0x00);
    bytes.push_back(last);
    return bytes;
}

Plane Unpack(const std::vector<unsigned char>& packed) {
    return Plane(UnpackLandMapFrom(packed.data(), packed.size()));
}

class LandMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDiag = GlobeSettings.diag;
        GlobeSettings.diag = 0;
        // Discards text left by earlier tests, because the checks compare the whole output.
        TakeConsoleOutput();
    }
    void TearDown() override { GlobeSettings.diag = savedDiag; }
    uint8_t savedDiag = 0;
};

TEST_F(LandMapTest, RunsFillBitsInMemoryOrder) {
    struct Case {
        const char* what;
        std::vector<int> runs;
        std::vector<unsigned char> start;  // the plane's first bytes
        unsigned char rest;                // every byte after them
    };
    // In the second case, 3 water, 7 land and 6 water bits give 00011111 11000000, or 1F C0, and
    // the value then flips to land for the rest. In the third, 250 + 3 water bits fill 31 bytes
    // and 5 bits more, so byte 31 is 07.
    const Case cases[] = {
        {"leading 0 starts with land", {0, 3}, {0xE0}, 0x00},
        {"runs straddle byte edges", {3, 7, 6}, {0x1F, 0xC0}, 0xFF},
        {"250 keeps the value", {250, 3}, WaterThen(31, 0x07), 0xFF},
        {"whole bytes of land", {0, 16, 4}, {0xFF, 0xFF, 0x0F}, 0xFF},
        {"partial, whole, partial", {5, 20}, {0x07, 0xFF, 0xFF, 0x80}, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plane plane = Unpack(Stream(c.runs));
        ASSERT_TRUE(plane);
        EXPECT_EQ(std::vector<unsigned char>(plane.get(), plane.get() + c.start.size()), c.start);
        // Counting mismatches gives one failure per case instead of one for each of some 205000
        // bytes.
        size_t wrong = 0;
        for (size_t i = c.start.size(); i < LANDMAP_PLANE_BYTES; ++i) wrong += plane[i] != c.rest;
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(TakeConsoleOutput(), "");
    }
}

// The example row: 1800 land bits continued by 250s, then 24 water bits of
// padding.
TEST_F(LandMapTest, LongLandRowThenWaterPadding) {
    // The leading 0 flips to land; seven 250s and a 50 make 1800 bits, which end at byte 225. The
    // 24 water bits end the row at byte 228.
    Plane plane = Unpack(Stream({0, 250, 250, 250, 250, 250, 250, 250, 50, 24}));
    ASSERT_TRUE(plane);
    for (int i = 0; i < 225; ++i) ASSERT_EQ(plane[i], 0xFF) << i;
    for (int i = 225; i < 228; ++i) ASSERT_EQ(plane[i], 0x00) << i;
    EXPECT_EQ(plane[228], 0xFF);  // the value flipped back to land
}

TEST_F(LandMapTest, RejectsWrongHeaders) {
    struct Case {
        std::vector<unsigned char> packed;
        const char* message;
    };
    std::vector<unsigned char> body = Stream({});
    // Drops the 16 header bytes, leaving valid runs, so that only the header can cause the
    // refusal.
    body.erase(body.begin(), body.begin() + 16);
    auto with = [&](std::vector<unsigned char> header) {
        header.insert(header.end(), body.begin(), body.end());
        return header;
    };
    // 1804 is not a multiple of 8, while 1808 is and so reaches the size check. The 15-byte input
    // is one byte short of a header.
    const Case cases[] = {
        {with(Header(1800, 900, 2)), "GLOBE can only handle one LANDMAP plane\n"},
        // The plane count is checked before the width.
        {with(Header(1804, 900, 2)), "GLOBE can only handle one LANDMAP plane\n"},
        {with(Header(1804, 900)), "GLOBE maps must be a multiple of 8 wide\n"},
        {with(Header(1808, 900)), "GLOBE map is not expected size\n"},
        {with(Header(1800, 904)), "GLOBE map is not expected size\n"},
        {with(Header(0, 0)), "GLOBE map is not expected size\n"},
        {std::vector<unsigned char>(15, 0), "GLOBE map data is damaged\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(Unpack(c.packed));
        EXPECT_EQ(TakeConsoleOutput(), c.message);
    }
}

// The decoder trusts nothing after the header: a stream that does not fill
// the plane exactly is refused before it can write past it.
TEST_F(LandMapTest, RejectsStreamsThatDoNotFillThePlane) {
    struct Case {
        const char* what;
        std::vector<unsigned char> packed;
    };
    std::vector<unsigned char> longByWholeBytes = Stream({});
    // Inserted before the end byte, these add 500 bits to a plane that is already full.
    longByWholeBytes.insert(longByWholeBytes.end() - 1, {250, 250});
    std::vector<unsigned char> afterEnd = Stream({});
    // The end byte becomes a zero-length run, which only flips the value; the 250 after it is what
    // overruns.
    afterEnd.back() = 0;
    afterEnd.push_back(250);
    afterEnd.push_back(255);
    std::vector<unsigned char> byteAfterEnd = Stream({});
    // One bit and then seven of the other value make up exactly one extra byte.
    byteAfterEnd.insert(byteAfterEnd.end() - 1, {1, 7});
    const Case cases[] = {
        {"one bit too many", Stream({1}, PLANE_BITS + 1)},
        {"a byte too many", Stream({}, PLANE_BITS + 8)},
        {"whole-byte fill past the end", longByWholeBytes},
        {"runs on after the plane is full", afterEnd},
        {"a byte begun and completed after the end", byteAfterEnd},
        {"a bit short", Stream({}, PLANE_BITS - 1)},
        {"a byte short", Stream({}, PLANE_BITS - 8)},
        {"only the header and the end byte", Stream({}, 0)},
        {"no end byte", Stream({}, PLANE_BITS, false)},
        {"header only", Header()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Unpack(c.packed));
        EXPECT_EQ(TakeConsoleOutput(), "GLOBE map data is damaged\n");
    }
}

TEST_F(LandMapTest, DiagReportsSizeAndTime) {
    GlobeSettings.diag = 1;
    Plane plane(UnpackLandMap());
    ASSERT_TRUE(plane);
    EXPECT_TRUE(std::regex_match(TakeConsoleOutput(),
                                 std::regex("205200 bytes allocated for map\nUnpack took \\d+ms\n")));
}

TEST_F(LandMapTest, BuiltInMapHasLandSouthAndWaterNorth) {
    Plane plane(UnpackLandMap());
    ASSERT_TRUE(plane);
    EXPECT_EQ(TakeConsoleOutput(), "");
    auto bit = [&](int row, int col) {
        // Column 0 is the top bit of its byte, hence the 7 - col % 8 shift.
        return (plane[row * LANDMAP_ROW_BYTES + col / 8] >> (7 - col % 8)) & 1;
    };
    // Row 0 is the southernmost, so it must be all land and the last row all water. The 24 padding
    // bits are not counted.
    int southLand = 0, northLand = 0;
    for (int col = 0; col < LANDMAP_WIDTH; ++col) {
        southLand += bit(0, col);
        northLand += bit(LANDMAP_ROWS - 1, col);
    }
    EXPECT_EQ(southLand, LANDMAP_WIDTH);
    EXPECT_EQ(northLand, 0);

    struct Place {
        const char* name;
        int32_t lon, lat;
        int land;
    };
    // Coordinates are in thousandths of a degree, longitude first, with east and north positive.
    const Place places[] = {
        {"central Sahara", 10000, 23000, 1},
        {"central Australia", 134000, -25000, 1},
        {"Siberia", 100000, 60000, 1},
        {"Amazon basin", -60000, -5000, 1},
        {"south pole", 0, -90000, 1},
        {"mid-Pacific", -160000, 0, 0},
        {"North Atlantic", -40000, 40000, 0},
        {"Indian Ocean", 80000, -20000, 0},
        {"north pole", 180000, 90000, 0},
    };
    for (const Place& p : places) {
        EXPECT_EQ(LandBit(plane.get(), p.lon, p.lat), p.land) << p.name;
    }
}

// Each point must read exactly its own bit: set alone it reads 1, cleared
// among all others set it reads 0.
TEST_F(LandMapTest, LandBitReadsTheCellOfThePoint) {
    struct Case {
        int32_t lon, lat;
        int row, col;
    };
    // The expected cells match (lon + 180000) * 1799 / 360000 and (lat + 90000) * 899 / 180000,
    // cut to whole numbers. Longitude -179700 gives 300 * 1799 / 360000 = 1.499, so column 1;
    // latitude 45000 gives 674.25, so row 674.
    const Case cases[] = {
        {-180000, -90000, 0, 0},     // bit 0x80 of byte 0
        {180000, 90000, 899, 1799},  // the last column, not the padding
        {0, 0, 449, 899},            // truncation at the centre
        {179999, 89999, 898, 1798},  // just short of the edge truncates down
        {-179800, -89800, 0, 0},     // one cell's width in is still the first
        {-179700, 45000, 674, 1},
    };
    std::vector<unsigned char> plane(LANDMAP_PLANE_BYTES);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lon << " " << c.lat);
        // The reference stays valid through the fills below because the vector is never resized.
        // Each fill must come before the assignment, or it would wipe out the bit under test.
        unsigned char& byte = plane[c.row * LANDMAP_ROW_BYTES + c.col / 8];
        unsigned char mask = (unsigned char)(0x80 >> (c.col % 8));
        std::fill(plane.begin(), plane.end(), 0x00);
        byte = mask;
        EXPECT_EQ(LandBit(plane.data(), c.lon, c.lat), 1);
        std::fill(plane.begin(), plane.end(), 0xFF);
        byte = (unsigned char)~mask;
        EXPECT_EQ(LandBit(plane.data(), c.lon, c.lat), 0);
    }
}

}  // namespace
