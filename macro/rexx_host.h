#pragma once
#include <string>

#include "macro/rexx_api.h"

// 1 when an installed Rexx interpreter was bound at start-up.
extern bool rexxAvailable;

// Binds the installed interpreter, once at program start (before the worker
// threads run), and sets rexxAvailable.  UnloadRexx makes the host behave
// as if none had been found; a later LoadRexx binds it again.
bool LoadRexx();
void UnloadRexx();

// Instead of LoadRexx at start: the interpreter is bound by the first Rexx
// macro or EXTRACT, on the thread that runs it, so a run without Rexx
// never pays for loading the library.
void LoadRexxOnFirstUse();

// Called after the halt flags were raised, on any thread: makes a running
// Rexx program test its level's flag at once, even one that issues no
// command and no say (an interpreter without the halt exit would otherwise
// test it only then).
void InterruptRexxMacro();

// Runs a Rexx macro through the installed interpreter.  0, the program's
// numeric result, -1 no Rexx, -2 nesting too deep, or the Rexx error number.
int RunRexxMacro(const std::string& name, const char* arguments);

// EXTRACT: stores the QUERY text of each item in the Rexx variable of the
// same (upper-case) name.  0; 1 unknown item; 2 no item; -1 no interpreter;
// otherwise the variable pool's failure code.
int ExtractToRexx(const char* text);

// Copies at most 200 characters into a terminated buffer (of at least 201
// bytes), a blank for every zero byte.
void CopyRexxString(char* destination, RexxUlong length, const char* characters);

// The handlers registered with the interpreter, which calls them on the
// thread that runs the macro.
RexxUlong REXX_ENTRY GlobeSubcomHandler(RxString* command, unsigned short* flags, RxString* returnString);
RexxLong REXX_ENTRY SioExitHandler(RexxLong exitCode, RexxLong function, void* parameter);
RexxLong REXX_ENTRY HaltExitHandler(RexxLong exitCode, RexxLong function, void* parameter);
