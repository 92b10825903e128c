// quorvel-cli: the interpreter and the renderer without a window.  Its main
// thread plays the viewer's UI thread: it hands each command line to the
// CommandThread and handles the messages the workers post.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/options.h"
#include "cli/picture.h"
#include "cli/startup.h"
#include "core/clock.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "macro/command_thread.h"
#include "platform/console.h"
#include "platform/headless/message_queue.h"
#include "render/render_state.h"
#include "shell/command_handoff.h"
#include "shell/refresh.h"

namespace {
const char kUsage[] =
    "usage: quorvel-cli [--size WxH] [--time YYYY-MM-DDTHH:MM:SSZ] [--echo-rc] [-o FILE] [COMMAND ...]\n"
    "Runs each COMMAND (one command line each) in order; with none, reads command\n"
    "lines from standard input.  CLOSE or EXIT ends the program.\n";

std::atomic<int> interrupts{0};

void OnInterrupt(int) {
    interrupts.fetch_add(1);
    signal(SIGINT, OnInterrupt);
}

struct Loop {
    int alerts = 0;
    bool closeRequested = false;
    bool commandDone = false;
    int rc = 0;
};

// Handles one posted message as the main window's procedure would.
void Dispatch(const PostedMessage& m, Loop& loop) {
    switch (m.message) {
    case UM_COMMDONE:
        HandleCommandDone(static_cast<int>(m.wParam));
        loop.rc = static_cast<int>(m.wParam);
        loop.commandDone = true;
        // The command dialog asks for a drawing after every command.
        RequestRedraw();
        break;
    case UM_REDRAW:
        RequestRedraw();
        break;
    case UM_DRAWDONE:
        RefreshAfterDrawing();
        break;
    case UM_MACROSTART:
        HandleMacroStart();
        break;
    case UM_MACROEND:
        HandleMacroEnd();
        break;
    case UM_NOREXX:
        ConsolePrintf("[Rexx for Windows not found] %s\n", kNoRexxText);
        break;
    case UM_ALERT:
        ++loop.alerts;
        ConsolePrintf("[Error drawing globe...] Sorry, unable to draw the globe as requested:\n%s\n\nTry a different image?\n",
                      PendingAlertText());
        alertPending = 0;
        break;
    case UM_NOBITMAP:
        ConsolePrintf("[Quorvel] Sorry, could not create world bitmap\n");
        loop.closeRequested = true;
        break;
    case MSG_CLOSE:
        loop.closeRequested = true;
        break;
    default:
        break;
    }
}

// Waits for one posted message (or a timer tick or Ctrl+C) and handles it.
// Returns false when the program should end at once.
bool PumpOnce(Loop& loop) {
    // The window timer ticks every period; the wait is short either way so
    // that Ctrl+C is seen at once.
    static int64_t nextTick = 0;
    int period = HeadlessTimerPeriod();
    int64_t now = MonotonicMs();
    if (period <= 0) {
        nextTick = 0;
    } else if (nextTick == 0) {
        nextTick = now + period;
    }
    int wait = 100;
    if (period > 0 && nextTick - now < wait) wait = nextTick > now ? static_cast<int>(nextTick - now) : 0;
    PostedMessage m;
    if (TakePostedMessage(&m, wait)) {
        Dispatch(m, loop);
    } else if (period > 0 && MonotonicMs() >= nextTick) {
        nextTick = MonotonicMs() + period;
        RefreshTimerTick();
    }
    if (interrupts.load() > 0) {
        interrupts.store(0);
        if (!commandRunning) return false;  // nothing to halt: Ctrl+C ends the program
        HandleHalt();
    }
    return true;
}

// Hands one line to the CommandThread and runs the loop until it is done.
bool RunLine(const std::string& line, Loop& loop) {
    SetCommandBuffer(line.c_str());
    loop.commandDone = false;
    if (!HandleRunCommand()) {
        loop.rc = 0;
        loop.commandDone = true;
    }
    while (!loop.commandDone) {
        if (!PumpOnce(loop)) return false;
    }
    return true;
}

// As WAIT REDRAW does: ask for a drawing and wait until it has finished.
// A globe too small to draw never finishes, so the wait has a limit.
bool WaitForFinishedDrawing(Loop& loop) {
    RequestRedraw();
    int64_t deadline = MonotonicMs() + 120000;
    while (GlobeSettings.drawPending) {
        // A globe too small to have a radius is never drawn; its alert says so.
        if (MonotonicMs() > deadline || (loop.alerts > 0 && GlobeSettings.diameter == 0)) return false;
        if (!PumpOnce(loop)) return false;
    }
    SetRefreshTimer(0);  // no refresh may start while the picture is copied
    return true;
}

bool ReadLine(std::string& line) {
    line.clear();
    int c;
    while ((c = fgetc(stdin)) != EOF && c != '\n') {
        if (line.size() < COMMAND_BUFFER_LIMIT) line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return c != EOF || !line.empty();
}
}  // namespace

int main(int argc, char** argv) {
    CliOptions options;
    std::string error;
    if (!ParseCliOptions(argc, argv, &options, &error)) {
        fprintf(stderr, "quorvel-cli: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (!options.outputFile.empty() && !CanWritePictures()) {
        fprintf(stderr, "quorvel-cli: -o is not available: this build has no renderer\n%s", kUsage);
        return 2;
    }
    if (options.timeGiven) SetClockTo(options.startUnixMs);

    if (!StartHeadless(options.width, options.height)) {
        fprintf(stderr, "quorvel-cli: the worker threads could not be started\n");
        return 1;
    }
    signal(SIGINT, OnInterrupt);

    Loop loop;
    auto runOne = [&](const std::string& line) {
        bool go = RunLine(line, loop);
        if (go && options.echoRc) ConsolePrintf("rc %d\n", loop.rc);
        return go && !loop.closeRequested;
    };
    bool going = true;
    if (!options.commands.empty()) {
        for (const std::string& command : options.commands) {
            std::string line = command.substr(0, COMMAND_BUFFER_LIMIT);
            if (!(going = runOne(line))) break;
        }
    } else {
        std::string line;
        while (going && ReadLine(line)) going = runOne(line);
    }
    if (!options.outputFile.empty() && !loop.closeRequested && interrupts.load() == 0) {
        if (!WaitForFinishedDrawing(loop)) {
            fprintf(stderr, "quorvel-cli: the drawing did not finish; no picture written\n");
            return 1;
        }
        return WriteClientPicture(options.outputFile) ? 0 : 1;
    }
    return 0;
}
