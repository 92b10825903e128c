#pragma once
#include <cstdint>

// The last-write time of a file, in the system's own units; false when the
// file cannot be opened.  Only compared for equality.
bool FileLastWriteTime(const char* path, uint64_t* time);
