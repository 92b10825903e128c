#include <gtest/gtest.h>

#include <string>

#include "core/interpreter.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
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

TEST_F(RenderPass, ARequestThatChangesNothingStillEndsTheDrawing) {
    Pass();
    ExecuteCommand("mark 10 10");  // marks keep textDue from staying set
    Pass();
    TakePosts();
    Pass();  // nothing changed
    EXPECT_EQ(CountPosts(UM_DRAWDONE), 1);
}
}  // namespace
