// quorvel-cli: the interpreter and the renderer without a window.  Its main
// thread plays the viewer's UI thread: it hands each command line to the
// CommandThread and handles the messages the workers post.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/options.h"
#include "cli/picture.h"
#include "cli/quick_lines.h"
#include "cli/startup.h"
#include "core/clock.h"
#include "core/interpreter.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "macro/command_thread.h"
#include "macro/rexx_host.h"
#include "platform/common/console_stdout.h"
#include "platform/console.h"
#include "platform/headless/message_queue.h"
#include "platform/terminal_text.h"
#include "render/render_state.h"
#include "render/render_thread.h"
#include "shell/command_handoff.h"
#include "shell/refresh.h"
#include "shell/settings_file.h"

namespace {
const char kUsage[] =
    "usage: quorvel-cli [--size WxH] [--time YYYY-MM-DDTHH:MM:SSZ] [--echo-rc] [-o FILE.png|FILE.bmp]\n"
    "                   [--ini FILE [--section NAME]] [COMMAND ...]\n"
    "Runs each COMMAND (one command line each) in order; with none, reads command\n"
    "lines from standard input.  CLOSE or EXIT ends the program.  --ini first takes\n"
    "the settings a viewer saved in FILE (section Globe unless NAME is given).\n"
    "Exit status: 0 all went well; 1 a command returned non-zero, or the picture\n"
    "for -o could not be drawn; 2 bad arguments; 3 the -o file or standard output\n"
    "could not be written.\n";

enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitNotWritten = 3 };

std::atomic<int> interrupts{0};

void OnInterrupt(int) {
    interrupts.fetch_add(1);
    signal(SIGINT, OnInterrupt);
}

struct Loop {
    int drawingAlerts = 0;      // alerts other than the globe being too small
    bool alertOrDrawDone = false;
    bool closeRequested = false;
    bool noBitmap = false;
    bool commandDone = false;
    bool anyCommandDone = false;
    bool drawingOwed = false;  // quick lines ran since the last request
    int rc = 0;
    int64_t passAtCommandEnd = 0;  // passes begun when the last command ended
    int64_t lastDrawnPass = 0;     // the pass of the latest UM_DRAWDONE
};

// The drawing the command dialog would ask for after every command; a
// picture of the final state comes from a later pass than this.  Lines
// come much faster than passes: one under way finishes.
void AskForDrawing(Loop& loop) {
    loop.drawingOwed = false;
    loop.passAtCommandEnd = RenderPassesBegun();
    RequestRedrawAfterPass();
}

// The end of a command line, wherever it ran.  After a quick line the
// drawing is only owed: a run of them is drawn once, before the next other
// line runs or the picture is taken, not in a pass per line that would take
// the cores from the lines still to come.
void CommandEnded(Loop& loop, int rc, bool quick) {
    loop.rc = rc;
    loop.commandDone = true;
    loop.anyCommandDone = true;
    if (quick) {
        loop.drawingOwed = true;
    } else {
        AskForDrawing(loop);
    }
}

