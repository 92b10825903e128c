#pragma once
// Paths that name something other than a regular file, for the tests of
// every place that opens a file a user names.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A fresh, empty folder at the path.
inline bool MakeFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::remove_all(path, error);
    return std::filesystem::create_directory(path, error);
}

// A FIFO at the path, where the system has them; false elsewhere, and the
// caller skips that case.
inline bool MakeFifo(const std::string& path) {
    std::error_code error;
    // A drive letter or a backslash: a Windows path, where no mkfifo exists.
    if (path.find_first_of(":\\") != std::string::npos || !std::filesystem::exists("/bin/sh", error)) return false;
    std::filesystem::remove(path, error);
    return std::system(("mkfifo '" + path + "'").c_str()) == 0;
}

// A file of the given size whose text begins with head; the rest reads as
// zeros and, where the file system allows, takes no room.
inline bool MakeLongFile(const std::string& path, const std::string& head, uintmax_t size) {
    std::error_code error;
    std::filesystem::remove(path, error);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size();
    ok = std::fclose(file) == 0 && ok;
    std::filesystem::resize_file(path, size, error);
    return ok && !error;
}
