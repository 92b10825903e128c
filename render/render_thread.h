#pragma once
#include <cstdint>

#include "render/render_state.h"

struct Event;

extern Event* RenderReadyEvent;
extern Event* RenderStartEvent;

// Starts the RenderThread and waits at most 5000 ms for it to be ready.
bool StartRenderThread();

// What the RenderThread keeps from one pass to the next.
struct PassState {
    PassInputs copy;    // the settings as the previous pass took them
    WorkFlags work;
    bool newGeography;  // the view changed; cleared when a pass finishes
};

void InitialPassState(PassState& state);
// One pass: waits for RedrawEvent, then draws what the changes require.
void RunRenderPass(PassState& state);

// The odd globe diameter for a client area: the smaller side, 2 pixels less
// when a bar or a non-black background sits on the height, at most 1023,
// less the margins.
int32_t GlobeSizeFor(int32_t width, int32_t height, bool bars, int32_t backColor, int32_t margin);
