/*
 * Replaces a file as a whole: the bytes go into a temporary beside it, are flushed and closed, and
 * only then is the temporary moved over the old file, so a failure before the move leaves the old
 * content in place. Win32 errors are folded into the few ProfileWrite results. A separate check
 * tells whether a path is already occupied.
 */
#include "platform/profile.h"

#include <windows.h>

#include <string>

namespace {
ProfileWrite FromError(DWORD error) {
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return PROFILE_DISK_FULL;
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_SHARING_VIOLATION) {
        return PROFILE_READ_ONLY;
    }
    return PROFILE_FAILED;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        size_t left = bytes.size() - done;
        // At most 1 MiB a call, which also keeps the cast from cutting a 64-bit size: 2.5 MiB go
        // out as 1, 1 and 0.5 MiB.
        DWORD chunk = left > 0x100000 ? 0x100000 : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) return false;
        // Success without progress would loop forever, so it ends here as a full disk.
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += written;
    }
    return true;
}
}  // namespace

ProfileWrite ReplaceProfileFile(const char* path, const std::string& bytes) {
    DWORD attributes = GetFileAttributesA(path);
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return PROFILE_FAILED;
    // Moving a new file over a read-only one must fail as writing it would.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return PROFILE_READ_ONLY;

    // Beside the old file, so that the move stays on its volume; each
    // process its own, so that two saves at once cannot mix.
    std::string temporary = std::string(path) + "." + std::to_string(GetCurrentProcessId()) + ".new";
    HANDLE file =
        CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FromError(GetLastError());
    bool ok = WriteAll(file, bytes) && FlushFileBuffers(file);
    // Read before CloseHandle and DeleteFileA, which can overwrite the last error.
    DWORD error = ok ? 0 : GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        error = GetLastError();
    }
    if (ok && !MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        error = GetLastError();
    }
    if (ok) return PROFILE_WRITTEN;
    DeleteFileA(temporary.c_str());
    return FromError(error);
}

bool ProfilePathTaken(const char* path) {
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return true;
    // Only a missing file or folder counts as free; a path that fails otherwise, say with access
    // denied, is reported as taken.
    DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}
