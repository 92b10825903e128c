#pragma once
#include <string>

// 1 when an installed Rexx interpreter was bound at start-up.
extern bool rexxAvailable;

// Runs a Rexx macro through the installed interpreter.  0, the program's
// numeric result, -1 no Rexx, -2 nesting too deep, or the Rexx error number.
int RunRexxMacro(const std::string& name, const char* arguments);
