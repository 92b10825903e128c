#pragma once
#include <cstdint>

// When input ends the screen saver.  A mouse that only trembles into place
// at the start, or a single Control press (a remote-control tool waking the
// machine), must not end it.

struct SaverInput {
    int32_t lastX, lastY;     // the remembered mouse position; x -1 at first
    int64_t lastControlMs;    // time of the previous Control press; -1 none
};

void ResetSaverInput(SaverInput& state);

// A mouse move: true when it should end the saver.
bool SaverMouseMoved(SaverInput& state, int32_t x, int32_t y);

// A key or middle-button press; controlOnly is the Control key alone (for
// the middle button: left and middle held).  True when it should end the
// saver.
bool SaverKeyPressed(SaverInput& state, bool controlOnly, int64_t nowMs);

// Input in the first 3 seconds after start is ignored.
bool SaverInputCounts(int64_t startSeconds, int64_t nowSeconds);
