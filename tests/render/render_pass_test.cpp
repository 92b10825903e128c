#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "platform/surface.h"
#include "platform/sync.h"
#include "render/bitmaps.h"
#include "render/images.h"
#include "render/landmap.h"
#include "render/render_thread.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
struct SizeCase {
    int32_t width, height;
    bool bars;
    int32_t back, margin;
    int32_t size;
};

TEST(RenderSizing, TheGlobeIsTheSmallerSideMadeOdd) {
    const SizeCase cases[] = {
        {800, 600, true, 0, 0, 597},   {2000, 1500, true, 0, 0, 1023}, {501, 600, false, 0, 10000, 401},
        {600, 800, true, 0, 0, 599},   {600, 600, false, 0, 0, 599},    {600, 600, false, 1, 0, 597},
        {1, 1, false, 0, 0, 1},        {2, 2, true, 0, 0, 0},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(GlobeSizeFor(c.width, c.height, c.bars, c.back, c.margin), c.size) << c.width << "x" << c.height;
    }
}

class RenderPass : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        static unsigned char* plane = UnpackLandMap();
        Bitmaps.landPlane = plane;
        BitmapCleanup(false);
        ForgetLoadedImages();
        GlobeSettings.clientWidth = 101;
        GlobeSettings.clientHeight = 101;
        GlobeSettings.menuBar = GlobeSettings.titleBar = 0;
        GlobeSettings.sunlight = 0;
        InitialPassState(state);
    }

    // One pass, as the RenderThread runs it after a redraw request.
    void Pass() {
        RequestRedraw();
        RunRenderPass(state);
    }

    int CountPosts(uint32_t message) {
        int n = 0;
        for (const RecordedPost& post : TakePosts()) n += post.message == message;
        return n;
    }

    PassState state;
};

TEST_F(RenderPass, FirstPassDrawsEverythingAndReportsIt) {
    Pass();
    EXPECT_EQ(GlobeSettings.diameter, 101);
    EXPECT_EQ(CountPosts(UM_DRAWDONE), 1);
    EXPECT_FALSE(state.work.surfaceDue);
    EXPECT_FALSE(state.work.partLon);
    EXPECT_FALSE(state.work.partLat);
    EXPECT_NE(Bitmaps.day.bits, nullptr);
}

TEST_F(RenderPass, ATinyWindowAlertsOnce) {
    GlobeSettings.clientWidth = 1;
    GlobeSettings.clientHeight = 1;
    Pass();
    Pass();
    EXPECT_EQ(GlobeSettings.diameter, 0);
    EXPECT_EQ(CountPosts(UM_ALERT), 1);  // the second is dropped while the first is shown
    EXPECT_STREQ(PendingAlertText(), "Globe radius would be zero pixels");
    alertPending = 0;
}

TEST_F(RenderPass, AMissingImageFileFallsBackToClassic) {
    GlobeSettings.dayImageDefault = 0;
    GlobeSettings.dayImageFile = 1;
    GlobeSettings.dayImagePath.Set(ScratchPath("no-such-image.jpg"));
    Pass();
    EXPECT_EQ(GlobeSettings.dayImageClassic, 1);
    EXPECT_EQ(GlobeSettings.dayImageFile, 0);
    EXPECT_EQ(std::string(PendingAlertText()), "Could not open file '" + ScratchPath("no-such-image.jpg") + "'");
    alertPending = 0;
}

