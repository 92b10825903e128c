// The commands that need no record of their own: REDRAW, MESSAGE, TEST,
// WAIT, CLOSE/EXIT and MACRO.
#include <cstring>

#include "core/clock.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "core/values.h"
#include "macro/command_list.h"
#include "macro/macro_state.h"
#include "macro/rexx_host.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/sync.h"
#include "platform/window.h"

// An unknown word returns 2 before anything is posted. The flag for ALL is set ahead of the
// message, so it is in place when the window handles it.
int RedrawCommand(Command& command) {
    std::string word = NextWord(command.cursor);
    if (KeywordEquals(word, "ALL")) {
        GlobeSettings.redrawAll = 1;
    } else if (!word.empty()) {
        return 2;
    }
    PostToMainWindow(UM_REDRAW, 0, 0);
    return 0;
}

int MessageCommand(Command& command) {
    ShowMessageBox("Quorvel message", command.cursor.rest, BOX_PLAIN);
    return 0;
}

int TestCommand(Command& /*command*/) {
    GlobeSettings.test = GlobeSettings.test ? 0 : 1;
    PostToMainWindow(UM_TESTMARK, 0, 0);
    return 0;
}

int CloseCommand(Command& /*command*/) {
    PostToMainWindow(MSG_CLOSE, 0, 0);
    return 0;
}

// Collects times and REDRAW in any order, then polls until the first of them is met. A bad time
// returns 2 before any waiting starts, and a halt ends the wait with 0, like a normal finish.
int WaitCommand(Command& command) {
    const int32_t none = INVALID_VALUE;
    int32_t relative = none, absolute = none;
    bool waitRedraw = false;
    while (true) {
        std::string value = NextValue(command.cursor);
        if (value.empty()) break;
        if (KeywordEquals(value, "REDRAW")) {
            waitRedraw = true;
            continue;
        }
        if (value[0] == '-') {
            ReportError(command, "Negative time");
            return 2;
        }
        bool isRelative = value[0] == '+';
        // ParseTime reads hours first, so "+0:00:10" is ten seconds while "+10" is ten hours.
        int32_t seconds = ParseTime(isRelative ? value.c_str() + 1 : value.c_str());
        if (seconds == INVALID_VALUE) {
            ReportError(command, "Invalid time");
            return 2;
        }
        int32_t& kept = isRelative ? relative : absolute;
        if (kept == none || seconds < kept) kept = seconds;
    }
    if (absolute != none) {
        int32_t untilThen = absolute - LocalSecondsOfDay();
        // A time already past today means tomorrow: at 23:00 (82800), 1:00 (3600) gives -79200 +
        // 86400 = 7200 seconds.
        if (untilThen < 0) untilThen += 86400;
        if (GlobeSettings.diag) ConsolePrintf("Absolute time now +%li seconds\n", static_cast<long>(untilThen));
        if (relative == none || untilThen < relative) relative = untilThen;
    }
    if (!waitRedraw && relative == none) return 0;

    // The picture that answers this request, not an older one whose notice
    // was still on its way.
    int64_t request = waitRedraw ? RequestRedraw() : 0;
    // Deadlines are tested between sleeps, so the wait may end up to one interval late.
    int64_t deadline = relative != none ? NowUnixSeconds() + relative : 0;
    int interval = waitRedraw ? 30 : 1000;
    while (true) {
        if (haltRequested) {
            if (GlobeSettings.diag) ConsolePrintf("WAIT cancelled by Halt\n");
            return 0;
        }
        if (waitRedraw && redrawShown.load() >= request) return 0;
        if (relative != none && NowUnixSeconds() >= deadline) return 0;
        // Backs off by about a thirtieth each round, up to two seconds. With integer division 30
        // is the smallest start that still grows (30 * 31 / 30 = 31); 29 would stay at 29 for
        // good.
        interval = interval * 31 / 30;
        if (interval > 2000) interval = 2000;
        SleepMs(interval);
    }
}

// Chooses the interpreter by the file's content, not its extension; the rest of the command line
// is passed on as the macro's arguments.
int MacroCommand(Command& command) {
    std::string name = NextValue(command.cursor, nullptr, PATH_LIMIT);
    if (name.empty()) {
        ReportError(command, "No macro name given");
        return -1;
    }
    AddDefaultExtension(name, "qvm");
    // A quoted name can still begin with spaces, since NextValue skips only those before the
    // quote.
    name.erase(0, name.find_first_not_of(' '));

    RegularFile file;
    if (!OpenRegularFile(name.c_str(), &file)) {
        ReportError(command, "Macro file could not be found");
        return -1;
    }
    char head[50];
    size_t got = ReadRegularFile(&file, head, sizeof head);
    CloseRegularFile(&file);

    size_t first = 0;
    while (first < got && head[first] == ' ') ++first;
    // A first non-space character of ';' within the bytes read marks a command list. Everything
    // else goes to Rexx, an empty file included.
    if (first < got && head[first] == ';') return RunCommandList(name, command.cursor.rest);
    return RunRexxMacro(name, command.cursor.rest);
}
