// The main thread's side of quorvel-cli: it plays the viewer's UI thread,
// handing command lines to the CommandThread and handling the messages the
// workers post.
#include "cli/command_loop.h"

#include <cstring>

#include "cli/quick_lines.h"
#include "cli/startup.h"
#include "core/clock.h"
#include "core/interpreter.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "macro/command_thread.h"
#include "macro/rexx_host.h"
#include "platform/console.h"
#include "platform/headless/message_queue.h"
#include "render/render_state.h"
#include "render/render_thread.h"
#include "shell/command_handoff.h"
#include "shell/refresh.h"

std::atomic<int> interrupts{0};

void OnInterrupt(int) { interrupts.fetch_add(1); }

// Lines come much faster than passes: one under way finishes.
void AskForDrawing(Loop& loop) {
    loop.drawingOwed = false;
    loop.passAtCommandEnd = RenderPassesBegun();
    RequestRedrawAfterPass();
}

namespace {
// The end of a command line, wherever it ran.  After a quick line the
// drawing is only owed: a run of them is drawn once, before the next other
// line runs, the loop waits or the picture is taken, not in a pass per line
// that would take the cores from the lines still to come.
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
}  // namespace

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
        if (m.wParam > loop.passAtCommandEnd) RefreshAfterDrawing(m.lParam);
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
        ConsolePrintf(
            "[Error drawing globe...] Sorry, unable to draw the globe as requested:\n%s\n\nTry a different image?\n",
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
bool PumpOnce(Loop& loop, bool timers, int idleWaitMs) {
    // Nothing more came at once after the quick lines: draw them now.
    if (loop.drawingOwed) AskForDrawing(loop);
    // The window timer ticks every period; the wait is short unless
    // something else wakes the loop when Ctrl+C comes.
    static int64_t nextTick = 0;
    int period = timers ? HeadlessTimerPeriod() : 0;
    int64_t now = MonotonicMs();
    if (period <= 0) {
        nextTick = 0;
    } else if (nextTick == 0) {
        nextTick = now + period;
    }
    int wait = idleWaitMs;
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
    if (loop.afterEach) loop.afterEach(loop);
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
