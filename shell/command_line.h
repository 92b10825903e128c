#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The viewer's command line, read into a plain record.  Nothing is done
// here: the entry point opens the console, sets the flags and fills
// CommandBuffer from what the record says.

// One word as it was read: its "requested" line (with its suffix and line
// end) and whether the console is to be opened before that line is printed,
// so that DIAG, DIAGMSG and CONSOLE show their own line and what follows.
struct CommandLineWord {
    std::string line;
    bool openConsole;
};

struct ViewerCommandLine {
    bool fullScreen = false;
    bool saverMode = false;    // /s
    bool previewMode = false;  // /p with a window handle
    bool saverConfig = false;  // /c, with or without one
    bool diag = false;
    bool diagMsg = false;
    bool test = false;
    intptr_t parentWindow = 0;  // the /p or /c handle; 0 when none
    std::string iniSection = "Globe";
    std::string startupCommand;  // `macro "name"` from MACRO; empty when none
    std::vector<CommandLineWord> words;
};

// The longest macro name the command line takes: with `macro ""` around it,
// it still fits a 200-character command.
const size_t MACRO_NAME_LIMIT = 188;

ViewerCommandLine ParseViewerCommandLine(const char* tail);
