#pragma once
#include <cstdint>

#include "core/relaxed.h"

// The UI side of handing commands to the CommandThread.  The viewer's
// window procedure and quorvel-cli's main loop both call these handlers.

extern Relaxed<uint8_t> commandRunning;
extern Relaxed<uint8_t> startupRunning;

// UM_RUNCOMMAND: the command is in CommandBuffer.  Returns false when the
// buffer was empty and no thread was woken (the caller then treats the
// command as done with code 0).
bool HandleRunCommand();
// UM_COMMDONE with the command's return code.
void HandleCommandDone(int rc);
// UM_HALT.
void HandleHalt();
// UM_MACROSTART / UM_MACROEND.
void HandleMacroStart();
void HandleMacroEnd();
