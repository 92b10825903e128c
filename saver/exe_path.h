#pragma once
#include <cstddef>

// The path buffer of the launcher: 256 bytes, terminated.
const size_t kViewerPathSize = 256;

// Reads "exePath" into path (kViewerPathSize bytes).  False when the key or
// the value is missing or unreadable, is not a plain string, is empty, or
// does not fit the buffer with its terminating zero.
bool ReadViewerPath(char* path);

// Whether the launcher may start the program at path: only a program file
// (".exe"), and not the launcher itself (ownPath, compared without regard to
// case or to the kind of slash).  A value naming the launcher, or a batch
// file that runs it, would start launchers without end.
bool ViewerPathAllowed(const char* path, const char* ownPath);
