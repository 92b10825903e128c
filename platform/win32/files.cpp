/*
 * Reads disk files through Win32 handles, which RegularFile carries as an integer. OpenRegularFile
 * sets handle and size, each ReadRegularFile goes on from the handle's file position, and
 * CloseRegularFile ends the use. The write-time query and the path test need no open file.
 */
#include "platform/files.h"

#include <windows.h>

#include <cstring>

bool FileLastWriteTime(const char* path, uint64_t* time) {
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME written;
    BOOL ok = GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    if (!ok) return false;
    *time = (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
    return true;
}

bool OpenRegularFile(const char* path, RegularFile* file) {
    // A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS; a pipe,
    // console or serial port opens but is no disk file.
    HANDLE handle =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(handle);
        return false;
    }
    file->handle = reinterpret_cast<intptr_t>(handle);
    file->size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

size_t ReadRegularFile(RegularFile* file, void* buffer, size_t count) {
    HANDLE handle = reinterpret_cast<HANDLE>(file->handle);
    size_t got = 0;
    while (got < count) {
        // ReadFile takes a 32-bit count, so large requests go in steps of at most 1 GiB: 2.5 GiB
        // takes 1, 1 and 0.5.
        DWORD chunk = count - got > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count - got);
        DWORD n = 0;
        // The end of the file and a read error both stop here; the caller sees only a short count.
        if (!ReadFile(handle, static_cast<char*>(buffer) + got, chunk, &n, nullptr) || n == 0) break;
        got += n;
    }
    return got;
}

void CloseRegularFile(RegularFile* file) {
    HANDLE handle = reinterpret_cast<HANDLE>(file->handle);
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
    // The invalid value makes a second close do nothing.
    file->handle = reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE);
}

// The colon counts too: "C:name" is relative to a drive's current folder.
bool PathHasFolder(const char* path) { return std::strpbrk(path, "/\\:") != nullptr; }
