// Fuzz target: command lines run by the interpreter, then the drawing pass
// they ask for, on a small window.  One line of input is one command line,
// cut at the interpreter's 200 characters as quorvel-cli cuts it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/builtin_zones.h"
#include "core/interpreter.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "core/words.h"
#include "macro/command_thread.h"
#include "render/bitmaps.h"
#include "render/landmap.h"
#include "render/render_thread.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
// Commands that wait, read or write outside files, or start programs: they
// make runs slow, blocking or dependent on the machine, and the hostile-file
// cases have tests of their own.
bool LeftOut(const std::string& line) {
    WordCursor cursor = {line.c_str()};
    std::string command = UpperCase(NextWord(cursor));
    if (command == "WAIT" || command == "MACRO" || command == "EXTRACT") return true;
    std::string upper = UpperCase(line);
    return upper.find("FILE") != std::string::npos || upper.find("DIR") != std::string::npos ||
           upper.find("STARTMACRO") != std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static unsigned char* plane = UnpackLandMap();
    ResetGlobe();
    // Cheap since they are read only when a line names one.
    DefineBuiltinZones();
    Bitmaps.landPlane = plane;
    BitmapCleanup(false);
    // Small, and not square: both the margins and the globe get drawn.
    GlobeSettings.clientWidth = 121;
    GlobeSettings.clientHeight = 101;
    GlobeSettings.menuBar = GlobeSettings.titleBar = 0;

    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && text[end] != '\n') ++end;
        std::string line(text + start, end - start);
        // The interpreter takes terminated text: a zero byte ends the line.
        line = line.c_str();
        if (line.size() > COMMAND_BUFFER_LIMIT) line.resize(COMMAND_BUFFER_LIMIT);
        if (!LeftOut(line)) ExecuteCommand(line.c_str());
        start = end + 1;
    }

    PassState state;
    InitialPassState(state);
    RequestRedraw();
    RunRenderPass(state);
    TakeConsoleOutput();
    TakePosts();
    return 0;
}
