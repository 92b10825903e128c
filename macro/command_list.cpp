#include "macro/command_list.h"

#include <cstdio>
#include <vector>

#include "core/interpreter.h"
#include "core/settings.h"
#include "macro/macro_state.h"
#include "platform/console.h"

namespace {
bool ReadWholeFile(const std::string& name, std::vector<char>& block) {
    FILE* file = fopen(name.c_str(), "rb");
    if (!file) return false;
    bool ok = fseek(file, 0, SEEK_END) == 0;
    long size = ok ? ftell(file) : -1;
    ok = ok && size >= 0 && fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        block.assign(static_cast<size_t>(size) + 1, '\0');
        ok = fread(block.data(), 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    }
    fclose(file);
    return ok;
}
}  // namespace

int RunCommandList(const std::string& name, const char* /*arguments: lists take none*/) {
    if (macroDepth >= MACRO_DEPTH_LIMIT) return -2;
    std::vector<char> block;
    if (!ReadWholeFile(name, block)) return -2;
    if (GlobeSettings.diag) ConsolePrintf("Command-list macro '%s'...\n", name.c_str());

    BeginMacro();
    int lowest = 0, highest = 0;
    char* line = block.data();
    char* end = block.data() + block.size() - 1;  // the terminator
    while (line < end) {
        // A line ends at CR or LF; CR LF or LF CR together make one end.
        char* stop = line;
        while (stop < end && *stop != '\r' && *stop != '\n') ++stop;
        char* next = stop;
        if (next < end) {
            char first = *next++;
            if (next < end && (*next == '\r' || *next == '\n') && *next != first) ++next;
        }
        *stop = '\0';

        while (*line == ' ') ++line;
        if (*line != '\0' && *line != ';') {
            int rc = ExecuteCommand(line);
            if (rc < lowest) {
                lowest = rc;
            } else if (rc > highest) {
                highest = rc;
            }
        }
        if (haltRequested) {
            if (macroDepth == 1) ShowResult("Macro '%s' halted\n", name.c_str());
            break;
        }
        line = next;
    }
    EndMacro();
    if (lowest < 0) return -1;
    return highest > 0 ? 1 : 0;
}
