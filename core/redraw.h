#pragma once

struct Event;

// Wakes the RenderThread for a pass (set by RequestRedraw).
extern Event* RedrawEvent;

// The one way to ask for a drawing: the pass in progress gives way, the
// refresh timer stops, and WAIT REDRAW can watch drawPending.
void RequestRedraw();
