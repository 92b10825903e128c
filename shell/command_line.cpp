/*
 * Reads the command line word by word into a ViewerCommandLine without acting on it. Each word
 * passes down one chain of tests, keywords first and then options marked with / or -, and leaves
 * one CommandLineWord holding the text to print. MACRO and the options other than s also look for
 * a value, which may come from the same cursor.
 */
#include "shell/command_line.h"

#include "core/words.h"

namespace {
// Leading blanks, an optional sign, then digits up to the first other
// character; no digits read as 0.  Window handles are 32-bit values, so a
// longer number is held at the top rather than wrapped into another one.
intptr_t HandleValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Growth stops once value reaches 0xFFFFFFFF, so the product stays far inside 64 bits:
        // 99999999999 stops at 9999999999 and is then held at 4294967295.
        if (value < 0xFFFFFFFFLL) value = value * 10 + (text[i] - '0');
    }
    if (value > 0xFFFFFFFFLL) value = 0xFFFFFFFFLL;
    return static_cast<intptr_t>(negative ? -value : value);
}

bool IsOptionMark(char c) { return c == '/' || c == '-'; }
}  // namespace

ViewerCommandLine ParseViewerCommandLine(const char* tail) {
    ViewerCommandLine parsed;
    WordCursor cursor{tail ? tail : ""};
    while (true) {
        std::string word = NextWord(cursor);
        if (word.empty()) break;  // NextWord skips blanks: the line is used up
        std::string suffix;
        bool openConsole = false;
        if (KeywordEquals(word, "MACRO")) {
            std::string name = NextValue(cursor, nullptr, MACRO_NAME_LIMIT);
            if (name.empty()) {
                suffix = " -- without name";
            } else {
                parsed.startupCommand = "macro \"" + name + "\"";
                suffix = " -- file \"" + name + "\"";
            }
        } else if (KeywordEquals(word, "FULLSCREEN")) {
            parsed.fullScreen = true;
        } else if (KeywordEquals(word, "DIAG")) {
            openConsole = true;
            parsed.diag = true;
        } else if (KeywordEquals(word, "DIAGMSG")) {
            openConsole = true;
            parsed.diagMsg = true;
        } else if (KeywordEquals(word, "CONSOLE")) {
            openConsole = true;
        } else if (KeywordEquals(word, "TEST")) {
            parsed.test = true;
        } else if (IsOptionMark(word[0]) && word.size() >= 2 && (word[1] == 's' || word[1] == 'S')) {
            parsed.fullScreen = parsed.saverMode = true;
            parsed.iniSection = "Saver";
        } else if (IsOptionMark(word[0])) {
            char letter = word.size() >= 2 ? word[1] : '\0';
            // "/p:1234" carries its value in the word itself, from offset 3 on; "/p 1234" has it
            // fetched through the cursor. "/p:" alone gives an empty value.
            std::string value = (word.size() >= 3 && word[2] == ':') ? word.substr(3) : NextValue(cursor);
            bool isP = letter == 'p' || letter == 'P';
            bool isC = letter == 'c' || letter == 'C';
            if (value.empty()) {
                suffix = " -- without HWND";
                // Without a handle, c still selects the configuration mode and leaves parentWindow
                // at 0, while p sets nothing in the record but its printed line.
                if (isC) {
                    parsed.saverConfig = true;
                    parsed.iniSection = "Saver";
                }
            } else if (isP || isC) {
                parsed.parentWindow = HandleValue(value);
                (isP ? parsed.previewMode : parsed.saverConfig) = true;
                parsed.iniSection = "Saver";
            } else {
                suffix = " -- flag ignored";
            }
        } else {
            suffix = " -- ignored";
        }
        parsed.words.push_back(CommandLineWord{"Quorvel: '" + word + "' requested" + suffix + "\n", openConsole});
    }
    return parsed;
}
