#include <benchmark/benchmark.h>

#include <string>

#include "core/clock.h"
#include "core/interpreter.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "render/landmap.h"
#include "render/render_thread.h"
#include "shell/menu_state.h"
#include "shell/startup_lines.h"

// Whole render passes as the RenderThread runs them on a 1023-pixel globe
// with the default settings: the pass after one new mark (the sprite is
// kept and only the mark is added; the sun still redraws the surface), and
// the same with sunlight off, where the surface is redrawn only because an
// overlay changed.

namespace {
PassState& ReadyState() {
    static PassState state;
    static bool ready = false;
    if (!ready) {
        ResetSettingsRecord();
        ApplyProgramStartDefaults();
        ApplyWindowDefaults(1782043200);
        ResetMenuGroups();
        GlobeSettings.pixelsPerInch = 96;
        GlobeSettings.menuBar = GlobeSettings.titleBar = 0;
        GlobeSettings.clientWidth = 1023;
        GlobeSettings.clientHeight = 1023;
        GlobeSettings.showDraw = 0;
        Bitmaps.landPlane = UnpackLandMap();
        PinClock(1782043200000LL);
        RunStartupLines();
        InitialPassState(state);
        RequestRedraw();
        RunRenderPass(state);  // the first, full pass
        ready = true;
    }
    return state;
}

void BM_PassAddingOneMark(benchmark::State& bench) {
    PassState& state = ReadyState();
    GlobeSettings.sunlight = static_cast<uint8_t>(bench.range(0));
    RequestRedraw();
    RunRenderPass(state);
    int n = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        std::string mark = "mark " + std::to_string(n % 60) + " " + std::to_string(n % 170) + " label M";
        ExecuteCommand(mark.c_str());
        ++n;
        bench.ResumeTiming();
        RequestRedraw();
        RunRenderPass(state);
    }
    ExecuteCommand("markdelete all all");
}
BENCHMARK(BM_PassAddingOneMark)->ArgName("sunlight")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
}  // namespace
