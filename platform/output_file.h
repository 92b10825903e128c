#pragma once
#include <cstdio>
#include <string>

// A picture file is written beside its target under a name of its own and
// put in the target's place only when it is whole, so that a reader (a
// wallpaper setter, a web server) sees the old picture or the new one and
// never a part of either, and a failed write leaves the old one.

// Where the picture for path goes: path itself, or the file a symbolic link
// names.  False, with the reason, when path names something other than a
// regular file or a new one (a FIFO, a device, a folder): opening such a
// thing may wait for good or never hold a picture.
bool ResolveOutputTarget(const std::string& path, std::string* target, std::string* reason);

// Creates a new, empty file beside target, opened for binary writing, and
// gives its name; the mode of an existing target is kept.  Null, with the
// reason, when it cannot.
FILE* CreateFileBeside(const std::string& target, std::string* temporary, std::string* reason);

// A piece of what goes into a file.
struct FilePiece {
    const void* data;
    size_t size;
};

// Writes the pieces in order to a file that has no stream buffer in use,
// in as few system calls as the system allows: a picture's rows go from
// the bitmap to the file without being copied together first.  0 when all
// were written, else the error number of the failure.
int WritePieces(FILE* file, const FilePiece* pieces, size_t count);

// Puts the closed temporary file in target's place in one step.  False,
// with the reason, when it cannot; the temporary file is then still there.
bool ReplaceWithFile(const std::string& temporary, const std::string& target, std::string* reason);

// Removes a temporary file that will not be used.
void RemoveTemporaryFile(const std::string& temporary);
