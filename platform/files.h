#pragma once
#include <cstddef>
#include <cstdint>

// The last-write time of a file, in the system's own units; false when the
// file cannot be opened.  Only compared for equality.
bool FileLastWriteTime(const char* path, uint64_t* time);

// Every file named by a user (images, macros) is opened through here.  The
// open never waits: a FIFO, a device or a folder is refused as a file that
// cannot be opened, rather than blocking the thread for good or feeding it
// endless data.
struct RegularFile {
    intptr_t handle;  // the system's handle; only the platform's own files use it
    uint64_t size;    // bytes, as found when the file was opened
};

// False when the path does not name a regular file that can be read.
bool OpenRegularFile(const char* path, RegularFile* file);
// Reads up to count bytes from the current position; the count read, 0 at
// the end or on a failure.
size_t ReadRegularFile(RegularFile* file, void* buffer, size_t count);
void CloseRegularFile(RegularFile* file);

// Whether a file's name has a folder part in the system's own terms: the
// file is then found by its path and never looked up along a search path.
bool PathHasFolder(const char* path);
