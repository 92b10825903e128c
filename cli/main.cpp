// quorvel-cli: the interpreter and the renderer without a window.  Its main
// thread plays the viewer's UI thread: it hands each command line to the
// CommandThread and handles the messages the workers post.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/command_loop.h"
#include "cli/frames.h"
#include "cli/input_line.h"
#include "cli/live.h"
#include "cli/options.h"
#include "cli/picture.h"
#include "cli/startup.h"
#include "core/clock.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "macro/command_thread.h"
#include "macro/rexx_host.h"
#include "platform/common/console_stdout.h"
#include "platform/console.h"
#include "platform/headless/message_queue.h"
#include "platform/interrupts.h"
#include "platform/terminal_text.h"
#include "render/render_state.h"
#include "render/render_thread.h"
#include "resources/version.h"
#include "shell/command_handoff.h"
#include "shell/refresh.h"
#include "shell/settings_file.h"

namespace {
const char kUsage[] =
    "usage: quorvel-cli [--size WxH] [--time YYYY-MM-DDTHH:MM:SSZ] [--echo-rc] [-o FILE.png|FILE.bmp]\n"
    "                   [--ini FILE [--section NAME]] [COMMAND ...]\n"
    "       quorvel-cli [--every DURATION] [--window | --root] [OPTIONS] [COMMAND ...]\n"
    "       quorvel-cli --frames N --step DURATION -o NAME%03d.png [OPTIONS] [COMMAND ...]\n"
    "       quorvel-cli --help | --version\n"
    "Runs each COMMAND (one command line each) in order; with none, reads command\n"
    "lines from standard input.  CLOSE or EXIT ends the program.  --ini first takes\n"
    "the settings a viewer saved in FILE (section Globe unless NAME is given).\n"
    "--every rewrites the -o file whole at each refresh (DURATION: 90s, 10m, 1h);\n"
    "--window shows the globe in an X window, --root on the desktop background;\n"
    "these keep running, read command lines from standard input as they come and\n"
    "end on Ctrl+C, SIGTERM or CLOSE.  --frames writes N pictures DURATION apart\n"
    "from --time (or now) on, numbered from 0 by the %d in NAME.\n"
    "Exit status: 0 all went well; 1 a command returned non-zero, or the picture\n"
    "for -o could not be drawn; 2 bad arguments; 3 the -o file or standard output\n"
    "could not be written.\n";

enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2, kExitNotWritten = 3 };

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
    if (!ReadInputLine(&raw, kRawLimit)) {
        // Ctrl+C broke the wait for input (or the read failed): no line.
        if (ferror(stdin) || raw.empty()) return false;
    }
    line = ProgramLine(raw);
    return true;
}

// STATUS, or kExitNotWritten with a line saying why when standard output
// (a full pipe or disk) lost any of what was printed.
int Flushed(int status) {
    int error = ConsoleWriteError();
    if (error == 0 && (fflush(stdout) != 0 || ferror(stdout))) error = errno != 0 ? errno : EIO;
    if (error != 0) {
        fprintf(stderr, "quorvel-cli: cannot write standard output: %s\n", strerror(error));
        return kExitNotWritten;
    }
    return status;
}

// The end of every run once the workers have started.
int Finish(int status) {
    StopRenderingForExit();
    return Flushed(status);
}
}  // namespace

int main(int argc, char** argv) {
    CliOptions options;
    std::string error;
    if (!ParseCliOptions(argc, argv, &options, &error)) {
        fprintf(stderr, "quorvel-cli: %s\n%s", error.c_str(), kUsage);
        return kExitUsage;
    }
    if (options.help || options.version) {
        if (options.help) {
            fputs(kUsage, stdout);
        } else {
            printf("quorvel-cli %s\n", QV_VERSION_TEXT);
        }
        return Flushed(kExitOk);
    }
    if (!options.outputFile.empty() && !CanWritePictures()) {
        fprintf(stderr, "quorvel-cli: -o is not available: this build has no renderer\n%s", kUsage);
        return kExitUsage;
    }
    int framesStatus = 0;
    if (options.frames > 0 && !SplitIntoFrames(&options, &framesStatus)) return framesStatus;
    if (options.timeGiven) SetClockTo(options.startUnixMs);
    PrepareTerminalText();
    bool live = IsLiveRun(options);
    if (live && !PrepareLiveRun(&options)) return kExitUsage;
    // The workers' own waits (a Rexx macro reading its input) are not
    // broken by Ctrl+C: the main thread takes it.
    if (!live) HoldInterrupts();

    PlanEarlyDecodes(options.commands);
    // Settings given as arguments come at once: the first pass draws them
    // all instead of starting on the first and drawing again.
    if (!StartHeadless(options.width, options.height, !live && !options.commands.empty())) {
        fprintf(stderr, "quorvel-cli: the worker threads could not be started\n");
        return Finish(kExitFailed);
    }
    if (!live) InstallInterruptHandler(OnInterrupt);
    if (!options.iniFile.empty() && !LoadViewerSettings(SettingsFile{options.iniFile, options.iniSection, true})) {
        fprintf(stderr, "quorvel-cli: --ini: %s\n", SettingsFileProblem(options.iniFile).c_str());
        return Finish(kExitUsage);
    }
    if (live) return Finish(RunLive(options));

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
            const std::string line = ProgramLine(command);
            if (!OnlyChangesSettings(line)) ReleaseFirstPass();
            if (!(going = runOne(line))) break;
        }
        ReleaseFirstPass();
    } else {
        std::string line;
        while (going && ReadLine(line)) going = runOne(line);
    }
    // Ctrl+C ended the program before every command had run.
    bool interrupted = (!going && !loop.closeRequested) || interrupts.load() > 0;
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
