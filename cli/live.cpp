#include "cli/live.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "cli/command_loop.h"
#include "cli/input_line.h"
#include "cli/picture.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "geo/projection.h"
#include "macro/command_thread.h"
#include "platform/console.h"
#include "platform/desktop.h"
#include "platform/headless/message_queue.h"
#include "platform/interrupts.h"
#include "platform/sync.h"
#include "platform/terminal_text.h"
#include "platform/window.h"
#include "render/render_thread.h"
#include "shell/hover_text.h"
#include "shell/menu_state.h"
#include "shell/window_rules.h"

namespace {
// Carries nothing: it only wakes the main loop.
const uint32_t kWakeMessage = 0x7FF0;
const int kExitFailed = 1, kExitNotWritten = 3;
// Without a timer due the loop sleeps until something wakes it; the bound
// only keeps a lost wake-up from costing more than this.
const int kIdleWaitMs = 600000;

std::atomic<bool> endRequested{false};

void Wake() { PostToMainWindow(kWakeMessage, 0, 0); }

void OnEndSignal(int) {
    endRequested = true;
    interrupts.fetch_add(1);  // halts a command that is running
    Wake();
}

// Lines read from standard input, waiting for the main thread.
Lock* inputLock = NewLock();
std::deque<std::string> inputLines;

void ReadInput(void*) {
    // No terminal encoding takes more than 4 bytes a character.
    const size_t kRawLimit = 4 * COMMAND_BUFFER_LIMIT;
    std::string raw;
    bool complete;
    do {
        complete = ReadInputLine(&raw, kRawLimit);
        if (!complete && raw.empty()) break;
        {
            LockGuard guard(inputLock);
            inputLines.push_back(raw);
        }
        Wake();
    } while (complete);
}

bool TakeInputLine(std::string* line) {
    LockGuard guard(inputLock);
    if (inputLines.empty()) return false;
    *line = inputLines.front();
    inputLines.pop_front();
    return true;
}

struct LiveState {
    const CliOptions* options = nullptr;
    bool desktop = false;
    // Only passes begun after the command arguments ran are shown.
    int64_t showAfter = INT64_MAX;
    int64_t shownPass = 0;
    bool lastWriteFailed = false;
    std::vector<uint8_t> picture;
    int64_t shape = -1;  // the window's shape: diameter and client size
    std::string title;
};
LiveState live;

void ShowOnDesktop() {
    int32_t width = 0, height = 0;
    CopyClientPicture(&width, &height, &live.picture);
    if (live.options->root) {
        std::string reason;
        if (!ShowOnRoot(width, height, live.picture, &reason)) {
            fprintf(stderr, "quorvel-cli: cannot set the root window's background: %s\n", reason.c_str());
        }
        return;
    }
    ShowInWindow(width, height, live.picture);
    // The disc moves with the client area's centre as well as its size.
    int32_t diameter = GlobeSettings.circular ? GlobeSettings.diameter.Get() : 0;
    int64_t shape = diameter == 0 ? 0 : (static_cast<int64_t>(diameter) << 40) | (int64_t{width} << 20) | height;
    if (shape != live.shape) {
        ShapeGlobeWindow(diameter);
        live.shape = shape;
    }
}

void ShowPicture() {
    if (!live.options->outputFile.empty()) live.lastWriteFailed = !WriteClientPicture(live.options->outputFile);
    if (live.desktop) ShowOnDesktop();
}

// A finished drawing (or the background of a globe too small to draw) is
// shown once, while the RenderThread is held so that it is whole.
void ShowFinishedPicture(Loop& loop) {
    if (!loop.alertOrDrawDone) return;
    loop.alertOrDrawDone = false;
    HoldRenderThread();
    int64_t begun = RenderPassesBegun();
    bool globe = loop.lastDrawnPass > live.showAfter && begun == loop.lastDrawnPass;
    bool background = !globe && begun > live.showAfter && GlobeSettings.diameter == 0;
    if ((globe || background) && begun != live.shownPass) {
        live.shownPass = begun;
        ShowPicture();
    }
    ReleaseRenderThread();
}

void SetTitle(const std::string& title) {
    if (title == live.title) return;
    live.title = title;
    SetGlobeWindowTitle(title);
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The hover window's text, on one line: latitude, then longitude.
bool PositionText(int32_t x, int32_t y, std::string* text) {
    int32_t lon = 0, lat = 0;
    if (PEL2LL(x, y, &lon, &lat) != 0) return false;
    HoverText hover = FormatHoverText(lon, lat);
    *text = Trimmed(hover.line2) + "  " + Trimmed(hover.line1);
    return true;
}

void HandleDesktop(Loop& loop) {
    DesktopEvents events;
    TakeDesktopEvents(&events);
    if (events.closed) {
        loop.closeRequested = true;
        endRequested = true;
        interrupts.fetch_add(1);  // a macro that is running must not keep it open
        return;
    }
    if (events.resized) {
        int32_t oldWidth, oldHeight;
        {
            LockGuard guard(SettingsLock);
            oldWidth = GlobeSettings.clientWidth;
            oldHeight = GlobeSettings.clientHeight;
            GlobeSettings.clientWidth = events.width;
            GlobeSettings.clientHeight = events.height;
        }
        if (ResizeNeedsRedraw(oldWidth, oldHeight, events.width, events.height)) {
            RequestRedraw();
        } else if (live.shownPass > 0) {
            // The same globe in a client area of another shape: centred
            // anew from the finished bitmap.
            HoldRenderThread();
            ShowOnDesktop();
            ReleaseRenderThread();
        }
    }
    std::string text;
    if (events.moved && GlobeSettings.hover && PositionText(events.x, events.y, &text)) {
        SetTitle("Quorvel  " + text);
    } else if (events.moved || events.left) {
        SetTitle("Quorvel");
    }
    if (events.clicked && PositionText(events.clickX, events.clickY, &text)) ConsolePrintf("%s\n", text.c_str());
}

void AfterEach(Loop& loop) {
    if (live.desktop && !live.options->root) HandleDesktop(loop);
    ShowFinishedPicture(loop);
}

std::string ProgramLine(const std::string& terminalText) {
    return TerminalToProgramText(terminalText).substr(0, COMMAND_BUFFER_LIMIT);
}
}  // namespace

bool IsLiveRun(const CliOptions& options) { return options.everySeconds > 0 || options.window || options.root; }

bool PrepareLiveRun(CliOptions* options) {
    if (options->window || options->root) {
        std::string reason;
        if (!OpenDesktop(&reason)) {
            fprintf(stderr, "quorvel-cli: %s: %s\n", options->window ? "--window" : "--root", reason.c_str());
            return false;
        }
        live.desktop = true;
        if (options->root && !options->sizeGiven) DesktopScreenSize(&options->width, &options->height);
    }
    // A run left in the background of a terminal must not be stopped by
    // reading it.
    IgnoreTerminalStops();
    if (!WatchEndSignals(OnEndSignal)) {
        fprintf(stderr, "quorvel-cli: the signal watcher could not be started\n");
        return false;
    }
    return true;
}

int RunLive(const CliOptions& options) {
    live.options = &options;
    if (options.window) {
        if (!OpenGlobeWindow(options.width, options.height) || !WatchDesktop(Wake)) {
            fprintf(stderr, "quorvel-cli: --window: the window could not be made\n");
            return kExitFailed;
        }
        SetTitle("Quorvel");
    }
    if (options.everySeconds > 0) SetRefresh(options.everySeconds);
    Loop loop;
    loop.afterEach = AfterEach;
    bool anyFailed = false;
    auto runOne = [&](const std::string& line) {
        if (!RunLine(line, loop)) return false;
        if (options.echoRc) ConsolePrintf("rc %d\n", loop.rc);
        if (loop.rc != 0) anyFailed = true;
        return !loop.closeRequested && !endRequested;
    };
    bool going = true;
    for (const std::string& command : options.commands) {
        if (!(going = runOne(ProgramLine(command)))) break;
    }
    if (loop.drawingOwed) AskForDrawing(loop);
    if (loop.anyCommandDone) {
        live.showAfter = loop.passAtCommandEnd;
    } else {
        live.showAfter = RenderPassesBegun();
        RequestRedraw();
    }
    if (going && !StartThread(ReadInput, nullptr, 0)) {
        fprintf(stderr, "quorvel-cli: standard input cannot be read\n");
    }
    while (going && !endRequested && !loop.closeRequested) {
        std::string line;
        if (TakeInputLine(&line)) {
            going = runOne(ProgramLine(line));
            continue;
        }
        if (!PumpOnce(loop, true, kIdleWaitMs)) break;
    }
    if (loop.noBitmap) return kExitFailed;
    if (live.lastWriteFailed) return kExitNotWritten;
    return anyFailed ? kExitFailed : 0;
}
