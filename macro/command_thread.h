#pragma once

struct Event;

enum { COMMAND_BUFFER_LIMIT = 200 };

// Written by the UI thread only; read by the CommandThread between
// CommandReadyEvent and its setting of CommandTakenEvent.
extern char CommandBuffer[COMMAND_BUFFER_LIMIT + 1];
extern Event* CommandReadyEvent;
extern Event* CommandTakenEvent;

// Starts the CommandThread (4096-byte commit on Windows); false when it did
// not start.  No command may be handed over before WaitForCommandThread has
// taken the thread's first signal, which would otherwise read as the
// command taken.
bool StartCommandThread();
// Waits at most 5000 ms for the started CommandThread's first signal.
bool WaitForCommandThread();

// Copies a command into CommandBuffer, cut at 200 characters.
void SetCommandBuffer(const char* text);
