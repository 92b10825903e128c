/*
 * Checks how a typed line becomes a macro command and how a macro file's path is put into one.
 * MacroLineCommand tells whether the first word names a macro file and writes the command only
 * then; FormatMacroFileCommand quotes a path into the caller's buffer. Both stop at 200
 * characters, but a typed line is cut there while a path is refused.
 */
#include "shell/macro_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/fake/test_support.h"

namespace {
namespace fs = std::filesystem;

// Typed macro names are relative to the current directory, so the cases
// run inside a folder of their own.
class MacroLine : public ::testing::Test {
protected:
    void SetUp() override {
        home = fs::current_path();
        folder = ScratchPath("macro-line");
        fs::remove_all(folder);
        fs::create_directories(fs::path(folder) / "mlfolder.qvm");
        fs::current_path(folder);
        WriteFile("mlsample.qvm", "; a command list\n");
        WriteFile("mlnoext", "; a command list\n");
    }
    // The old directory comes back before the delete, because Windows will not remove a folder
    // that is a process's current directory.
    void TearDown() override {
        fs::current_path(home);
        fs::remove_all(folder);
    }
    fs::path home;
    std::string folder;
};

TEST_F(MacroLine, FirstWordNamingAMacroFileRunsIt) {
    struct Case {
        const char* line;
        const char* command;  // null: the line stays a plain command
    };
    // The typed line is kept as it stands behind "macro ", so two leading blanks give three in the
    // result.
    const Case cases[] = {
        {"mlsample 1 2", "macro mlsample 1 2"},
        {"  mlsample", "macro   mlsample"},
        {"mlsample.qvm x", "macro mlsample.qvm x"},
        {"mlnoext", nullptr},   // the default extension is always added to a bare name
        {"mlfolder", nullptr},  // a folder is not a macro
        {"set viewlat 45", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const Case& c : cases) {
        // The marker text shows that a refused line leaves the output string untouched.
        std::string command = "unchanged";
        bool isMacro = MacroLineCommand(c.line, &command);
        EXPECT_EQ(isMacro, c.command != nullptr) << c.line;
        EXPECT_EQ(command, c.command ? c.command : "unchanged") << c.line;
    }
}

TEST_F(MacroLine, LongLineIsCutToFitCommandBuffer) {
    // 9 + 191 = 200 characters; with the 6 of "macro " in front it would be 206, so the last six
    // letters are lost.
    std::string line = "mlsample " + std::string(191, 'a');
    ASSERT_EQ(line.size(), 200u);
    std::string command;
    ASSERT_TRUE(MacroLineCommand(line.c_str(), &command));
    EXPECT_EQ(command.size(), 200u);
    EXPECT_EQ(command, "macro " + line.substr(0, 194));
}

TEST(MacroFileCommand, PathThatDoesNotFitIsRefusedNotCut) {
    // Room for 200 characters and the final NUL. The frame macro "" takes 8 of them, which leaves
    // 192 for the path: 3 + 185 + 4.
    char buffer[201];
    std::string fits = "C:\\" + std::string(185, 'm') + ".qvm";  // 192 characters
    ASSERT_TRUE(FormatMacroFileCommand(fits.c_str(), buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), "macro \"" + fits + "\"");

    std::string tooLong = "C:\\" + std::string(186, 'm') + ".qvm";
    EXPECT_FALSE(FormatMacroFileCommand(tooLong.c_str(), buffer, sizeof buffer));
    // A refusal leaves an empty string, not half a path that could name another file.
    EXPECT_STREQ(buffer, "");
    std::string longest(259, 'p');
    EXPECT_FALSE(FormatMacroFileCommand(longest.c_str(), buffer, sizeof buffer));
}

TEST(MacroFileCommand, PathBelowTheMacrosFolder) {
    // Each row holds path, folder and result. Case is ignored, and the folder must end at a
    // backslash in the path, otherwise the full path comes back.
    const char* cases[][3] = {
        {"C:\\Macros\\a.qvm", "C:\\Macros", "a.qvm"},
        {"C:\\MACROS\\a.qvm", "c:\\macros", "a.qvm"},
        {"C:\\Macros\\sub\\a.qvm", "C:\\Macros", "sub\\a.qvm"},
        {"C:\\MacrosOld\\a.qvm", "C:\\Macros", "C:\\MacrosOld\\a.qvm"},  // not inside it
        {"D:\\a.qvm", "C:\\Macros", "D:\\a.qvm"},
        {"a.qvm", "", "a.qvm"},
        {"C:\\Macros", "C:\\Macros", "C:\\Macros"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathBelowDirectory(c[0], c[1]), c[2]) << c[0];
    }
}
}  // namespace
