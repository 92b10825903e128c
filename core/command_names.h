#pragma once
#include <string>
#include <vector>

// The words the interpreter knows, read from its own tables: the commands,
// the SET items and the QUERY (and EXTRACT) items.  The manual's reference
// is checked against them.
std::vector<std::string> CommandWords();
std::vector<std::string> SetItemWords();
std::vector<std::string> QueryItemWords();
