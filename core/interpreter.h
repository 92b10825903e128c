#pragma once
#include <string>

#include "core/words.h"

// The working state of one ExecuteCommand call: nested and concurrent calls
// never share it.
struct Command {
    std::string whole;   // the command as given (cut to its limit), quoted in messages
    std::string copy;    // the text the cursor walks
    WordCursor cursor;
};

// Runs one command line; 0 is success (see the return codes in the README).
int ExecuteCommand(const char* text);

// Formats a message (cut to 300 characters) and shows it: a message box
// while errorBox is ON, otherwise "=> ..." on the console.
void ShowResult(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// "Error: <message> in '<whole command>'".
void ReportError(const Command& command, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// The caption of command result boxes.
extern const char* const kCommandResultCaption;
