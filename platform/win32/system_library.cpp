/*
 * Loads a library by a full path built on the system folder, or gives null when either step fails.
 */
#include "platform/win32/system_library.h"

#include <string>

HMODULE LoadSystemLibrary(const char* name) {
    char folder[MAX_PATH];
    UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::string path = std::string(folder, length) + "\\" + name;
    return LoadLibraryA(path.c_str());
}
