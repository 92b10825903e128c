#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/headless/message_queue.h"

// Ctrl+C presses not yet acted on.
extern std::atomic<int> interrupts;
void OnInterrupt(int);

struct Loop {
    int drawingAlerts = 0;  // alerts other than the globe being too small
    bool alertOrDrawDone = false;
    bool closeRequested = false;
    bool noBitmap = false;
    bool commandDone = false;
    bool anyCommandDone = false;
    bool drawingOwed = false;  // quick lines ran since the last request
    int rc = 0;
    int64_t passAtCommandEnd = 0;  // passes begun when the last command ended
    int64_t lastDrawnPass = 0;     // the pass of the latest UM_DRAWDONE
    // The live modes' look at each turn of the loop: finished pictures to
    // show, window events, lines from standard input.
    void (*afterEach)(Loop&) = nullptr;
};

// The drawing the command dialog would ask for after every command; a
// picture of the final state comes from a later pass than this.
void AskForDrawing(Loop& loop);

// Handles one posted message as the main window's procedure would.
void Dispatch(const PostedMessage& m, Loop& loop);

// Waits for one posted message (or a timer tick or Ctrl+C) and handles it,
// waiting at most idleWaitMs when no timer is due sooner.  Returns false
// when the program should end at once.  Without timers no refresh can start
// a pass.
bool PumpOnce(Loop& loop, bool timers = true, int idleWaitMs = 100);

// Hands one line to the CommandThread and runs the loop until it is done;
// a quick line runs here.
bool RunLine(const std::string& line, Loop& loop);
