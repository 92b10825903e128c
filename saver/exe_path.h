#pragma once
#include <cstddef>

// The path buffer of the launcher: 256 bytes, terminated.
const size_t kViewerPathSize = 256;

// Reads "exePath" into path (kViewerPathSize bytes).  False when the key or
// the value is missing or unreadable, is not a plain string, is empty, or
// does not fit the buffer with its terminating zero.
bool ReadViewerPath(char* path);
