// The Rexx interpreter on POSIX systems: Regina's shared library, one
// library for all four entry points.
#include "platform/rexx_binding.h"

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {
// The versioned name first: the unversioned link exists only where the
// development files are installed.
const char* const kLibraryNames[] = {"libregina.so.3", "libregina.so"};

const char* boundName = "";
RexxEntryPoints real = {};

typedef RexxUlong(REXX_ENTRY* FreeMemoryCall)(void* memory);
FreeMemoryCall freeMemory = nullptr;

// Results come from the interpreter's own allocator when it exports its
// release call; otherwise from malloc.
void ReleaseResult(char* characters) {
    if (freeMemory) {
        freeMemory(characters);
    } else {
        free(characters);
    }
}

// The interpreter installs handlers for these signals when it first serves
// a thread, and leaves them installed.  The process's own handling (Ctrl+C
// halting a macro, SIGTERM ending the program) must survive that, so every
// call into the interpreter puts the dispositions back as they were.
const int kKeptSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct SignalKeeper {
    struct sigaction saved[sizeof kKeptSignals / sizeof kKeptSignals[0]];
    SignalKeeper() {
        for (size_t i = 0; i < sizeof kKeptSignals / sizeof kKeptSignals[0]; ++i) {
            sigaction(kKeptSignals[i], nullptr, &saved[i]);
        }
    }
    ~SignalKeeper() {
        for (size_t i = 0; i < sizeof kKeptSignals / sizeof kKeptSignals[0]; ++i) {
            sigaction(kKeptSignals[i], &saved[i], nullptr);
        }
    }
    SignalKeeper(const SignalKeeper&) = delete;
    SignalKeeper& operator=(const SignalKeeper&) = delete;
};

// Regina offers no working halt exit, and RexxSetHalt raises HALT only in
// the program of the thread that calls it (it ignores its process and
// thread).  So a halt asked for on another thread reaches the program as a
// signal sent to the thread inside RexxStart, whose handler calls
// RexxSetHalt there.  One thread at a time runs programs.

// A real-time signal: nothing else in the process uses one.
int HaltSignal() { return SIGRTMIN + 2; }

std::once_flag haltSignalInstalled;
std::mutex runnerLock;
pthread_t runner;          // under runnerLock
bool runnerArmed = false;  // under runnerLock
// Each outermost program is one generation: a signal that was sent for an
// earlier program and is delivered late is ignored.
std::atomic<unsigned> armedGeneration{0};
std::atomic<unsigned> requestedGeneration{0};
std::atomic<bool (*)()> haltTaker{nullptr};

// Written only by the thread that runs programs and its signal handler.
volatile sig_atomic_t startDepth = 0;
volatile sig_atomic_t haltMayBePending = 0;
// Regina sets a thread up at the first call it serves there; RexxSetHalt
// would do that set-up itself (allocating) if the signal came first.
thread_local bool servedHere = false;

void OnHaltSignal(int) {
    int savedErrno = errno;
    if (startDepth > 0 && requestedGeneration.load() == armedGeneration.load()) {
        bool (*take)() = haltTaker.load();
        if (take && take()) {
            real.setHalt(0, 0);
            haltMayBePending = 1;
        }
    }
    errno = savedErrno;
}

void InstallHaltSignal() {
    struct sigaction action = {};
    action.sa_handler = OnHaltSignal;
    sigemptyset(&action.sa_mask);
    // The program's own system calls (file reads, command waits) carry on.
    action.sa_flags = SA_RESTART;
    sigaction(HaltSignal(), &action, nullptr);
}

void InterruptProgram(bool (*takeHalt)()) {
    std::lock_guard<std::mutex> hold(runnerLock);
    if (!runnerArmed) return;
    haltTaker.store(takeHalt);
    requestedGeneration.store(armedGeneration.load());
    pthread_kill(runner, HaltSignal());
}

void ArmRunner() {
    std::call_once(haltSignalInstalled, InstallHaltSignal);
    std::lock_guard<std::mutex> hold(runnerLock);
    runner = pthread_self();
    armedGeneration.fetch_add(1);
    runnerArmed = true;
}

void DisarmRunner() {
    std::lock_guard<std::mutex> hold(runnerLock);
    runnerArmed = false;
    armedGeneration.fetch_add(1);
}

RexxLong REXX_ENTRY QuietExit(RexxLong, RexxLong, void*) { return RXEXIT_HANDLED; }

// A halt raised after a program's last clause stays with the thread and
// would end its next program before that program's first clause.  A
// one-clause program takes it, with its error message swallowed.
void DrainHalt() {
    real.registerExit("QVQUIET", QuietExit, nullptr);
    char source[] = "nop";
    RxString inStorage[2] = {{3, source}, {0, nullptr}};
    RxSysExit exits[] = {{"QVQUIET", RXSIO}, {nullptr, RXENDLST}};
    short returnCode = 0;
    RxString result = {0, nullptr};
    real.start(0, nullptr, "halt", inStorage, nullptr, RXCOMMAND, exits, &returnCode, &result);
    if (result.pointer) ReleaseResult(result.pointer);
    // The interpreter hands back the tokenised program in the second
    // element; it is the caller's to free.
    if (inStorage[1].pointer) ReleaseResult(inStorage[1].pointer);
}

RexxLong REXX_ENTRY KeptStart(RexxLong argumentCount, RxString* arguments, const char* programName,
                              RxString* inStorage, const char* environment, RexxLong callType, RxSysExit* exits,
                              short* returnCode, RxString* result) {
    SignalKeeper keep;
    bool outermost = startDepth == 0;
    bool interruptible = outermost && servedHere && real.setHalt;
    if (interruptible) ArmRunner();
    startDepth = startDepth + 1;
    RexxLong rc = real.start(argumentCount, arguments, programName, inStorage, environment, callType, exits,
                             returnCode, result);
    startDepth = startDepth - 1;
    if (interruptible) DisarmRunner();
    if (outermost && haltMayBePending) {
        haltMayBePending = 0;
        DrainHalt();
    }
    servedHere = true;
    return rc;
}

RexxUlong REXX_ENTRY KeptVariablePool(ShvBlock* request) {
    SignalKeeper keep;
    RexxUlong rc = real.variablePool(request);
    servedHere = true;
    return rc;
}

RexxUlong REXX_ENTRY KeptRegisterSubcom(const char* environment, RexxSubcomHandler handler,
                                        unsigned char* userArea) {
    SignalKeeper keep;
    RexxUlong rc = real.registerSubcom(environment, handler, userArea);
    servedHere = true;
    return rc;
}

RexxUlong REXX_ENTRY KeptRegisterExit(const char* exitName, RexxExitHandler handler, unsigned char* userArea) {
    SignalKeeper keep;
    RexxUlong rc = real.registerExit(exitName, handler, userArea);
    servedHere = true;
    return rc;
}

RexxUlong REXX_ENTRY KeptSetHalt(RexxLong process, RexxLong thread) {
    SignalKeeper keep;
    RexxUlong rc = real.setHalt(process, thread);
    haltMayBePending = 1;
    servedHere = true;
    return rc;
}

template <typename T>
bool Find(void* library, const char* name, T* entry) {
    *entry = reinterpret_cast<T>(dlsym(library, name));
    return *entry != nullptr;
}
}  // namespace

