#pragma once
#include <string>

// Runs a command-list macro: one command per line, ';' lines are comments.
// -2 the file could not be run or nesting is too deep; -1 some command
// returned a negative code; 1 some returned a positive code; else 0.
int RunCommandList(const std::string& name, const char* arguments);
