// The RenderThread's helpers at work: surface rows drawn on several threads
// while another thread raises redraw requests at random moments, and the
// day and night images decoded side by side.  Run under ThreadSanitizer and
// AddressSanitizer (make test does), this shows that the rows, the progress
// bookkeeping and the decodes share nothing unguarded; natively it shows
// that interrupted and resumed passes still make exactly the one picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "core/settings.h"
#include "geo/projection.h"
#include "geo/trig.h"
#include "platform/builtin_images.h"
#include "platform/image_decode.h"
#include "platform/surface.h"
#include "render/bitmaps.h"
#include "render/images.h"
#include "render/render_state.h"
#include "render/surface_pass.h"
#include "tests/fake/test_support.h"

namespace {

const int32_t kRadius = 150;

class SharingStress : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        Release();
        const int32_t size = 2 * kRadius + 1;
        int step = 0;
        ASSERT_EQ(0, CreateGlobeSurface(size, &Bitmaps.globe));
        ASSERT_EQ(0, CreateSpriteSurface(size, &Bitmaps.sprite, &step));
        ASSERT_EQ(0, CreateImageSurface(&Bitmaps.day));
        ASSERT_EQ(0, CreateImageSurface(&Bitmaps.night));
        memset(Bitmaps.sprite.bits, 0x77, static_cast<size_t>(Bitmaps.sprite.stride) * size);
        // A few overlay pixels, so that some right-half pixels work their
        // longitude out themselves.
        for (size_t i = 0; i < static_cast<size_t>(Bitmaps.sprite.stride) * size; i += 37) Bitmaps.sprite.bits[i] = 0x17;
        for (size_t i = 0; i < static_cast<size_t>(IMAGE_STRIDE) * IMAGE_HEIGHT; ++i) {
            Bitmaps.day.bits[i] = static_cast<uint8_t>(i * 7 >> 3);
            Bitmaps.night.bits[i] = static_cast<uint8_t>(i >> 5);
        }
        Bitmaps.radius = kRadius;
        GlobeSettings.diameter = size;
        GlobeSettings.clientWidth = size;
        GlobeSettings.clientHeight = size;
        GlobeSettings.showDraw = 1;  // strips: the progress bookkeeping runs too
        GlobeSettings.diag = 0;
        ViewGeometry.radius32 = 32 * kRadius;
        PinClock(1718971200000LL);
    }

    void TearDown() override {
        SetSurfaceSharing(0, 0);
        GlobeSettings.interruptDrawing = 0;
        GlobeSettings.showDraw = 0;
        ViewGeometry.radius32 = 0;
        PinClock(0);
        Release();
    }

    static void Release() {
        BitmapCleanup(true);
        Bitmaps = RenderBitmaps{};
    }

    static PassInputs Tilted() {
        PassInputs in{};
        in.viewLat = 35000;
        in.viewLon = -20000;
        in.sunlight = 1;
        in.shading = 1;
        in.twilight = 6000;
        in.dayImageDefault = 1;
        in.nightImageDefault = 1;
        in.backIndex = 3;
        ViewGeometry.centreLon = in.viewLon;
        ViewGeometry.centreLat = in.viewLat;
        return in;
    }

    static std::vector<uint8_t> Picture() {
        const size_t bytes = static_cast<size_t>(Bitmaps.globe.stride) * Bitmaps.globe.size;
        return std::vector<uint8_t>(Bitmaps.globe.bits, Bitmaps.globe.bits + bytes);
    }

    // Whatever the threads drew, the rows a paint would fill instead of
    // copying still hold only the first colour.
    static bool UntouchedRowsHold(uint8_t value) {
        const uint8_t* bits = Bitmaps.globe.bits;
        const uint8_t* end = bits + static_cast<size_t>(GlobeUntouched.count.load()) * Bitmaps.globe.stride;
        return std::all_of(bits, end, [value](uint8_t b) { return b == value; });
    }
};

TEST_F(SharingStress, InterruptedAndResumedPassesMakeTheOnePicture) {
    const PassInputs in = Tilted();
    SetSurfaceSharing(1, 0);
    memset(Bitmaps.globe.bits, 0xEE, static_cast<size_t>(Bitmaps.globe.stride) * Bitmaps.globe.size);
    LsqrtStartValue = 300;
    int32_t rows = 0;
    ASSERT_TRUE(SurfacePass(in, &rows));
    const std::vector<uint8_t> want = Picture();
    const int32_t wantStart = LsqrtStartValue;

    SetSurfaceSharing(4, 3);  // as many threads as there are cores, small chunks
    int interrupted = 0;
    for (int run = 0; run < 30; ++run) {
        memset(Bitmaps.globe.bits, 0xEE, static_cast<size_t>(Bitmaps.globe.stride) * Bitmaps.globe.size);
        GlobeUntouched.count.store(Bitmaps.globe.size);
        LsqrtStartValue = 300;
        rows = 0;
        for (int attempt = 0;; ++attempt) {
            ASSERT_LT(attempt, 1000) << "the pass never finished";
            GlobeSettings.interruptDrawing = 0;
            std::atomic<bool> done{false};
            // Later attempts wait longer, so that a slow (sanitized) pass
            // still gets past a strip and on to the end.
            const int delayUs = (run * 37) % 400 + attempt * 1000;
            std::thread requester([&done, delayUs] {
                std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
                if (!done) GlobeSettings.interruptDrawing = 1;
            });
            // Resumed passes start from the rows the last strip counted.
            const bool finished = SurfacePass(in, &rows);
            done = true;
            requester.join();
            if (finished) break;
            ++interrupted;
            ASSERT_TRUE(UntouchedRowsHold(0xEE)) << "run " << run << ", attempt " << attempt;
        }
        ASSERT_EQ(0, rows);
        ASSERT_EQ(0, GlobeUntouched.count.load());
        ASSERT_TRUE(want == Picture()) << "run " << run;
        ASSERT_EQ(wantStart, LsqrtStartValue.Get()) << "run " << run;
    }
    RecordProperty("interrupted", interrupted);
}

TEST_F(SharingStress, BuiltinImagesDecodeSideBySide) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::string reason;
    if (!BuiltinImageBytes(BUILTIN_IMAGE_DAY, &data, &size)) GTEST_SKIP() << "no built-in images";
    std::vector<uint8_t> day(static_cast<size_t>(IMAGE_STRIDE) * IMAGE_HEIGHT);
    std::vector<uint8_t> night(day.size());
    ASSERT_EQ(IMAGE_DIRECT_DONE, DecodeImageDirect(data, size, day.data(), &reason)) << reason;
    ASSERT_TRUE(BuiltinImageBytes(BUILTIN_IMAGE_NIGHT, &data, &size));
    ASSERT_EQ(IMAGE_DIRECT_DONE, DecodeImageDirect(data, size, night.data(), &reason)) << reason;
    for (int run = 0; run < 5; ++run) {
        memset(Bitmaps.day.bits, 0, day.size());
        memset(Bitmaps.night.bits, 0, night.size());
        DecodeBuiltinImagesEarly();
        ASSERT_EQ(0, memcmp(day.data(), Bitmaps.day.bits, day.size())) << "run " << run;
        ASSERT_EQ(0, memcmp(night.data(), Bitmaps.night.bits, night.size())) << "run " << run;
    }
    ForgetLoadedImages();
}

}  // namespace