// Handles one posted message as the main window's procedure would.
void Dispatch(const PostedMessage& m, Loop& loop) {
    switch (m.message) {
    case UM_COMMDONE:
        HandleCommandDone(static_cast<int>(m.wParam));
        CommandEnded(loop, static_cast<int>(m.wParam), false);
        break;
    case UM_REDRAW:
        RequestRedraw();
        break;
    case UM_DRAWDONE:
        // A pass begun before the last command ended drew an older state:
        // WAIT REDRAW goes on waiting for the next.
        if (m.wParam > loop.passAtCommandEnd) RefreshAfterDrawing();
        loop.lastDrawnPass = m.wParam;
        loop.alertOrDrawDone = true;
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
        if (strcmp(PendingAlertText(), kZeroRadiusAlert) != 0) ++loop.drawingAlerts;
        loop.alertOrDrawDone = true;
        ConsolePrintf("[Error drawing globe...] Sorry, unable to draw the globe as requested:\n%s\n\nTry a different image?\n",
                      PendingAlertText());
        alertPending = 0;
        break;
    case UM_NOBITMAP:
        ConsolePrintf("[Quorvel] Sorry, could not create world bitmap\n");
        loop.noBitmap = true;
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
// Returns false when the program should end at once.  Without timers no
// refresh can start a pass.
bool PumpOnce(Loop& loop, bool timers = true) {
    // The window timer ticks every period; the wait is short either way so
    // that Ctrl+C is seen at once.
    static int64_t nextTick = 0;
    int period = timers ? HeadlessTimerPeriod() : 0;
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
        InterruptRexxMacro();
    }
    return true;
}

// Hands one line to the CommandThread and runs the loop until it is done;
// a quick line runs here.
bool RunLine(const std::string& line, Loop& loop) {
    if (!GlobeSettings.diag && IsQuickLine(line)) {
        CommandEnded(loop, ExecuteCommand(line.c_str()), true);
        // What the workers posted meanwhile, without waiting.
        PostedMessage m;
        while (TakePostedMessage(&m, 0)) Dispatch(m, loop);
        if (interrupts.load() == 0) return true;
        interrupts.store(0);
        return false;  // nothing runs: Ctrl+C ends the program
    }
    if (loop.drawingOwed) AskForDrawing(loop);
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

enum class FinalPicture { kGlobe, kBackground, kUnfinished, kInterrupted };

// Waits for the picture of the state the commands left: a pass begun after
// the last command ended has completed the globe (or found it too small to
// draw), and no pass has begun since.  On kGlobe and kBackground the
// RenderThread is held between passes, so the bitmap can be copied whole.
FinalPicture WaitForFinalPicture(Loop& loop) {
    if (loop.drawingOwed) AskForDrawing(loop);
    int64_t after = loop.passAtCommandEnd;
    if (!loop.anyCommandDone) {
        after = RenderPassesBegun();
        RequestRedraw();
    }
    int64_t deadline = MonotonicMs() + 120000;
    while (true) {
        if (loop.noBitmap) return FinalPicture::kUnfinished;
        if (loop.alertOrDrawDone) {
            loop.alertOrDrawDone = false;
            HoldRenderThread();
            int64_t begun = RenderPassesBegun();
            if (loop.lastDrawnPass > after && begun == loop.lastDrawnPass) return FinalPicture::kGlobe;
            // Every pass of a globe too small to draw ends at once, alerting.
            if (begun > after && GlobeSettings.diameter == 0) return FinalPicture::kBackground;
            ReleaseRenderThread();
        }
        if (MonotonicMs() > deadline) return FinalPicture::kUnfinished;
        // The refresh timer would only start passes that interrupt this one.
        if (!PumpOnce(loop, false)) return FinalPicture::kInterrupted;
    }
}

// Writes the -o picture; returns the exit status it calls for.
int WritePicture(const std::string& path, Loop& loop) {
    switch (WaitForFinalPicture(loop)) {
    case FinalPicture::kInterrupted:
        fprintf(stderr, "quorvel-cli: interrupted; no picture written\n");
        return kExitFailed;
    case FinalPicture::kUnfinished:
        fprintf(stderr, "quorvel-cli: the drawing did not finish; no picture written\n");
        return kExitFailed;
    case FinalPicture::kGlobe:
    case FinalPicture::kBackground:
        break;
    }
    bool written = WriteClientPicture(path);
    ReleaseRenderThread();
    if (!written) return kExitNotWritten;
    // An image that could not be loaded was replaced: not the picture asked for.
    return loop.drawingAlerts > 0 ? kExitFailed : kExitOk;
}

// A command line in the program's text, cut at its limit.
std::string ProgramLine(const std::string& terminalText) {
    return TerminalToProgramText(terminalText).substr(0, COMMAND_BUFFER_LIMIT);
}

bool ReadLine(std::string& line) {
    // No terminal encoding takes more than 4 bytes a character.
    const size_t kRawLimit = 4 * COMMAND_BUFFER_LIMIT;
    std::string raw;
    int c;
    while ((c = fgetc(stdin)) != EOF && c != '\n') {
        if (raw.size() < kRawLimit) raw.push_back(static_cast<char>(c));
    }
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    line = ProgramLine(raw);
    return c != EOF || !raw.empty();
}

// The end of every run once the workers have started.
int Finish(int status) {
    StopRenderingForExit();
    int error = ConsoleWriteError();
    if (error == 0 && (fflush(stdout) != 0 || ferror(stdout))) error = errno != 0 ? errno : EIO;
    if (error != 0) {
        fprintf(stderr, "quorvel-cli: cannot write standard output: %s\n", strerror(error));
        return kExitNotWritten;
    }
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    CliOptions options;
    std::string error;
    if (!ParseCliOptions(argc, argv, &options, &error)) {
        fprintf(stderr, "quorvel-cli: %s\n%s", error.c_str(), kUsage);
        return kExitUsage;
    }
    if (!options.outputFile.empty() && !CanWritePictures()) {
        fprintf(stderr, "quorvel-cli: -o is not available: this build has no renderer\n%s", kUsage);
        return kExitUsage;
    }
    if (options.timeGiven) SetClockTo(options.startUnixMs);
    PrepareTerminalText();

    if (!StartHeadless(options.width, options.height)) {
        fprintf(stderr, "quorvel-cli: the worker threads could not be started\n");
        return Finish(kExitFailed);
    }
    signal(SIGINT, OnInterrupt);
    if (!options.iniFile.empty() && !LoadViewerSettings(SettingsFile{options.iniFile, options.iniSection, true})) {
        fprintf(stderr, "quorvel-cli: --ini: cannot read the settings file %s\n", options.iniFile.c_str());
        return Finish(kExitUsage);
    }

    Loop loop;
    bool anyFailed = false;
    auto runOne = [&](const std::string& line) {
        bool go = RunLine(line, loop);
        if (!go) return false;
        if (options.echoRc) ConsolePrintf("rc %d\n", loop.rc);
        if (loop.rc != 0) anyFailed = true;
        return !loop.closeRequested;
    };
    bool going = true;
    if (!options.commands.empty()) {
        for (const std::string& command : options.commands) {
            if (!(going = runOne(ProgramLine(command)))) break;
        }
    } else {
        std::string line;
        while (going && ReadLine(line)) going = runOne(line);
    }
    // Ctrl+C ended the program before every command had run.
    bool interrupted = !going && !loop.closeRequested;
    int status = anyFailed || interrupted || loop.noBitmap ? kExitFailed : kExitOk;
    if (!options.outputFile.empty()) {
        int written = kExitFailed;
        if (interrupted) {
            fprintf(stderr, "quorvel-cli: interrupted; no picture written\n");
        } else if (loop.noBitmap) {
            fprintf(stderr, "quorvel-cli: no picture written\n");
        } else {
            written = WritePicture(options.outputFile, loop);
        }
        if (written > status) status = written;
    }
    return Finish(status);
}
