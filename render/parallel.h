#pragma once

// The RenderThread's helpers: one thread per further core, for the two jobs
// that split well, decoding the day and the night image side by side and
// drawing the surface rows.  Between jobs every helper waits, parked, on
// its own event; none is ever running while the RenderThread waits for a
// redraw, so nothing but parked threads is left when the process ends.

// Threads a job can use, the caller included: 1 on a single core or when
// no helper could be started.
int ParallelWidth();

// Runs job(argument, part) for part = 0 .. parts - 1: part 0 on the calling
// thread, the others on helpers, and returns when every part has returned.
// parts is cut to ParallelWidth().  Only one thread at a time may run jobs
// (the RenderThread, or a test in its place).
void RunInParallel(void (*job)(void* argument, int part), void* argument, int parts);
