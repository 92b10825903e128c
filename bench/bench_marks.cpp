#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/settings.h"
#include "shell/menu_state.h"

// Building long overlay lists command by command, as a macro that plots a
// data set does: the cost of one MARK or GLINE must not grow with the
// list, so 100,000 marks take a small fraction of a second.

namespace {
void Prepare() {
    static bool ready = false;
    if (ready) return;
    ResetSettingsRecord();
    ApplyProgramStartDefaults();
    ApplyWindowDefaults(1782043200);
    ResetMenuGroups();
    ready = true;
}

std::vector<std::string> Commands(const char* format, int count) {
    std::vector<std::string> commands;
    char text[64];
    for (int i = 0; i < count; ++i) {
        snprintf(text, sizeof text, format, i % 170 - 85, i % 359 - 179);
        commands.push_back(text);
    }
    return commands;
}

void RunList(benchmark::State& bench, const char* format, const char* clear) {
    Prepare();
    const std::vector<std::string> commands = Commands(format, static_cast<int>(bench.range(0)));
    for (auto _ : bench) {
        for (const std::string& command : commands) ExecuteCommand(command.c_str());
        bench.PauseTiming();
        ExecuteCommand(clear);
        bench.ResumeTiming();
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

void BM_AddMarks(benchmark::State& bench) { RunList(bench, "mark %d %d label M", "markdelete all all"); }
void BM_AddLines(benchmark::State& bench) { RunList(bench, "gline %d %d", "gerase"); }
}  // namespace

BENCHMARK(BM_AddMarks)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddLines)->Arg(100000)->Unit(benchmark::kMillisecond);
