#pragma once
#include <cstdint>

#include "core/relaxed.h"

enum { MACRO_DEPTH_LIMIT = 15 };

// Halt and nesting state shared by the macro runners.  The halt bytes are
// written by the UI thread and polled by the CommandThread.
extern Relaxed<uint8_t> haltRequested;
extern Relaxed<uint8_t> rexxHaltFlags[MACRO_DEPTH_LIMIT];
// Only the CommandThread runs macros, so the depth needs no lock.
extern int32_t macroDepth;

// Sets or clears haltRequested and all fifteen Rexx halt flags.
void SetHaltState(uint8_t value);

// The nesting rule every macro runner follows around the macro itself:
// BeginMacro posts UM_MACROSTART for the outermost macro, EndMacro posts
// UM_MACROEND when the outermost one ends.
void BeginMacro();
void EndMacro();
