#pragma once
#include <atomic>
#include <cstdint>

struct Event;

// Wakes the RenderThread for a pass (set by RequestRedraw).
extern Event* RedrawEvent;

// Requests are numbered.  A pass answers every request made before it
// copied the settings, and the front end marks that number as shown once
// the pass's picture is on the screen.  A number, not a flag: the notice of
// an older pass may arrive after a newer request and must not end the wait
// for it.
extern std::atomic<int64_t> redrawRequests;
extern std::atomic<int64_t> redrawShown;

// The one way to ask for a drawing: the pass in progress gives way, the
// refresh timer stops, and WAIT REDRAW can wait for the number returned.
int64_t RequestRedraw();

// For a front end that tells requests apart by number only (the viewer): a
// request that changes nothing a pass under way draws is answered by that
// pass instead of giving it up, so a WAIT REDRAW, or the redraw every
// command ends with, costs no second pass.  Off by default: quorvel-cli
// waits for a pass begun after its last command.
void JoinUnchangedRequests(bool on);

// The front end's word that the picture of a pass that answered request
// `answered` is on the screen.
void MarkRedrawShown(int64_t answered);

// The same request, but a pass already under way finishes first, drawing
// the state it started from; the next pass draws the state asked for.  A
// stream of quick commands then costs a pass at a time, not a pass begun
// and given up for every command.  Its UM_DRAWDONE is no answer to this
// request: the caller tells the two apart by pass number.
void RequestRedrawAfterPass();
