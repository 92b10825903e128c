#pragma once

// How Ctrl+C and requests to end reach the program.

// Keeps Ctrl+C from the threads started after this call, so that only the
// thread that installs the handler has its waits broken.
void HoldInterrupts();

// Ctrl+C calls handler (which may only set flags) on the calling thread.  A
// wait it interrupts ends (a read of standard input returns with nothing)
// instead of going on waiting, so that a run blocked on its input can be
// ended.
void InstallInterruptHandler(void (*handler)(int));

// Ctrl+C, a request to end (SIGTERM) and a hang-up call handler on a thread
// of its own, where it may take locks and post messages.  Call it before
// any other thread starts.  False when it cannot.
bool WatchEndSignals(void (*handler)(int));

// A program that keeps running in the background may find its terminal
// taken by the shell: reading it then fails instead of stopping the program.
void IgnoreTerminalStops();
