#pragma once
#include <string>

// Puts the globe back into the state of a freshly started program (the
// defaults of a new main window, errorBox OFF so that messages land on the
// recorded console) and clears every recording.
void ResetGlobe();
// Frees every list record and zeroes the counters.
void ClearLists();

// A path in a folder of this process's own in the temporary directory:
// CTest runs the cases of one fixture in parallel processes.  The folder
// goes when the process ends.
std::string ScratchPath(const std::string& name);
void WriteFile(const std::string& path, const std::string& contents);
// The whole file, or an empty text when it cannot be read.
std::string ReadFile(const std::string& path);
