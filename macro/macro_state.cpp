/*
 * Holds the halt flags and the macro nesting depth, and posts a message when the outermost macro
 * starts or ends.
 */
#include "macro/macro_state.h"

#include "core/messages.h"
#include "platform/window.h"

Relaxed<uint8_t> haltRequested;
Relaxed<uint8_t> rexxHaltFlags[MACRO_DEPTH_LIMIT];
int32_t macroDepth = 0;

void SetHaltState(uint8_t value) {
    haltRequested = value;
    for (Relaxed<uint8_t>& flag : rexxHaltFlags) flag = value;
}

void BeginMacro() {
    if (macroDepth == 0) PostToMainWindow(UM_MACROSTART, 0, 0);
    ++macroDepth;
}

void EndMacro() {
    --macroDepth;
    // Leaving depth 2 gives 1 here, so nothing is posted.
    if (macroDepth == 0) PostToMainWindow(UM_MACROEND, 0, 0);
}
