#pragma once

struct Event;

// Wakes the RenderThread for a pass (set by RequestRedraw).
extern Event* RedrawEvent;

// The one way to ask for a drawing: the pass in progress gives way, the
// refresh timer stops, and WAIT REDRAW can watch drawPending.
void RequestRedraw();

// The same request, but a pass already under way finishes first, drawing
// the state it started from; the next pass draws the state asked for.  A
// stream of quick commands then costs a pass at a time, not a pass begun
// and given up for every command.  Its UM_DRAWDONE is no answer to this
// request: the caller tells the two apart by pass number.
void RequestRedrawAfterPass();
