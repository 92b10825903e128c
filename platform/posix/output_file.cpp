/*
 * Writes a file under a temporary name and then renames it over the target, so the target name
 * does not show a half-written file. The order is to resolve the target, create the file beside
 * it, write, then rename, or remove the temporary file on failure. Most failures leave their text
 * in reason, while WritePieces returns an errno value, 0 for success.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
std::atomic<unsigned> temporaryCount{0};

bool Fail(std::string* reason, const char* text) {
    *reason = text;
    return false;
}
}  // namespace

// A path that does not exist yet is accepted as it stands. A link whose destination is missing
// fails, because lstat finds the link but realpath cannot follow it.
bool ResolveOutputTarget(const std::string& path, std::string* target, std::string* reason) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return Fail(reason, strerror(errno));
        *target = path;
        return true;
    }
    *target = path;
    if (S_ISLNK(st.st_mode)) {
        // Renaming over the link would replace the link, not the picture
        // it names.
        char resolved[PATH_MAX];
        if (!realpath(path.c_str(), resolved)) return Fail(reason, strerror(errno));
        *target = resolved;
        if (stat(resolved, &st) != 0) return Fail(reason, strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return Fail(reason, "not a regular file");
    return true;
}

// The new file shares the target's folder because rename cannot cross file systems. O_EXCL refuses
// a name already in use, and the next attempt draws a new count.
FILE* CreateFileBeside(const std::string& target, std::string* temporary, std::string* reason) {
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    struct stat old;
    bool keepMode = stat(target.c_str(), &old) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Hidden and without the picture's extension: a program watching
        // the folder for pictures takes no notice of it.
        std::string name = folder + "." + base + "." + std::to_string(getpid()) + "-" +
                           std::to_string(temporaryCount.fetch_add(1)) + ".tmp";
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            *reason = strerror(errno);
            return nullptr;
        }
        // The umask trims the mode given to open but not the one given to fchmod, so the old
        // file's rights carry over exactly.
        if (keepMode) fchmod(fd, old.st_mode & 07777);
        FILE* file = fdopen(fd, "wb");
        if (!file) {
            *reason = strerror(errno);
            close(fd);
            unlink(name.c_str());
            return nullptr;
        }
        *temporary = name;
        return file;
    }
    *reason = strerror(EEXIST);
    return nullptr;
}

int WritePieces(FILE* file, const FilePiece* pieces, size_t count) {
    // writev goes past the stream's buffer, so bytes still held there must go out first to keep
    // their place.
    if (fflush(file) != 0) return errno != 0 ? errno : EIO;
    const int fd = fileno(file);
    std::vector<iovec> left;
    left.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (pieces[i].size > 0) left.push_back(iovec{const_cast<void*>(pieces[i].data), pieces[i].size});
    }
    size_t next = 0;
    while (next < left.size()) {
        // writev rejects more than IOV_MAX entries in one call.
        const size_t batch = left.size() - next < size_t{IOV_MAX} ? left.size() - next : size_t{IOV_MAX};
        ssize_t written = writev(fd, left.data() + next, static_cast<int>(batch));
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;
        // A short write (a disk filling up, a signal) goes on where it ended.
        size_t done = static_cast<size_t>(written);
        while (done > 0 && done >= left[next].iov_len) done -= left[next++].iov_len;
        // With pieces of 10 and 20 bytes and 15 written, the first is dropped and the second goes
        // on 5 bytes in, with 15 left.
        if (done > 0) {
            left[next].iov_base = static_cast<char*>(left[next].iov_base) + done;
            left[next].iov_len -= done;
        }
    }
    return 0;
}

bool ReplaceWithFile(const std::string& temporary, const std::string& target, std::string* reason) {
    if (rename(temporary.c_str(), target.c_str()) == 0) return true;
    return Fail(reason, strerror(errno));
}

void RemoveTemporaryFile(const std::string& temporary) { unlink(temporary.c_str()); }
