#pragma once
#include <cstdint>

// Without a window, posted messages wait in a queue that the front end's
// main thread drains, as a message loop would.
struct PostedMessage {
    uint32_t message;
    intptr_t wParam;
    intptr_t lParam;
};

// Waits at most timeoutMs for a message; false when none came.
bool TakePostedMessage(PostedMessage* out, int timeoutMs);

// The window timer, as the headless main loop runs it: 0 when stopped.
int32_t HeadlessTimerPeriod();
