// The Rexx interpreter on POSIX systems: Regina's shared library, one
// library for all four entry points.
#include "platform/rexx_binding.h"

#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>

namespace {
// The versioned name first: the unversioned link exists only where the
// development files are installed.
const char* const kLibraryNames[] = {"libregina.so.3", "libregina.so"};

const char* boundName = "";
RexxEntryPoints real = {};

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

RexxLong REXX_ENTRY KeptStart(RexxLong argumentCount, RxString* arguments, const char* programName,
                              RxString* inStorage, const char* environment, RexxLong callType, RxSysExit* exits,
                              short* returnCode, RxString* result) {
    SignalKeeper keep;
    return real.start(argumentCount, arguments, programName, inStorage, environment, callType, exits, returnCode,
                      result);
}

RexxUlong REXX_ENTRY KeptVariablePool(ShvBlock* request) {
    SignalKeeper keep;
    return real.variablePool(request);
}

RexxUlong REXX_ENTRY KeptRegisterSubcom(const char* environment, RexxSubcomHandler handler,
                                        unsigned char* userArea) {
    SignalKeeper keep;
    return real.registerSubcom(environment, handler, userArea);
}

RexxUlong REXX_ENTRY KeptRegisterExit(const char* exitName, RexxExitHandler handler, unsigned char* userArea) {
    SignalKeeper keep;
    return real.registerExit(exitName, handler, userArea);
}

RexxUlong REXX_ENTRY KeptSetHalt(RexxLong process, RexxLong thread) {
    SignalKeeper keep;
    return real.setHalt(process, thread);
}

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
    return true;
}

const char* RexxInterpreterName() { return boundName; }
