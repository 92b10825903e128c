#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
ProfileWrite FromErrno(int error) {
    if (error == ENOSPC || error == EDQUOT) return PROFILE_DISK_FULL;
    if (error == EACCES || error == EPERM || error == EROFS) return PROFILE_READ_ONLY;
    return PROFILE_FAILED;
}

bool WriteAll(int fd, const std::string& bytes, int* error) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename itself is only durable once the folder is flushed too.
void SyncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}
}  // namespace

ProfileWrite ReplaceProfileFile(const char* path, const std::string& bytes) {
    // A linked settings file is replaced where it really lies; the link stays.
    std::string target = path;
    char resolved[PATH_MAX];
    struct stat info;
    bool exists = lstat(path, &info) == 0;
    if (exists && S_ISLNK(info.st_mode) && realpath(path, resolved)) {
        target = resolved;
        exists = stat(resolved, &info) == 0;
    }
    if (exists && !S_ISREG(info.st_mode)) return PROFILE_FAILED;
    // Moving a new file over a read-only one would succeed in a writable folder.
    if (exists && access(target.c_str(), W_OK) != 0) return FromErrno(errno);

    // Each process its own new file, so that two saves at once cannot mix.
    std::string temporary = target + "." + std::to_string(getpid()) + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0) return FromErrno(errno);
    int error = 0;
    bool ok = WriteAll(fd, bytes, &error);
    // The old file's rights carry over; a new file gets the usual ones.
    if (ok && exists && fchmod(fd, info.st_mode & 07777) != 0) ok = false, error = errno;
    if (ok && fsync(fd) != 0) ok = false, error = errno;
    if (close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) ok = false, error = errno;
    if (!ok) {
        unlink(temporary.c_str());
        return FromErrno(error);
    }
    SyncFolderOf(target);
    return PROFILE_WRITTEN;
}

bool ProfilePathTaken(const char* path) {
    struct stat info;
    return lstat(path, &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}
