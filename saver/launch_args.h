#pragma once
#include <string>

// The launcher's view of its own arguments.  Only the preview needs telling
// apart: every other mode waits for the viewer to end.

// The command-line tail the launcher works on, cut to 255 characters.
std::string CopyCommandTail(const char* tail);
// True when a word of the tail starts with / or - followed by p or P.
bool IsPreviewRequest(const char* tail);
// Cuts path at its last backslash, never at one of its first three
// characters, so a drive root keeps its backslash ("C:\Quorvel.exe" gives
// "C:\").  Without such a backslash the text is cut after its third
// character.
void StripToDirectory(char* path);