TEST_F(RenderPass, ARewrittenImageFileIsLoadedAgain) {
    // A small BMP: 2 x 1 pixels, 24 bits.
    auto bmp = [](uint8_t red) {
        std::string b = "BM";
        auto le32 = [&b](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i))); };
        auto le16 = [&b](uint16_t v) { b.push_back(static_cast<char>(v)); b.push_back(static_cast<char>(v >> 8)); };
        le32(62); le32(0); le32(54);
        le32(40); le32(2); le32(1); le16(1); le16(24); le32(0); le32(8); le32(0); le32(0); le32(0); le32(0);
        b += std::string{0, 0, static_cast<char>(red), 0, 0, static_cast<char>(red), 0, 0};
        return b;
    };
    std::string path = ScratchPath("reload.bmp");
    WriteFile(path, bmp(200));
    GlobeSettings.dayImageDefault = 0;
    GlobeSettings.dayImageFile = 1;
    GlobeSettings.dayImagePath.Set(path);
    GlobeSettings.diag = 1;
    Pass();
    EXPECT_NE(TakeConsoleOutput().find("Good day image 2"), std::string::npos);
    EXPECT_EQ(Bitmaps.day.bits[2], 200);
    Pass();
    EXPECT_EQ(TakeConsoleOutput().find("Good day image"), std::string::npos);  // unchanged: not loaded again
    SleepMs(20);
    WriteFile(path, bmp(100));
    Pass();
    EXPECT_NE(TakeConsoleOutput().find("Good day image 2"), std::string::npos);
    EXPECT_EQ(Bitmaps.day.bits[2], 100);
}

// Both images wanted in one pass: the built-in night image may be decoded
// beside the day image, yet every message comes in the order of day, then
// night, and a failure of one leaves the other loaded.
TEST_F(RenderPass, DayAndNightImagesLoadTogetherAndReportInOrder) {
    const std::string missing = ScratchPath("no-such-map.jpg");
    struct Case {
        const char* name;
        bool dayFile, nightFile;
        const char* first;   // diag line or alert, in this order
        const char* second;
    } cases[] = {
        {"both built in", false, false, "Good day image 1", "Good night image 1"},
        {"day file missing", true, false, "=Alert> Could not open file", "Good night image 1"},
        {"night file missing", false, true, "Good day image 1", "=Alert> Could not open file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        GlobeSettings.dayImageDefault = !c.dayFile;
        GlobeSettings.dayImageFile = c.dayFile;
        GlobeSettings.dayImagePath.Set(missing);
        GlobeSettings.nightImageDefault = !c.nightFile;
        GlobeSettings.nightImageFile = c.nightFile;
        GlobeSettings.nightImagePath.Set(missing);
        GlobeSettings.diag = 1;
        TakeConsoleOutput();
        Pass();
        alertPending = 0;
        const std::string out = TakeConsoleOutput();
        const size_t first = out.find(c.first), second = out.find(c.second);
        ASSERT_NE(first, std::string::npos) << out;
        ASSERT_NE(second, std::string::npos) << out;
        EXPECT_LT(first, second) << out;
        EXPECT_EQ(GlobeSettings.dayImageClassic, c.dayFile ? 1 : 0);
        EXPECT_EQ(GlobeSettings.nightImageClassic, c.nightFile ? 1 : 0);
        // Loaded images are kept: the next pass loads nothing.
        Pass();
        EXPECT_EQ(TakeConsoleOutput().find("Good "), std::string::npos);
    }
}

// Decoded while the program starts, the built-in images are what the first
// pass would have loaded, and it loads nothing more.
TEST_F(RenderPass, BuiltinImagesDecodedAtStartServeTheFirstPass) {
    GlobeSettings.diag = 1;
    DecodeBuiltinImagesEarly();
    ASSERT_NE(Bitmaps.day.bits, nullptr);
    ASSERT_NE(Bitmaps.night.bits, nullptr);
    const std::string early = TakeConsoleOutput();
    EXPECT_NE(early.find("Good day image 1"), std::string::npos) << early;
    EXPECT_NE(early.find("Good night image 1"), std::string::npos) << early;
    const std::vector<uint8_t> day(Bitmaps.day.bits, Bitmaps.day.bits + IMAGE_STRIDE * IMAGE_HEIGHT);
    const std::vector<uint8_t> night(Bitmaps.night.bits, Bitmaps.night.bits + IMAGE_STRIDE * IMAGE_HEIGHT);

    Pass();
    EXPECT_EQ(TakeConsoleOutput().find("Good "), std::string::npos);
    EXPECT_EQ(CountPosts(UM_DRAWDONE), 1);
    ForgetLoadedImages();
    Pass();
    EXPECT_NE(TakeConsoleOutput().find("Good day image 1"), std::string::npos);
    EXPECT_TRUE(day == std::vector<uint8_t>(Bitmaps.day.bits, Bitmaps.day.bits + IMAGE_STRIDE * IMAGE_HEIGHT));
    EXPECT_TRUE(night == std::vector<uint8_t>(Bitmaps.night.bits, Bitmaps.night.bits + IMAGE_STRIDE * IMAGE_HEIGHT));
}

// Decoded in advance, an image gives way once the settings choose another
// source; asked for again, its pass decodes it, to the same pixels.  While
// the settings are still being made (no source chosen), both are decoded.
TEST_F(RenderPass, ImagesDecodedInAdvanceGiveWayToTheClassicMap) {
    struct Case {
        bool chosen, dayClassic, nightClassic;
        bool dayDecoded, nightDecoded;
    } cases[] = {
        {true, true, false, false, true},
        {true, false, true, true, false},
        {true, true, true, false, false},
        {false, true, true, true, true},
    };
    DecodeBuiltinImagesEarly();
    const std::vector<uint8_t> day(Bitmaps.day.bits, Bitmaps.day.bits + IMAGE_STRIDE * IMAGE_HEIGHT);
    const std::vector<uint8_t> night(Bitmaps.night.bits, Bitmaps.night.bits + IMAGE_STRIDE * IMAGE_HEIGHT);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << c.dayClassic << c.nightClassic);
        ForgetLoadedImages();
        memset(Bitmaps.day.bits, 0, IMAGE_STRIDE * IMAGE_HEIGHT);
        memset(Bitmaps.night.bits, 0, IMAGE_STRIDE * IMAGE_HEIGHT);
        GlobeSettings.dayImageDefault = c.chosen && !c.dayClassic;
        GlobeSettings.dayImageClassic = c.chosen && c.dayClassic;
        GlobeSettings.nightImageDefault = c.chosen && !c.nightClassic;
        GlobeSettings.nightImageClassic = c.chosen && c.nightClassic;
        GlobeSettings.diag = 1;
        TakeConsoleOutput();
        DecodeBuiltinImagesEarly();
        const std::string early = TakeConsoleOutput();
        EXPECT_EQ(early.find("Good day image 1") != std::string::npos, c.dayDecoded) << early;
        EXPECT_EQ(early.find("Good night image 1") != std::string::npos, c.nightDecoded) << early;

        GlobeSettings.dayImageDefault = GlobeSettings.nightImageDefault = 1;
        GlobeSettings.dayImageClassic = GlobeSettings.nightImageClassic = 0;
        Pass();
        const std::string pass = TakeConsoleOutput();
        EXPECT_EQ(pass.find("Good day image 1") != std::string::npos, !c.dayDecoded) << pass;
        EXPECT_EQ(pass.find("Good night image 1") != std::string::npos, !c.nightDecoded) << pass;
        EXPECT_TRUE(day == std::vector<uint8_t>(Bitmaps.day.bits, Bitmaps.day.bits + IMAGE_STRIDE * IMAGE_HEIGHT));
        EXPECT_TRUE(night ==
                    std::vector<uint8_t>(Bitmaps.night.bits, Bitmaps.night.bits + IMAGE_STRIDE * IMAGE_HEIGHT));
    }
}

