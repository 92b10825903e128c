#pragma once
#include <string>

// The folder of this user's cached data, made when it is missing: files
// that only save time, made again when absent, and safe to delete at any
// moment.  False when there is none and none can be made (no home folder,
// a read-only disk); the caller then does without.
bool UserCacheFolder(std::string* folder);
