#pragma once
#include <cstddef>

// Threads, events and locks.  Windows objects on Windows, the standard
// library elsewhere; callers never know which.

struct Lock;   // a critical section
struct Event;  // an auto-reset event

Lock* NewLock();
void EnterLock(Lock* lock);
void LeaveLock(Lock* lock);

Event* NewAutoEvent();
void SignalEvent(Event* event);
// Waits at most timeoutMs (negative: no limit).  True when signalled.
bool WaitForEvent(Event* event, int timeoutMs);

// Starts a detached thread.  stackCommit is the Windows commit size; other
// platforms use their default stack.  False when the thread cannot start.
bool StartThread(void (*body)(void*), void* argument, size_t stackCommit);

void SleepMs(int ms);

struct LockGuard {
    Lock* lock;
    explicit LockGuard(Lock* l) : lock(l) { EnterLock(lock); }
    ~LockGuard() { LeaveLock(lock); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;
};
