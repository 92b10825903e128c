#include "platform/files.h"

#include <sys/stat.h>

bool FileLastWriteTime(const char* path, uint64_t* time) {
    struct stat info;
    if (stat(path, &info) != 0) return false;
    *time = static_cast<uint64_t>(info.st_mtim.tv_sec) * 1000000000ULL + static_cast<uint64_t>(info.st_mtim.tv_nsec);
    return true;
}
