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

// Standard input a byte at a time for a line reader, which holds the
// stream from LockInput to UnlockInput instead of taking its lock for every
// byte (an eighth of a long list's run went to that).  InputByte gives EOF
// at the end of the input or when the read failed, as getc does.
void LockInput();
int InputByte();
void UnlockInput();
