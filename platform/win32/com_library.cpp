/*
 * Forwards three COM calls through one table of function pointers, which the first call to any of
 * them fills. The table is either complete or all null. If binding fails it is not tried again:
 * the two calls with a result keep returning CO_E_DLLNOTFOUND, and ComUninitialize does nothing.
 */
#include "platform/win32/com_library.h"

#include "platform/win32/system_library.h"

namespace {

struct ComEntries {
    decltype(&CoInitializeEx) initialize = nullptr;
    decltype(&CoCreateInstance) create = nullptr;
    decltype(&CoUninitialize) uninitialize = nullptr;
};

// Bound once, by whichever decoding thread comes first; the library stays
// loaded for the life of the process.
const ComEntries& Bound() {
    // Threads that arrive while the first is still binding wait here until the table is finished.
    static const ComEntries entries = [] {
        ComEntries found;
        HMODULE library = LoadSystemLibrary("ole32.dll");
        if (!library) return found;
        found.initialize = LibraryFunction<decltype(&CoInitializeEx)>(library, "CoInitializeEx");
        found.create = LibraryFunction<decltype(&CoCreateInstance)>(library, "CoCreateInstance");
        found.uninitialize = LibraryFunction<decltype(&CoUninitialize)>(library, "CoUninitialize");
        // One missing function empties the whole table, so no thread can join COM without a way to
        // leave it.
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
