// A Windows console and the program share the ANSI code page's bytes, so
// text passes unchanged.
#include "platform/terminal_text.h"

#include <cstdio>

void PrepareTerminalText() {}
std::string TerminalToProgramText(const std::string& text) { return text; }
std::string ProgramToTerminalText(const std::string& text) { return text; }

void LockInput() { _lock_file(stdin); }
int InputByte() { return _getc_nolock(stdin); }
void UnlockInput() { _unlock_file(stdin); }
