/*
 * Decides from the previous mouse position and Control press, kept in the caller's SaverInput,
 * whether new input ends the saver.
 */
#include "shell/saver_input.h"

void ResetSaverInput(SaverInput& state) {
    state.lastX = -1;
    state.lastY = -1;
    state.lastControlMs = -1;
}

bool SaverMouseMoved(SaverInput& state, int32_t x, int32_t y) {
    bool ends = state.lastX > 0 && (x != state.lastX || y != state.lastY);
    state.lastX = x;
    state.lastY = y;
    return ends;
}

bool SaverKeyPressed(SaverInput& state, bool controlOnly, int64_t nowMs) {
    if (!controlOnly) return true;
    // Presses at 1000 and 6000 ms still count as a pair; 6001 misses.
    bool ends = state.lastControlMs >= 0 && nowMs - state.lastControlMs <= 5000;
    state.lastControlMs = nowMs;
    return ends;
}

bool SaverInputCounts(int64_t startSeconds, int64_t nowSeconds) { return nowSeconds - startSeconds >= 3; }