bool BindRexx(RexxEntryPoints* out) {
    *out = RexxEntryPoints{};
    if (!real.start) {
        for (const char* name : kLibraryNames) {
            // Once bound, never closed: the interpreter keeps per-thread
            // state with destructors that must find their code at thread exit.
            void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (!library) continue;
            RexxEntryPoints found = {};
            bool all = Find(library, "RexxStart", &found.start) &&
                       Find(library, "RexxVariablePool", &found.variablePool) &&
                       Find(library, "RexxRegisterSubcomExe", &found.registerSubcom) &&
                       Find(library, "RexxRegisterExitExe", &found.registerExit);
            if (!all) {
                dlclose(library);
                continue;
            }
            Find(library, "RexxSetHalt", &found.setHalt);
            Find(library, "RexxFreeMemory", &freeMemory);
            real = found;
            boundName = name;
            break;
        }
        if (!real.start) return false;
    }
    out->start = KeptStart;
    out->variablePool = KeptVariablePool;
    out->registerSubcom = KeptRegisterSubcom;
    out->registerExit = KeptRegisterExit;
    out->setHalt = real.setHalt ? KeptSetHalt : nullptr;
    out->releaseResult = ReleaseResult;
    out->interruptProgram = real.setHalt ? InterruptProgram : nullptr;
    return true;
}

const char* RexxInterpreterName() { return boundName; }
