/*
 * Checks how the viewer's command line is split into words and what each word sets. Every test
 * passes a tail to ParseViewerCommandLine and compares the result: the line to print for each
 * word, the settings section, the startup command, the mode flags and the parent window. The
 * parser returns all of this as data, so nothing has to be opened or printed to test it.
 */
#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace {
// Joins the lines in word order, so one comparison covers their text, their order and which of
// them open the console. Each line brings its own line break.
std::string Lines(const ViewerCommandLine& parsed) {
    std::string text;
    for (const CommandLineWord& w : parsed.words) text += (w.openConsole ? "+" : "") + w.line;
    return text;
}

// Keywords match in any case but are echoed as typed, while the startup command is written with a
// small "macro" and a quoted name. Of two MACRO words the later one wins, and one without a name
// sets no command. The number after an unknown flag is used up with it: the "5" in "/x 5 -S" gets
// no line of its own.
TEST(ViewerCommandLine, WordsAndTheirLines) {
    struct Case {
        const char* tail;
        const char* lines;  // "+" marks a line printed after opening the console
        const char* section;
        const char* command;
    };
    const Case cases[] = {
        {"", "", "Globe", ""},
        {"MACRO sample", "Quorvel: 'MACRO' requested -- file \"sample\"\n", "Globe", "macro \"sample\""},
        {"macro 'my file.qvm'  Diag", "Quorvel: 'macro' requested -- file \"my file.qvm\"\n+Quorvel: 'Diag' requested\n",
         "Globe", "macro \"my file.qvm\""},
        {"MACRO a MACRO b", "Quorvel: 'MACRO' requested -- file \"a\"\nQuorvel: 'MACRO' requested -- file \"b\"\n",
         "Globe", "macro \"b\""},
        {"fullscreen MACRO", "Quorvel: 'fullscreen' requested\nQuorvel: 'MACRO' requested -- without name\n", "Globe",
         ""},
        {"FULL", "Quorvel: 'FULL' requested -- ignored\n", "Globe", ""},
        {"/c", "Quorvel: '/c' requested -- without HWND\n", "Saver", ""},
        {"/p", "Quorvel: '/p' requested -- without HWND\n", "Globe", ""},
        {"/x 5 -S", "Quorvel: '/x' requested -- flag ignored\nQuorvel: '-S' requested\n", "Saver", ""},
        {"/x", "Quorvel: '/x' requested -- without HWND\n", "Globe", ""},
        {"- 7", "Quorvel: '-' requested -- flag ignored\n", "Globe", ""},
        {"CONSOLE DIAGMSG TEST", "+Quorvel: 'CONSOLE' requested\n+Quorvel: 'DIAGMSG' requested\nQuorvel: 'TEST' requested\n",
         "Globe", ""},
    };
    for (const Case& c : cases) {
        ViewerCommandLine parsed = ParseViewerCommandLine(c.tail);
        EXPECT_EQ(Lines(parsed), c.lines) << c.tail;
        EXPECT_EQ(parsed.iniSection, c.section) << c.tail;
        EXPECT_EQ(parsed.startupCommand, c.command) << c.tail;
    }
}

// The window handle may follow a colon or a space. Its digits are read up to the first other
// character, so "12ab" gives 12 and "xyz" gives 0, and a number too large for 32 bits stops at
// 4294967295 instead of wrapping round. The mode is set even without a usable handle.
TEST(ViewerCommandLine, ModesAndWindowHandles) {
    struct Case {
        const char* tail;
        bool fullScreen, saverMode, previewMode, saverConfig;
        intptr_t parent;
    };
    const Case cases[] = {
        {"/s", true, true, false, false, 0},
        {"/saver", true, true, false, false, 0},
        {"/p 1234", false, false, true, false, 1234},
        {"-P:4321", false, false, true, false, 4321},
        {"/c:1234", false, false, false, true, 1234},
        {"/c 1234", false, false, false, true, 1234},
        {"/c", false, false, false, true, 0},
        {"/c 12ab", false, false, false, true, 12},
        {"/c xyz", false, false, false, true, 0},
        {"/p 4294967295", false, false, true, false, static_cast<intptr_t>(4294967295LL)},
        {"/p 99999999999999999999999", false, false, true, false, static_cast<intptr_t>(4294967295LL)},
        {"FULLSCREEN /p 7", true, false, true, false, 7},
    };
    for (const Case& c : cases) {
        ViewerCommandLine parsed = ParseViewerCommandLine(c.tail);
        EXPECT_EQ(parsed.fullScreen, c.fullScreen) << c.tail;
        EXPECT_EQ(parsed.saverMode, c.saverMode) << c.tail;
        EXPECT_EQ(parsed.previewMode, c.previewMode) << c.tail;
        EXPECT_EQ(parsed.saverConfig, c.saverConfig) << c.tail;
        EXPECT_EQ(parsed.parentWindow, c.parent) << c.tail;
    }
    // The three switches are independent of each other and can stand in one command line.
    ViewerCommandLine diag = ParseViewerCommandLine("DIAG DIAGMSG TEST");
    EXPECT_TRUE(diag.diag && diag.diagMsg && diag.test);
}

TEST(ViewerCommandLine, LongMacroNames) {
    std::string hundred(100, 'm');
    ViewerCommandLine parsed = ParseViewerCommandLine(("MACRO " + hundred).c_str());
    EXPECT_EQ(parsed.startupCommand, "macro \"" + hundred + "\"");

    // 188 characters are taken; the last 12 become a word of their own.
    std::string name(188, 'a');
    // The tail gives a name of 200 characters without a space. The split comes after 188, so the
    // rest is reported as an unknown word and does not reach the startup command.
    parsed = ParseViewerCommandLine(("MACRO " + name + "bbbbbbbbbbbb").c_str());
    EXPECT_EQ(parsed.startupCommand, "macro \"" + name + "\"");
    ASSERT_EQ(parsed.words.size(), 2u);
    EXPECT_EQ(parsed.words[1].line, "Quorvel: 'bbbbbbbbbbbb' requested -- ignored\n");
    // The word macro, a space and two quotes add 8 characters to the 188, which makes 196.
    EXPECT_LE(parsed.startupCommand.size(), 200u);
}
}  // namespace
