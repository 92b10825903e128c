#include "platform/interrupts.h"

#include <pthread.h>
#include <signal.h>

#include <cstring>

#include "platform/sync.h"

namespace {
void (*endHandler)(int) = nullptr;
sigset_t endSignals;

void WatchSignals(void*) {
    while (true) {
        int signal = 0;
        if (sigwait(&endSignals, &signal) == 0) endHandler(signal);
    }
}
}  // namespace

namespace {
void MaskInterrupt(int how) {
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(how, &interrupt, nullptr);
}
}  // namespace

void HoldInterrupts() { MaskInterrupt(SIG_BLOCK); }

void InstallInterruptHandler(void (*handler)(int)) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read waiting for standard input must give way.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    MaskInterrupt(SIG_UNBLOCK);
}

bool WatchEndSignals(void (*handler)(int)) {
    endHandler = handler;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGHUP);
    // Every thread started later inherits the mask, so only the watcher
    // ever takes these signals.
    if (pthread_sigmask(SIG_BLOCK, &endSignals, nullptr) != 0) return false;
    return StartThread(WatchSignals, nullptr, 0);
}

void IgnoreTerminalStops() {
    signal(SIGTTIN, SIG_IGN);
    signal(SIGTTOU, SIG_IGN);
}
