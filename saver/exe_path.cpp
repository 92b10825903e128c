#include "saver/exe_path.h"

#include <cstring>

#include "saver/registry_seam.h"

namespace {
// Where the installed viewer is: the text value "exePath" under
// HKEY_LOCAL_MACHINE\Software\Quorvel\Quorvel.
const char kViewerKey[] = "Software\\Quorvel\\Quorvel";
const char kViewerValue[] = "exePath";
}  // namespace

bool ReadViewerPath(char* path) {
    path[0] = 0;
    // Reading is all the launcher does: asking for more rights is refused to
    // standard users on current Windows, who would then be told the viewer
    // is missing.
    uintptr_t key = 0;
    if (!OpenMachineKey(kViewerKey, kKeyQueryValue, &key)) return false;
    uint32_t type = 0;
    uint32_t size = kViewerPathSize;
    unsigned char data[kViewerPathSize];
    bool read = QueryKeyValue(key, kViewerValue, &type, data, &size);
    CloseMachineKey(key);
    if (!read || type != kRegSz || size > kViewerPathSize) return false;
    // The registry does not promise a terminating zero: a value written
    // without one must not run on into whatever follows the buffer.
    size_t length = 0;
    while (length < size && data[length] != 0) ++length;
    if (length == 0 || length >= kViewerPathSize) return false;
    std::memcpy(path, data, length);
    path[length] = 0;
    return true;
}

namespace {
char Folded(char c) {
    if (c == '/') return '\\';
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (Folded(*a) != Folded(*b)) return false;
    }
    return *a == *b;
}
}  // namespace

bool ViewerPathAllowed(const char* path, const char* ownPath) {
    size_t length = std::strlen(path);
    // The name part must be more than the extension.
    if (length < 5 || !SameText(path + length - 4, ".exe") || Folded(path[length - 5]) == '\\') return false;
    return !SameText(path, ownPath);
}
