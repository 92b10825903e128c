#pragma once

// Time-lapse frames are drawn by copies of the program, each a whole single
// run, several at once.

// Starts a copy of this process, to be called before any other thread
// starts: 0 in the copy, a positive id in the original, -1 when it cannot
// (or this system has no such copies).
long StartProcessCopy();
// Waits for any copy to end: false when none is left; otherwise its id and
// its exit status (1 when a signal ended it).
bool WaitForProcessCopy(long* id, int* status);
// Processors this process may run on.
int ProcessorCount();
