#include "platform/win32/com_library.h"

#include "platform/win32/system_library.h"

namespace {

struct ComEntries {
    decltype(&CoInitializeEx) initialize = nullptr;
    decltype(&CoCreateInstance) create = nullptr;
    decltype(&CoUninitialize) uninitialize = nullptr;
};

template <typename Function>
Function Entry(HMODULE library, const char* name) {
    // Through void*: a FARPROC is no function of this type to the compiler.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Bound once, by whichever decoding thread comes first; the library stays
// loaded for the life of the process.
const ComEntries& Bound() {
    static const ComEntries entries = [] {
        ComEntries found;
        HMODULE library = LoadSystemLibrary("ole32.dll");
        if (!library) return found;
        found.initialize = Entry<decltype(&CoInitializeEx)>(library, "CoInitializeEx");
        found.create = Entry<decltype(&CoCreateInstance)>(library, "CoCreateInstance");
        found.uninitialize = Entry<decltype(&CoUninitialize)>(library, "CoUninitialize");
        if (!found.initialize || !found.create || !found.uninitialize) found = ComEntries{};
        return found;
    }();
    return entries;
}

}  // namespace

HRESULT ComInitialize(DWORD model) {
    const ComEntries& com = Bound();
    return com.initialize ? com.initialize(nullptr, model) : CO_E_DLLNOTFOUND;
}

HRESULT ComCreateInstance(REFCLSID type, REFIID interfaceId, void** object) {
    const ComEntries& com = Bound();
    if (!com.create) return CO_E_DLLNOTFOUND;
    return com.create(type, nullptr, CLSCTX_INPROC_SERVER, interfaceId, object);
}

void ComUninitialize() {
    const ComEntries& com = Bound();
    if (com.uninitialize) com.uninitialize();
}
