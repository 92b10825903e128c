#include <windows.h>

#include "saver/registry_seam.h"

// No KEY_WOW64_ flag: a 32-bit launcher reads the 32-bit view and a 64-bit
// one the 64-bit view, which is where install.cmd writes for each.
bool OpenMachineKey(const char* subkey, uint32_t access, uintptr_t* key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey, 0, access, &opened) != ERROR_SUCCESS) return false;
    *key = reinterpret_cast<uintptr_t>(opened);
    return true;
}

bool QueryKeyValue(uintptr_t key, const char* name, uint32_t* type, unsigned char* data, uint32_t* size) {
    DWORD valueType = 0;
    DWORD valueSize = *size;
    LONG rc = RegQueryValueExA(reinterpret_cast<HKEY>(key), name, nullptr, &valueType, data, &valueSize);
    if (rc != ERROR_SUCCESS) return false;
    *type = valueType;
    *size = valueSize;
    return true;
}

void CloseMachineKey(uintptr_t key) { RegCloseKey(reinterpret_cast<HKEY>(key)); }
