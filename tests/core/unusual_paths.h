#pragma once
// Paths that name something other than a regular file, for the tests of
// every place that opens a file a user names.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// zeros.  Returns "" when it was made, else why not.
//
// Up to 64 MiB the zeros are written out.  Only larger files are extended
// with resize_file, taking no room where the file system allows: on
// Windows that runs the runtime's ftruncate64, which before extending walks
// every volume of the system for its serial number and free space.  Under
// Wine those questions go to the mount manager, a service in another
// process that a fresh prefix starts in the background, and a busy machine
// had the walk fail now and then; whether a file can be extended then
// depends on the whole system instead of on the file.
inline std::string MakeLongFile(const std::string& path, const std::string& head, uintmax_t size) {
    const uintmax_t kWrittenLimit = uintmax_t(64) << 20;
    std::error_code error;
    std::filesystem::remove(path, error);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "cannot create " + path + ": " + std::strerror(errno);
    bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size();
    if (size <= kWrittenLimit) {
        static const char zeros[1 << 16] = {};
        for (uintmax_t left = size > head.size() ? size - head.size() : 0; ok && left > 0;) {
            size_t count = left < sizeof zeros ? static_cast<size_t>(left) : sizeof zeros;
            ok = std::fwrite(zeros, 1, count, file) == count;
            left -= count;
        }
    }
    std::string why = ok ? "" : std::string("cannot write ") + path + ": " + std::strerror(errno);
    if (std::fclose(file) != 0 && why.empty()) why = std::string("cannot close ") + path + ": " + std::strerror(errno);
    if (!why.empty() || size <= kWrittenLimit) return why;
    std::filesystem::resize_file(path, size, error);
    return error ? "cannot extend " + path + " to " + std::to_string(size) + " bytes: " + error.message() : "";
}
