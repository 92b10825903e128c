/*
 * Gathers one line byte by byte, holding the input lock throughout.
 */
#include "cli/input_line.h"

#include <cstdio>

#include "platform/terminal_text.h"

bool ReadInputLine(std::string* raw, size_t limit) {
    raw->clear();
    int c;
    LockInput();
    while ((c = InputByte()) != EOF && c != '\n') {
        // Reading on past the limit leaves the next call at a new line.
        if (raw->size() < limit) raw->push_back(static_cast<char>(c));
    }
    UnlockInput();
    if (!raw->empty() && raw->back() == '\r') raw->pop_back();
    return c != EOF;
}
