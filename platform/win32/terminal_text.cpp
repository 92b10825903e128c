// A Windows console and the program share the ANSI code page's bytes, so
// text passes unchanged.
#include "platform/terminal_text.h"

void PrepareTerminalText() {}
std::string TerminalToProgramText(const std::string& text) { return text; }
std::string ProgramToTerminalText(const std::string& text) { return text; }
