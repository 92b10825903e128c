#pragma once
#include "cli/options.h"

// Time-lapse: each frame is drawn by a copy of the program that goes on as a
// single run at its frame's instant, so a frame is exactly the picture that
// run would give.  Call before any thread starts.  True in a copy, whose
// options now name its one frame; false in the original once every copy
// has ended, with the exit status for the whole run.
bool SplitIntoFrames(CliOptions* options, int* status);
