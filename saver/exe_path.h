#pragma once
#include <cstddef>

// Where the installed viewer is: the text value "exePath" under
// HKEY_LOCAL_MACHINE\Software\Quorvel\Quorvel.
extern const char* const kViewerKey;
extern const char* const kViewerValue;

// The path buffer of the launcher: 256 bytes, terminated.
const size_t kViewerPathSize = 256;

// Reads "exePath" into path (kViewerPathSize bytes).  False when the key or
// the value is missing or unreadable, is not a plain string, is empty, or
// does not fit the buffer with its terminating zero.
bool ReadViewerPath(char* path);