// A new globe bitmap shows the background until the surface is drawn:
// black (fresh memory), greys and other colours alike, padding untouched.
TEST_F(RenderPass, ANewGlobeBitmapIsFilledWithTheBackground) {
    const int32_t size = 7;  // a row of 21 bytes and 3 of padding
    for (int32_t back : {0, 15, 8, 12, 16}) {
        SCOPED_TRACE(back);
        BitmapCleanup(false);
        ASSERT_TRUE(CreateGlobeBitmaps(size, back));
        for (int32_t row = 0; row < size; ++row) {
            const uint8_t* bytes = Bitmaps.globe.bits + static_cast<size_t>(row) * Bitmaps.globe.stride;
            for (int32_t column = 0; column < size; ++column) {
                ASSERT_EQ(Palette[back].blue, bytes[3 * column]) << row << " " << column;
                ASSERT_EQ(Palette[back].green, bytes[3 * column + 1]) << row << " " << column;
                ASSERT_EQ(Palette[back].red, bytes[3 * column + 2]) << row << " " << column;
            }
            for (int32_t i = 3 * size; i < Bitmaps.globe.stride; ++i) ASSERT_EQ(0, bytes[i]) << row;
        }
    }
    BitmapCleanup(false);
}

// Empty overlay lists leave nothing due after a pass: a later request that
// changes nothing else may resume an interrupted surface instead of
// starting it again from the top.
TEST_F(RenderPass, EmptyListsLeaveNothingDue) {
    Pass();
    EXPECT_FALSE(state.work.textDue);
    EXPECT_FALSE(state.work.graphicsDue);
    ExecuteCommand("mark 10 10");
    ExecuteCommand("gline 20 20");
    Pass();
    EXPECT_FALSE(state.work.textDue);
    EXPECT_FALSE(state.work.graphicsDue);
}

