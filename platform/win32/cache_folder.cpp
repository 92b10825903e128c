#include "platform/cache_folder.h"

#include <windows.h>

namespace {
bool FolderReady(const std::string& path) {
    if (CreateDirectoryA(path.c_str(), nullptr)) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

bool UserCacheFolder(std::string* folder, bool make) {
    // From the environment rather than the shell's known folders: loading
    // the shell costs the viewer's start more than the cache saves.
    char base[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", base, sizeof base);
    if (length == 0 || length >= sizeof base) return false;
    std::string path = std::string(base) + "\\Quorvel";
    if (make && !FolderReady(path)) return false;
    path += "\\Cache";
    if (make && !FolderReady(path)) return false;
    *folder = path;
    return true;
}
