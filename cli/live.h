#pragma once
#include "cli/options.h"

// The live modes: --every, --window and --root keep the globe drawn at the
// refresh interval, take command lines from standard input as they come and
// end on Ctrl+C, SIGTERM, the window's close, CLOSE or EXIT.

bool IsLiveRun(const CliOptions& options);

// Before any thread starts: connects to the X display the modes need (the
// root's size becoming the default client size) and routes the signals
// that end the program.  False, with one line on standard error, when it
// cannot.
bool PrepareLiveRun(CliOptions* options);

// After the workers have started: runs the commands, then keeps drawing.
// Returns the exit status.
int RunLive(const CliOptions& options);
