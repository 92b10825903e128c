#include "platform/profile.h"

#include <windows.h>

namespace {
// A name without a folder would be looked for in the Windows directory;
// quorvel-cli is given names relative to the current directory.
bool FullPath(const char* file, char* full, DWORD size) {
    DWORD length = GetFullPathNameA(file, size, full, nullptr);
    return length > 0 && length < size;
}
}  // namespace

size_t ReadProfileValue(const char* file, const char* section, const char* key, char* buffer, size_t size) {
    if (size == 0) return 0;
    buffer[0] = '\0';
    char full[MAX_PATH];
    if (!FullPath(file, full, sizeof full)) return 0;
    DWORD limit = size > 0xFFFF ? 0xFFFF : static_cast<DWORD>(size);
    return GetPrivateProfileStringA(section, key, "", buffer, limit, full);
}

bool WriteProfileValue(const char* file, const char* section, const char* key, const char* value) {
    char full[MAX_PATH];
    if (!FullPath(file, full, sizeof full)) return false;
    return WritePrivateProfileStringA(section, key, value, full) != 0;
}