TEST_F(RenderPass, ARequestThatChangesNothingStillEndsTheDrawing) {
    Pass();
    ExecuteCommand("mark 10 10");  // marks keep textDue from staying set
    Pass();
    TakePosts();
    Pass();  // nothing changed
    EXPECT_EQ(CountPosts(UM_DRAWDONE), 1);
}
}  // namespace

namespace {
// Requests made while a pass is under way (from the pass's first
// invalidation, which a new background colour causes), with joining on.
int64_t midPassRequest = 0;
const char* midPassCommand = nullptr;

int CountMessages(const std::vector<RecordedPost>& posts, uint32_t message) {
    int n = 0;
    for (const RecordedPost& post : posts) n += post.message == message;
    return n;
}

void RequestMidPass() {
    if (midPassCommand) ExecuteCommand(midPassCommand);
    midPassRequest = RequestRedraw();
}

class JoinedRequests : public RenderPass {
protected:
    void SetUp() override {
        RenderPass::SetUp();
        JoinUnchangedRequests(true);
        midPassRequest = 0;
        midPassCommand = nullptr;
        // A background colour of its own: changing it keeps the globe's size.
        ExecuteCommand("set backcolor gray");
        Pass();
        TakePosts();
    }
    void TearDown() override { JoinUnchangedRequests(false); }

    // A pass that the background colour starts and `command` meets half way.
    std::vector<RecordedPost> PassMetBy(const char* command) {
        ExecuteCommand(++passes % 2 ? "set backcolor blue" : "set backcolor red");
        midPassCommand = command;
        OnNextInvalidate(RequestMidPass);
        Pass();
        return TakePosts();
    }
    int passes = 0;
};

TEST_F(JoinedRequests, ARequestThatChangesNothingIsAnsweredByThePassUnderWay) {
    const int64_t passes = RenderPassesBegun();
    std::vector<RecordedPost> posts = PassMetBy(nullptr);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].message, UM_DRAWDONE);
    EXPECT_EQ(posts[0].lParam, midPassRequest);
    EXPECT_EQ(RenderPassesBegun(), passes + 1);
    // Nothing is left for another pass.
    EXPECT_FALSE(WaitForEvent(RedrawEvent, 0));
    EXPECT_FALSE(GlobeSettings.interruptDrawing);
}

TEST_F(JoinedRequests, ARequestAfterAChangeGivesThePassUp) {
    const char* changes[] = {"set viewlat 20", "set gridlat 10", "mark 10 10", "set sunlight on", "set gridpolar off",
                             "set dayimage classic", "redraw all"};
    for (const char* change : changes) {
        std::vector<RecordedPost> posts = PassMetBy(change);
        EXPECT_EQ(CountMessages(posts, UM_DRAWDONE), 0) << change;
        // The next pass draws the change and answers the request.
        RunRenderPass(state);
        posts = TakePosts();
        ASSERT_EQ(CountMessages(posts, UM_DRAWDONE), 1) << change;
        EXPECT_GE(posts.back().lParam, midPassRequest) << change;
    }
}

TEST_F(JoinedRequests, NoPassUnderWayMeansANewPass) {
    const int64_t request = RequestRedraw();
    EXPECT_TRUE(GlobeSettings.interruptDrawing);
    RunRenderPass(state);
    std::vector<RecordedPost> posts = TakePosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].lParam, request);
}
}  // namespace
