#pragma once
#include <string>

// Puts the globe back into the state of a freshly started program (the
// defaults of a new main window, errorBox OFF so that messages land on the
// recorded console) and clears every recording.
void ResetGlobe();
// Frees every list record and zeroes the counters.
void ClearLists();

// A path in the temporary directory; each test uses names of its own, since
// CTest runs tests in parallel processes.
std::string ScratchPath(const std::string& name);
void WriteFile(const std::string& path, const std::string& contents);
