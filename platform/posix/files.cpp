/*
 * Wraps the system's file calls: OpenRegularFile stores a descriptor that the reads use until
 * CloseRegularFile, while the write time is looked up by path alone.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool FileLastWriteTime(const char* path, uint64_t* time) {
    struct stat info;
    if (stat(path, &info) != 0) return false;
    *time = static_cast<uint64_t>(info.st_mtim.tv_sec) * 1000000000ULL + static_cast<uint64_t>(info.st_mtim.tv_nsec);
    return true;
}

bool OpenRegularFile(const char* path, RegularFile* file) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    // Tests the open descriptor, not the path, so the file checked is the one later read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        close(fd);
        return false;
    }
    file->handle = fd;
    file->size = static_cast<uint64_t>(info.st_size);
    return true;
}

size_t ReadRegularFile(RegularFile* file, void* buffer, size_t count) {
    size_t got = 0;
    // One read may return less than asked, so this repeats until count, the end or an error; bytes
    // got before an error still count.
    while (got < count) {
        ssize_t n = read(static_cast<int>(file->handle), static_cast<char*>(buffer) + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

void CloseRegularFile(RegularFile* file) {
    if (file->handle >= 0) close(static_cast<int>(file->handle));
    // With -1 stored, a second close does nothing instead of closing a reused descriptor number.
    file->handle = -1;
}

bool PathHasFolder(const char* path) { return std::strchr(path, '/') != nullptr; }
