#pragma once
#include <cstddef>
#include <string>

// Reads one line of standard input into *raw without its end ("\n" or
// "\r\n"); bytes beyond `limit` are read and dropped.  False when the input
// ended, or the read failed, before a newline: *raw then holds the bytes
// that came before it, possibly none.
bool ReadInputLine(std::string* raw, size_t limit);
