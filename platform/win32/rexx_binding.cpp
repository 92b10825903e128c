// The Rexx interpreter on Windows: RexxStart and RexxVariablePool live in
// REXX.DLL, the registration calls in REXXAPI.DLL.
#include "platform/rexx_binding.h"

#include <windows.h>

#include "platform/win32/system_library.h"

namespace {
char boundName[MAX_PATH] = "";
RexxEntryPoints bound = {};

// Result strings are allocated by the interpreter with the global heap.
void ReleaseResult(char* characters) { GlobalFree(characters); }

template <typename T>
bool Find(HMODULE library, const char* name, T* entry) {
    *entry = LibraryFunction<T>(library, name);
    return *entry != nullptr;
}
}  // namespace

bool BindRexx(RexxEntryPoints* out) {
    *out = RexxEntryPoints{};
    if (!bound.start) {
        // REXXAPI.DLL first: REXX.DLL may depend on it, and the loaded
        // module is then the one it finds.
        HMODULE api = LoadLibraryA("REXXAPI.DLL");
        HMODULE rexx = api ? LoadLibraryA("REXX.DLL") : nullptr;
        RexxEntryPoints found = {};
        bool all = rexx && Find(rexx, "RexxStart", &found.start) &&
                   Find(rexx, "RexxVariablePool", &found.variablePool) &&
                   Find(api, "RexxRegisterSubcomExe", &found.registerSubcom) &&
                   Find(api, "RexxRegisterExitExe", &found.registerExit);
        if (!all) {
            if (rexx) FreeLibrary(rexx);
            if (api) FreeLibrary(api);
            return false;
        }
        Find(api, "RexxSetHalt", &found.setHalt);
        found.releaseResult = ReleaseResult;
        // Both stay loaded for the rest of the process.
        if (GetModuleFileNameA(rexx, boundName, sizeof boundName) == 0) lstrcpynA(boundName, "REXX.DLL", MAX_PATH);
        bound = found;
    }
    *out = bound;
    return true;
}

const char* RexxInterpreterName() { return boundName; }
