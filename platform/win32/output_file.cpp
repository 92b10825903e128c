/*
 * Replaces an output file by way of a temporary one in the same folder, so the target keeps its
 * old content until the new one is complete. The target is checked first, then the temporary is
 * created, filled with WritePieces and moved over the target, or deleted when something failed.
 * The stream must be closed before the move, since Windows won't rename a file the C runtime holds
 * open.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {
// Atomic, so threads of one process draw different numbers; the process id in the name separates
// processes.
std::atomic<unsigned> temporaryCount{0};

std::string ErrorText(DWORD error) {
    char text[256] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                  sizeof text, nullptr);
    // System messages end in a full stop and a line break, which would spoil a longer message.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.')) {
        text[--length] = 0;
    }
    return length > 0 ? std::string(text) : "error " + std::to_string(error);
}
}  // namespace

bool ResolveOutputTarget(const std::string& path, std::string* target, std::string* reason) {
    *target = path;
    // No access asked: opening a pipe or a device this way never waits.
    HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A missing file is fine, as it will be created; a missing folder passes too and fails in
        // CreateFileBeside.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
        *reason = ErrorText(error);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    bool regular = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) &&
                   !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
    CloseHandle(handle);
    if (!regular) *reason = "not a regular file";
    return regular;
}

FILE* CreateFileBeside(const std::string& target, std::string* temporary, std::string* reason) {
    // The separator stays with the folder: "out\a.png" gives a temporary like
    // "out\.a.png.1234-0.tmp". Staying in that folder keeps the later move on one volume, where it
    // is a rename.
    size_t slash = target.find_last_of("/\\:");
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folder + "." + base + "." + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(temporaryCount.fetch_add(1)) + ".tmp";
        // _O_EXCL refuses an existing name, so a leftover file is never overwritten and the next
        // number is tried.
        int fd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            *reason = strerror(errno);
            return nullptr;
        }
        FILE* file = _fdopen(fd, "wb");
        // The descriptor still belongs to this function here; once _fdopen succeeds, closing the
        // stream closes it.
        if (!file) {
            *reason = strerror(errno);
            _close(fd);
            DeleteFileA(name.c_str());
            return nullptr;
        }
        *temporary = name;
        return file;
    }
    *reason = strerror(EEXIST);
    return nullptr;
}

int WritePieces(FILE* file, const FilePiece* pieces, size_t count) {
    // No gathering write takes arbitrary pieces here: they are joined a
    // quarter megabyte at a time, so that a picture's rows still take a
    // dozen writes rather than one each.  The buffer is kept for the next
    // call: a picture's rows come in several calls, and fresh memory for
    // each would be faulted in again.
    const size_t kJoined = 256 * 1024;
    thread_local std::vector<char> joined;
    joined.clear();
    joined.reserve(kJoined);
    auto flush = [&]() {
        // fwrite may fail without setting errno; clearing it first lets EIO stand in, so a failure
        // never returns 0.
        errno = 0;
        if (!joined.empty() && fwrite(joined.data(), 1, joined.size(), file) != joined.size()) {
            return errno != 0 ? errno : EIO;
        }
        joined.clear();
        return 0;
    };
    for (size_t i = 0; i < count; ++i) {
        const char* data = static_cast<const char*>(pieces[i].data);
        // With 200 KiB joined, a 100 KiB piece first sends out the 200, so the buffer never
        // outgrows its reserve.
        if (joined.size() + pieces[i].size > kJoined) {
            if (int error = flush()) return error;
        }
        // The buffer is empty by now, flushed above if it held anything, so writing directly keeps
        // the pieces in order.
        if (pieces[i].size >= kJoined) {
            errno = 0;
            if (fwrite(data, 1, pieces[i].size, file) != pieces[i].size) return errno != 0 ? errno : EIO;
            continue;
        }
        joined.insert(joined.end(), data, data + pieces[i].size);
    }
    return flush();
}

bool ReplaceWithFile(const std::string& temporary, const std::string& target, std::string* reason) {
    if (MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    *reason = ErrorText(GetLastError());
    return false;
}

void RemoveTemporaryFile(const std::string& temporary) { DeleteFileA(temporary.c_str()); }
