#pragma once
#include "macro/rexx_api.h"

// Finding an installed Rexx interpreter at run time.  The libraries differ
// by platform; the calls and what the host passes to them do not.

// Raises a halt in the program the calling thread runs; the published
// interface takes a process and a thread, which some interpreters ignore.
typedef RexxUlong(REXX_ENTRY* RexxSetHaltCall)(RexxLong process, RexxLong thread);

struct RexxEntryPoints {
    RexxStartCall start;
    RexxVariablePoolCall variablePool;
    RexxRegisterSubcomExeCall registerSubcom;
    RexxRegisterExitExeCall registerExit;
    // Optional: null when the interpreter does not export it.
    RexxSetHaltCall setHalt;
    // Releases the characters of a result string that RexxStart allocated,
    // with the interpreter's own release call.  Never null after a bind.
    void (*releaseResult)(char* characters);
    // Optional: for an interpreter that tests no halt exit.  Called on any
    // thread, it makes the thread that is inside RexxStart call takeHalt at
    // once, wherever its program is, and raise HALT there when takeHalt
    // returns true.  takeHalt runs in signal context: lock-free atomics
    // only.  Does nothing while no program runs.
    void (*interruptProgram)(bool (*takeHalt)());
};

// Binds the four entry points by name from the interpreter's libraries,
// found the way the system finds libraries.  False, with *out zeroed, when
// a library or any of the four is missing.  Binding again returns the same
// entry points: the libraries stay loaded for the rest of the process.
bool BindRexx(RexxEntryPoints* out);

// The library the last successful bind took the interpreter from ("" before
// any): a file name or a full path, as the platform reports it.
const char* RexxInterpreterName();
