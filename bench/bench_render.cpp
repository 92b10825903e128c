#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/clock.h"
#include "core/settings.h"
#include "geo/projection.h"
#include "platform/builtin_images.h"
#include "platform/image_decode.h"
#include "platform/surface.h"
#include "render/image_cache.h"
#include "render/image_scale.h"
#include "render/images.h"
#include "render/landmap.h"
#include "render/render_state.h"
#include "render/surface_pass.h"
#include "tests/render/surface_reference.h"

// The surface pass on the largest globe (1023 pixels), with the sun, 3-D
// shading and the built-in day and night images: the redraw that runs at
// every refresh while sunlight is on (or, with the argument classic 1, the
// classic map by day and night).  Each benchmark takes the view
// latitude as its argument: 40 degrees (tilted) and 0 (untilted, where the
// latitude and the axis distance hold for a whole row).  The plain
// algorithm that the tests compare against is measured beside it.

namespace {

const int32_t kRadius = 511;
const int32_t kSize = 2 * kRadius + 1;
const int64_t kEquinoxMorning = 1710932400000LL;  // 2024-03-20 11:00 UTC

// The built-in image, decoded and scaled as the program shows it; a
// gradient if the program carries none, so the timing still means
// something.
void LoadImage(int id, ImageSurface* surface) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    DecodedImage image;
    std::string reason;
    if (BuiltinImageBytes(id, &data, &size) && size > 0 && DecodeImage(data, size, &image, &reason)) {
        ScaleIntoImageBitmap(image, surface->bits);
        return;
    }
    fprintf(stderr, "built-in image %d not available (%s): using a gradient\n", id, reason.c_str());
    for (int32_t row = 0; row < IMAGE_HEIGHT; ++row) {
        for (int32_t column = 0; column < IMAGE_WIDTH; ++column) {
            uint8_t* texel = surface->bits + row * IMAGE_STRIDE + 3 * column;
            texel[0] = static_cast<uint8_t>(column / 8);
            texel[1] = static_cast<uint8_t>(row / 4);
            texel[2] = static_cast<uint8_t>(id * 60);
        }
    }
}

// Bitmaps and settings, made once for all benchmarks of the run.
bool PrepareScene() {
    static bool ready = false;
    if (ready) return true;
    int step = 0;
    if (CreateGlobeSurface(kSize, &Bitmaps.globe) || CreateSpriteSurface(kSize, &Bitmaps.sprite, &step) ||
        CreateImageSurface(&Bitmaps.day) || CreateImageSurface(&Bitmaps.night)) {
        return false;
    }
    memset(Bitmaps.sprite.bits, 0x77, static_cast<size_t>(Bitmaps.sprite.stride) * kSize);
    LoadImage(BUILTIN_IMAGE_DAY, &Bitmaps.day);
    LoadImage(BUILTIN_IMAGE_NIGHT, &Bitmaps.night);
    Bitmaps.landPlane = UnpackLandMap();
    Bitmaps.radius = kRadius;
    GlobeSettings.diameter = kSize;
    GlobeSettings.clientWidth = kSize;
    GlobeSettings.clientHeight = kSize;
    GlobeSettings.showDraw = 0;
    GlobeSettings.diag = 0;
    ViewGeometry.radius32 = 32 * kRadius;
    PinClock(kEquinoxMorning);
    ready = true;
    return true;
}

PassInputs Scene(int32_t viewLat) {
    PassInputs in{};
    in.viewLat = viewLat;
    in.viewLon = 10000;
    in.sunlight = 1;
    in.shading = 1;
    in.twilight = 6000;
    in.dayImageDefault = 1;
    in.nightImageDefault = 1;
    in.landColor = 10;
    in.waterColor = 9;
    ViewGeometry.centreLon = in.viewLon;
    ViewGeometry.centreLat = in.viewLat;
    return in;
}

template <bool (*Pass)(const PassInputs&, int32_t*)>
void BM_Surface(benchmark::State& state) {
    if (!PrepareScene()) {
        state.SkipWithError("cannot create the bitmaps");
        return;
    }
    // The second argument: threads sharing the rows, 0 one per core.
    SetSurfaceSharing(state.range(1), 0);
    // The third: the classic map by day and night instead of the images.
    PassInputs in = Scene(static_cast<int32_t>(state.range(0)));
    if (state.range(2)) {
        in.dayImageDefault = in.nightImageDefault = 0;
        in.dayImageClassic = in.nightImageClassic = 1;
    }
    for (auto _ : state) {
        int32_t resumeRows = 0;
        benchmark::DoNotOptimize(Pass(in, &resumeRows));
        benchmark::ClobberMemory();
    }
    // Time per pixel of the D x D picture, margins included.
    state.counters["per_pixel"] = benchmark::Counter(static_cast<double>(kSize) * kSize,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
    SetSurfaceSharing(0, 0);
}

void BM_SurfacePass(benchmark::State& state) { BM_Surface<SurfacePass>(state); }
void BM_SurfaceReferencePass(benchmark::State& state) { BM_Surface<ReferenceSurfacePass>(state); }

BENCHMARK(BM_SurfacePass)
    ->ArgNames({"viewLat", "threads", "classic"})
    ->ArgsProduct({{40000, 0}, {1, 0}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceReferencePass)
    ->ArgNames({"viewLat", "threads", "classic"})
    ->ArgsProduct({{40000, 0}, {1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Decoding the built-in images into their bitmaps, as the program does at
// start-up: the day image alone, and both side by side (one per core).
void BM_DecodeBuiltinDay(benchmark::State& state) {
    if (!PrepareScene()) {
        state.SkipWithError("cannot create the bitmaps");
        return;
    }
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::string reason;
    if (!BuiltinImageBytes(BUILTIN_IMAGE_DAY, &data, &size)) {
        state.SkipWithError("no built-in image");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(DecodeImageDirect(data, size, Bitmaps.day.bits, &reason));
}
BENCHMARK(BM_DecodeBuiltinDay)->Unit(benchmark::kMillisecond);

// cached:1 reads both back from the cache that the first start fills, as
// every later start does.
void BM_DecodeBuiltinBoth(benchmark::State& state) {
    if (!PrepareScene()) {
        state.SkipWithError("cannot create the bitmaps");
        return;
    }
    std::error_code error;
    const std::string folder = (std::filesystem::temp_directory_path(error) / "quorvel-bench-cache").string();
    std::filesystem::create_directories(folder, error);
    UseImageCacheFolder(state.range(0) ? folder.c_str() : "");
    DecodeBuiltinImagesEarly();
    for (auto _ : state) DecodeBuiltinImagesEarly();
    UseImageCacheFolder(nullptr);
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_DecodeBuiltinBoth)->ArgName("cached")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
