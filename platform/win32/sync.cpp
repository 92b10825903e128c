/*
 * Locks, events and threads over their Win32 counterparts, with the Windows types hidden behind
 * pointers that callers only pass back. Threads run detached: a caller that needs to know when one
 * has finished must arrange a signal itself.
 */
#include "platform/sync.h"

#include <windows.h>

struct Lock {
    CRITICAL_SECTION section;
};

struct Event {
    HANDLE handle;
};

Lock* NewLock() {
    Lock* lock = new Lock;
    InitializeCriticalSection(&lock->section);
    return lock;
}
void EnterLock(Lock* lock) { EnterCriticalSection(&lock->section); }
void LeaveLock(Lock* lock) { LeaveCriticalSection(&lock->section); }

Event* NewAutoEvent() {
    Event* event = new Event;
    // Auto-reset and initially unset: each signal releases one waiter, and signals sent while it
    // is already set merge into one.
    event->handle = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    return event;
}

void SignalEvent(Event* event) { SetEvent(event->handle); }

// A negative timeout waits without limit, zero only polls; a timeout and a failed wait both give
// false.
bool WaitForEvent(Event* event, int timeoutMs) {
    DWORD limit = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    return WaitForSingleObject(event->handle, limit) == WAIT_OBJECT_0;
}

namespace {
struct ThreadStart {
    void (*body)(void*);
    void* argument;
};

DWORD WINAPI ThreadEntry(LPVOID parameter) {
    // The new thread owns the heap block, since StartThread may return before this runs.
    ThreadStart start = *static_cast<ThreadStart*>(parameter);
    delete static_cast<ThreadStart*>(parameter);
    start.body(start.argument);
    return 0;
}
}  // namespace

bool StartThread(void (*body)(void*), void* argument, size_t stackCommit) {
    ThreadStart* start = new ThreadStart{body, argument};
    // The size is a commit size; CreateThread reserves the executable's
    // default reservation above it.
    HANDLE thread = CreateThread(nullptr, stackCommit, ThreadEntry, start, 0, nullptr);
    if (!thread) {
        delete start;
        return false;
    }
    CloseHandle(thread);
    return true;
}

void SleepMs(int ms) { Sleep(static_cast<DWORD>(ms)); }
