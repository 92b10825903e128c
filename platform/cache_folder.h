#pragma once
#include <string>

// The folder of this user's cached data: files that only save time, made
// again when absent, and safe to delete at any moment.  With make, the
// folder is made when it is missing (a reader need not: a missing folder
// holds nothing).  False when there is none, or with make none can be made
// (no home folder, a read-only disk); the caller then does without.
bool UserCacheFolder(std::string* folder, bool make);
