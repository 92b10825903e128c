#pragma once
#include <string>

// Whether a command line only adds to the overlay lists (MARK, GLINE,
// GMOVE): such a command neither waits nor runs a macro, so quorvel-cli may
// run it on its main thread, as the viewer runs menu choices, instead of
// handing it to the CommandThread.  A long list on standard input then
// costs the commands' own work rather than two thread hand-offs a line.
bool IsQuickLine(const std::string& line);
