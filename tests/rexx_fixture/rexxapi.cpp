// REXXAPI.DLL of the test interpreter: keeps the registered handlers.
#include <cstring>

#define QV_FIXTURE_REGISTRY
#include "tests/rexx_fixture/convention.h"
#include "tests/rexx_fixture/registry.h"

namespace {
// Names are stored in place, so 15 characters and the closing zero are the most that fit.
struct Registration {
    char name[16];
    void* handler;
};
// One table serves both subcommand environments and exits, so a name can be registered once across
// the two. The first registrationCount entries are in use, and none is removed while the DLL stays
// loaded.
Registration registrations[8];
int registrationCount = 0;

// Names are compared with case. The search for a duplicate comes before the test for room, so a
// known name gives 10 even when all eight places are taken, and the handler registered first stays
// in force.
RexxUlong Register(const char* name, void* handler) {
    if (!name || !handler || strlen(name) >= sizeof registrations[0].name) return 1;
    for (int i = 0; i < registrationCount; ++i) {
        if (strcmp(registrations[i].name, name) == 0) return 10;  // already registered
    }
    if (registrationCount == 8) return 1002;  // no memory
    strcpy(registrations[registrationCount].name, name);
    registrations[registrationCount].handler = handler;
    ++registrationCount;
    return 0;
}
}  // namespace

extern "C" QV_FIXTURE_API void* FixtureFindHandler(const char* name) {
    for (int i = 0; i < registrationCount; ++i) {
        // A null name matches nothing and so ends in the null result, like an unknown one.
        if (name && strcmp(registrations[i].name, name) == 0) return registrations[i].handler;
    }
    return nullptr;
}

extern "C" __declspec(dllexport) RexxUlong FIXTURE_ENTRY RexxRegisterSubcomExe(const char* environment,
                                                                              void* handler,
                                                                              unsigned char* /*userArea*/) {
    return Register(environment, handler);
}

extern "C" __declspec(dllexport) RexxUlong FIXTURE_ENTRY RexxRegisterExitExe(const char* exitName,
                                                                            void* handler,
                                                                            unsigned char* /*userArea*/) {
    return Register(exitName, handler);
}
