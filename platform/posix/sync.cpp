#include "platform/sync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

struct Lock {
    std::recursive_mutex mutex;  // a critical section may be re-entered by its owner
};

struct Event {
    std::mutex mutex;
    std::condition_variable signalled;
    bool set = false;
};

Lock* NewLock() { return new Lock; }
void EnterLock(Lock* lock) { lock->mutex.lock(); }
void LeaveLock(Lock* lock) { lock->mutex.unlock(); }

Event* NewAutoEvent() { return new Event; }

void SignalEvent(Event* event) {
    {
        std::lock_guard<std::mutex> guard(event->mutex);
        event->set = true;
    }
    event->signalled.notify_one();
}

bool WaitForEvent(Event* event, int timeoutMs) {
    std::unique_lock<std::mutex> guard(event->mutex);
    auto isSet = [event] { return event->set; };
    if (timeoutMs < 0) {
        event->signalled.wait(guard, isSet);
    } else if (!event->signalled.wait_for(guard, std::chrono::milliseconds(timeoutMs), isSet)) {
        return false;
    }
    event->set = false;  // auto-reset: one waiter takes the signal
    return true;
}

bool StartThread(void (*body)(void*), void* argument, size_t /*stackCommit*/) {
    // The Windows commit sizes (4 KB, 32 KB) are far too small for a Linux
    // thread that formats text and walks lists; the default stack is used.
    std::thread worker(body, argument);
    worker.detach();
    return true;
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
