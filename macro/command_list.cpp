#include "macro/command_list.h"

#include <cstdint>
#include <vector>

#include "core/interpreter.h"
#include "core/settings.h"
#include "core/whole_file.h"
#include "macro/macro_state.h"
#include "platform/console.h"

namespace {
// Far beyond any list written by hand; a larger file (a sparse one can claim
// any size) is refused before memory is asked for.
const uint64_t kLargestCommandList = 16u << 20;
}  // namespace

int RunCommandList(const std::string& name, const char* /*arguments: lists take none*/) {
    if (macroDepth >= MACRO_DEPTH_LIMIT) return -2;
    std::vector<uint8_t> bytes;
    WholeFileResult read = ReadWholeFile(name.c_str(), kLargestCommandList, true, 1, &bytes);
    if (read == WHOLE_FILE_BAD_SIZE) {
        ShowResult("Macro '%s' is too large to run (more than 16 MiB)", name.c_str());
        return -2;
    }
    if (read != WHOLE_FILE_OK) return -2;
    char* const text = reinterpret_cast<char*>(bytes.data());
    if (GlobeSettings.diag) ConsolePrintf("Command-list macro '%s'...\n", name.c_str());

    BeginMacro();
    int lowest = 0, highest = 0;
    char* line = text;
    char* end = text + bytes.size() - 1;  // the terminator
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
