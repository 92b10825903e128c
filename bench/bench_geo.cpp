#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/settings.h"
#include "geo/projection.h"
#include "geo/trig.h"

namespace {

const int32_t kRadius = 511;  // the largest globe, D = 1023

// A small deterministic generator, so runs compare like with like.
uint32_t NextRandom(uint32_t* state) {
    *state = *state * 1664525u + 1013904223u;
    return *state;
}

void SetLargestGlobe() {
    GlobeSettings.diameter = 2 * kRadius + 1;
    GlobeSettings.clientWidth = 2 * kRadius + 1;
    GlobeSettings.clientHeight = 2 * kRadius + 1;
    GlobeSettings.viewLon = 10000;
    GlobeSettings.viewLat = 40000;
    ViewGeometry.radius32 = 32 * kRadius;
    ViewGeometry.centreLon = 10000;
    ViewGeometry.centreLat = 40000;
}

// The arguments the shading loop gives along its rows: Q - 1024x^2 - 1024y^2
// for the pixels inside the disc, each close to the one before.
void BM_LsqrtPixelRows(benchmark::State& state) {
    const int32_t q = 1024 * kRadius * (kRadius + 1);
    std::vector<int32_t> args;
    for (int32_t y = -kRadius; y <= kRadius; y += 8) {
        for (int32_t x = -kRadius; x <= kRadius; ++x) {
            const int32_t n = q - 1024 * x * x - 1024 * y * y;
            if (n >= 0) args.push_back(n);
        }
    }
    for (auto _ : state) {
        for (int32_t n : args) benchmark::DoNotOptimize(LSQRT(n));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}
BENCHMARK(BM_LsqrtPixelRows);

void BM_LsqrtRandom(benchmark::State& state) {
    std::vector<int32_t> args(4096);
    uint32_t seed = 12345;
    for (int32_t& n : args) n = static_cast<int32_t>(NextRandom(&seed) >> 3);  // up to 2^29
    for (auto _ : state) {
        for (int32_t n : args) benchmark::DoNotOptimize(LSQRT(n));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(args.size()));
}
BENCHMARK(BM_LsqrtRandom);

void BM_Lacos(benchmark::State& state) {
    for (auto _ : state) {
        for (int32_t v = -1000; v <= 1000; ++v) benchmark::DoNotOptimize(LACOS(v));
    }
    state.SetItemsProcessed(state.iterations() * 2001);
}
BENCHMARK(BM_Lacos);

// A graticule at one degree, as the grid draws it.
void BM_Ll2pelGraticule(benchmark::State& state) {
    SetLargestGlobe();
    int64_t calls = 0;
    for (auto _ : state) {
        for (int32_t lat = -90000; lat <= 90000; lat += 1000) {
            for (int32_t lon = -180000; lon < 180000; lon += 1000) {
                int32_t x, y, z;
                benchmark::DoNotOptimize(LL2PEL(lon, lat, false, &x, &y, &z));
                benchmark::DoNotOptimize(x + y + z);
                ++calls;
            }
        }
    }
    state.SetItemsProcessed(calls);
}
BENCHMARK(BM_Ll2pelGraticule);

// Every fourth pixel of the globe's square, as a mouse sweep would ask.
void BM_Pel2llSweep(benchmark::State& state) {
    SetLargestGlobe();
    const int32_t d = 2 * kRadius + 1;
    int64_t calls = 0;
    for (auto _ : state) {
        for (int32_t py = 0; py < d; py += 4) {
            for (int32_t px = 0; px < d; px += 4) {
                int32_t lon, lat;
                benchmark::DoNotOptimize(PEL2LL(px, py, &lon, &lat));
                benchmark::DoNotOptimize(lon + lat);
                ++calls;
            }
        }
    }
    state.SetItemsProcessed(calls);
}
BENCHMARK(BM_Pel2llSweep);

}  // namespace

BENCHMARK_MAIN();
