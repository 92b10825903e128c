// The main window's side of the core when there is no window: message boxes
// are printed and acknowledged at once, posted messages queue up for the
// front end's main thread, menus and window styles have nothing to show.
#include <atomic>
#include <deque>
#include <string>

#include "platform/console.h"
#include "platform/headless/message_queue.h"
#include "platform/sync.h"
#include "platform/window.h"

namespace {
Lock* queueLock = NewLock();
Event* queueEvent = NewAutoEvent();
std::deque<PostedMessage> queue;
std::atomic<int32_t> timerPeriod{0};
}  // namespace

void ShowMessageBox(const char* caption, const char* text, int /*icon*/) {
    ConsolePrintf("[%s] %s\n", caption, text);
}

void PostToMainWindow(uint32_t message, intptr_t wParam, intptr_t lParam) {
    {
        LockGuard guard(queueLock);
        queue.push_back(PostedMessage{message, wParam, lParam});
    }
    SignalEvent(queueEvent);
}

bool TakePostedMessage(PostedMessage* out, int timeoutMs) {
    while (true) {
        {
            LockGuard guard(queueLock);
            if (!queue.empty()) {
                *out = queue.front();
                queue.pop_front();
                return true;
            }
        }
        // A look, not a wait: even an expired wait costs a system call.
        if (timeoutMs == 0) return false;
        if (!WaitForEvent(queueEvent, timeoutMs)) return false;
    }
}

int32_t HeadlessTimerPeriod() { return timerPeriod.load(); }

void InvalidateClientArea(int32_t, int32_t, int32_t, int32_t) {}
void SoundErrorBeep() {}

void SetMenuItemChecked(int, bool) {}
void SetMenuItemEnabled(int, bool) {}
void StartWindowTimer(int periodMs) { timerPeriod.store(periodMs); }
void StopWindowTimer() { timerPeriod.store(0); }
bool WindowSetTitle(const char*) { return true; }
void WindowSetMenuBar(bool) {}
void WindowSetTitleBar(bool) {}
void WindowSetCircular(bool) {}
void WindowSetHover(bool) {}
void WindowSetConsole(bool) {}
