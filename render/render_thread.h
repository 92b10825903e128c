#pragma once
#include <cstdint>

#include "render/render_state.h"

struct Event;

extern Event* RenderReadyEvent;
extern Event* RenderStartEvent;

// The alert of a client area too small for a globe: the window then shows
// only its background.
extern const char kZeroRadiusAlert[];

// Starts the RenderThread; false when it did not start.  Nothing may hold
// the thread or wait for a pass before WaitForRenderThread has seen it
// ready: the two starts and the caller's own work overlap until then.
bool StartRenderThread();
// Waits at most 5000 ms for the started RenderThread to be ready.
bool WaitForRenderThread();

// What the RenderThread keeps from one pass to the next.
struct PassState {
    PassInputs copy;    // the settings as the previous pass took them
    WorkFlags work;
    bool newGeography;  // the view changed; cleared when a pass finishes
};

void InitialPassState(PassState& state);
// One pass: waits for RedrawEvent, then draws what the changes require.
void RunRenderPass(PassState& state);

// A redraw request that a pass under way can answer, because nothing it
// draws has changed since it copied the settings: numbered, and answered by
// that pass's UM_DRAWDONE instead of giving the pass up for a new one.  0
// when no pass can take it.
int64_t JoinPassUnderWay();

// Passes begun so far; a pass posts its number with UM_DRAWDONE.
int64_t RenderPassesBegun();

// Waits until the RenderThread sits between passes and keeps it there (a
// pass asked for meanwhile waits) until released.  The thread finishes the
// pass in progress first; interrupt it beforehand to be quick.
void HoldRenderThread();
void ReleaseRenderThread();

// The end of the program, for every front end: interrupts the pass in
// progress, waits until the RenderThread is parked between passes (after
// any image decode it is in), keeps it there and flushes standard output.
// Call it before freeing bitmaps or returning from main: exit handlers must
// not run under a thread that is still drawing into memory they release.
// The caller waits for the pass, so no pass may wait on the caller's thread.
void StopRenderingForExit();

// The odd globe diameter for a client area: the smaller side, 2 pixels less
// when a bar or a non-black background sits on the height, at most 1023,
// less the margins.
int32_t GlobeSizeFor(int32_t width, int32_t height, bool bars, int32_t backColor, int32_t margin);
