#pragma once
#include <string>

// The program's text is single-byte Windows-1252 throughout; a terminal may
// speak another encoding.  Command lines coming in and console text going
// out cross here.  A character with no form on the other side becomes '?'.
// Reads the terminal's encoding; call it before other threads start, since
// looking at the locale is not safe while they run.
void PrepareTerminalText();
std::string TerminalToProgramText(const std::string& text);
std::string ProgramToTerminalText(const std::string& text);
