/*
 * Replaces the window layer for tests: most calls are recorded in memory for a test to read back,
 * and the beep and the display switches do nothing. One lock guards all the shared state, and
 * readers get copies or swapped-out contents, never references into it. Boxes, posts and
 * rectangles are emptied when taken, while menu states, title and timer period keep their last
 * value until ResetRecorder.
 */
#include "platform/sync.h"
#include "platform/window.h"
#include "tests/fake/recorder.h"

namespace {
Lock* recordLock = NewLock();
std::vector<RecordedBox> boxes;
std::vector<RecordedPost> posts;
std::map<int, bool> checks;
std::map<int, bool> enables;
int32_t timerPeriod = 0;
std::string title;
std::vector<RecordedRect> invalidated;
void (*invalidateHook)() = nullptr;
}  // namespace

void ShowMessageBox(const char* caption, const char* text, int icon) {
    LockGuard guard(recordLock);
    boxes.push_back(RecordedBox{caption, text, icon});
}

void PostToMainWindow(uint32_t message, intptr_t wParam, intptr_t lParam) {
    LockGuard guard(recordLock);
    posts.push_back(RecordedPost{message, wParam, lParam});
}

void InvalidateClientArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The hook is cleared under the lock, so it runs once, but called after the lock is released.
    // It can therefore call back into this recorder, even to arm itself again through
    // OnNextInvalidate, without needing recordLock to be re-entrant.
    void (*hook)() = nullptr;
    {
        LockGuard guard(recordLock);
        invalidated.push_back(RecordedRect{left, top, right, bottom});
        hook = invalidateHook;
        invalidateHook = nullptr;
    }
    if (hook) hook();
}

void OnNextInvalidate(void (*hook)()) {
    LockGuard guard(recordLock);
    invalidateHook = hook;
}

void SoundErrorBeep() {}

void SetMenuItemChecked(int id, bool on) {
    LockGuard guard(recordLock);
    checks[id] = on;
}

void SetMenuItemEnabled(int id, bool on) {
    LockGuard guard(recordLock);
    enables[id] = on;
}

void StartWindowTimer(int periodMs) {
    LockGuard guard(recordLock);
    timerPeriod = periodMs;
}

void StopWindowTimer() {
    LockGuard guard(recordLock);
    timerPeriod = 0;
}

bool WindowSetTitle(const char* text) {
    LockGuard guard(recordLock);
    title = text;
    return true;
}

void WindowSetMenuBar(bool) {}
void WindowSetTitleBar(bool) {}
void WindowSetCircular(bool) {}
void WindowSetHover(bool) {}
void WindowSetConsole(bool) {}

std::vector<RecordedBox> TakeBoxes() {
    LockGuard guard(recordLock);
    std::vector<RecordedBox> taken;
    taken.swap(boxes);
    return taken;
}

std::vector<RecordedPost> TakePosts() {
    LockGuard guard(recordLock);
    // Swapping under the lock empties the record in one step: a post from another thread lands in
    // this batch or the next, and none is lost.
    std::vector<RecordedPost> taken;
    taken.swap(posts);
    return taken;
}

std::map<int, bool> MenuChecks() {
    LockGuard guard(recordLock);
    return checks;
}

std::map<int, bool> MenuEnables() {
    LockGuard guard(recordLock);
    return enables;
}

int32_t WindowTimerPeriod() {
    LockGuard guard(recordLock);
    return timerPeriod;
}

std::vector<RecordedRect> TakeInvalidated() {
    LockGuard guard(recordLock);
    std::vector<RecordedRect> taken;
    taken.swap(invalidated);
    return taken;
}

std::string WindowTitle() {
    LockGuard guard(recordLock);
    return title;
}

void ResetRecorder() {
    // Called only to discard the text, and before recordLock is taken, so the console's lock is
    // not acquired while this one is held.
    TakeConsoleOutput();
    LockGuard guard(recordLock);
    boxes.clear();
    posts.clear();
    checks.clear();
    enables.clear();
    timerPeriod = 0;
    title.clear();
    invalidated.clear();
    invalidateHook = nullptr;
}
