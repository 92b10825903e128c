#pragma once
#include <string>

// Writing the settings file.  The user's file is shared with other
// programs' sections and rewritten at every close, so it must never be left
// half written: a full disk, a crash or a kill during the save leaves the
// old file as it was.

enum ProfileWrite {
    PROFILE_WRITTEN,
    PROFILE_READ_ONLY,  // the file or its folder may not be written
    PROFILE_DISK_FULL,  // no room for the new file: the old one is kept
    PROFILE_FAILED      // any other failure: the old file is kept
};

// Replaces the file's content with bytes in one step: the new file is
// written whole beside the old one, flushed to the disk and then moved over
// it, so the file on disk is at every moment either the old one or the new
// one.  A failure removes the new file.
ProfileWrite ReplaceProfileFile(const char* path, const std::string& bytes);

// Whether anything is at path, or may be: only a name that surely names
// nothing is false.  A settings file that is there but cannot be opened
// (another program holds it, or it is no regular file) must not be taken
// for a missing one and replaced by a file holding only our keys.
bool ProfilePathTaken(const char* path);
