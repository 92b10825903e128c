#include "platform/cache_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace {
// Made private, as the base directory rules ask of a cache folder; one that
// is there already keeps its rights.
bool FolderReady(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0) return true;
    struct stat info;
    return errno == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

bool UserCacheFolder(std::string* folder, bool make) {
    // A relative XDG_CACHE_HOME is to be ignored: it would put the cache
    // wherever the program happened to be started.
    std::string base;
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (cacheHome && cacheHome[0] == '/') {
        base = cacheHome;
    } else if (home && home[0] == '/') {
        base = std::string(home) + "/.cache";
    } else {
        return false;
    }
    std::string path = base + "/quorvel";
    if (make && (!FolderReady(base) || !FolderReady(path))) return false;
    *folder = path;
    return true;
}
