#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {
std::atomic<unsigned> temporaryCount{0};

bool Fail(std::string* reason, const char* text) {
    *reason = text;
    return false;
}
}  // namespace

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

bool ReplaceWithFile(const std::string& temporary, const std::string& target, std::string* reason) {
    if (rename(temporary.c_str(), target.c_str()) == 0) return true;
    return Fail(reason, strerror(errno));
}

void RemoveTemporaryFile(const std::string& temporary) { unlink(temporary.c_str()); }
