#include "platform/interrupts.h"

#include <csignal>

namespace {
void (*interruptHandler)(int) = nullptr;
void (*endHandler)(int) = nullptr;

// The runtime resets a handler to the default before calling it.
void OnInterrupt(int signal) {
    std::signal(signal, OnInterrupt);
    interruptHandler(signal);
}

// Console control events arrive on a thread of their own.
void OnEnd(int signal) {
    std::signal(signal, OnEnd);
    endHandler(signal);
}
}  // namespace

void HoldInterrupts() {}

void InstallInterruptHandler(void (*handler)(int)) {
    interruptHandler = handler;
    std::signal(SIGINT, OnInterrupt);
}

bool WatchEndSignals(void (*handler)(int)) {
    endHandler = handler;
    std::signal(SIGINT, OnEnd);
    std::signal(SIGTERM, OnEnd);
    return true;
}

void IgnoreTerminalStops() {}
