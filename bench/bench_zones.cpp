#include <benchmark/benchmark.h>

#include <string>

#include "core/interpreter.h"
#include "core/settings.h"
#include "shell/menu_state.h"

// Defining many clock zones, as a macro that sets up a zone per city does:
// each ZONEQ checks that its name is new, which must not cost a scan of
// every zone before it.  Zones are never removed, so each round adds fresh
// names to a list that keeps growing.

namespace {
void BM_DefineZones(benchmark::State& bench) {
    static bool ready = false;
    if (!ready) {
        ResetSettingsRecord();
        ApplyProgramStartDefaults();
        ResetMenuGroups();
        ready = true;
    }
    static int round = 0;
    for (auto _ : bench) {
        ++round;
        for (int i = 0; i < bench.range(0); ++i) {
            std::string command = "zoneq R" + std::to_string(round) + "_" + std::to_string(i) + " GMT Standard Time";
            ExecuteCommand(command.c_str());
        }
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}
}  // namespace

BENCHMARK(BM_DefineZones)->Arg(5000)->Arg(40000)->Iterations(1)->Unit(benchmark::kMillisecond);
