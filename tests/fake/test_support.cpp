#include "tests/fake/test_support.h"

#include <cstdio>
#include <cstdlib>

#include "core/settings.h"
#include "macro/macro_state.h"
#include "tests/fake/recorder.h"

void ResetGlobe() {
    ResetSettingsRecord();
    ApplyProgramStartDefaults();
    ApplyWindowDefaults(1781000000);
    GlobeSettings.errorBox = 0;
    GlobeSettings.pixelsPerInch = 96;
    macroDepth = 0;
    SetHaltState(0);
    ResetRecorder();
}

std::string ScratchPath(const std::string& name) {
    const char* base = getenv("TMPDIR");
    if (!base || !*base) base = getenv("TEMP");
    return std::string(base && *base ? base : "/tmp") + "/quorvel-test-" + name;
}

void WriteFile(const std::string& path, const std::string& contents) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return;
    fwrite(contents.data(), 1, contents.size(), file);
    fclose(file);
}
