// The sample macro the help texts invite a newcomer to try must run in a
// plain installation, where no Rexx interpreter may be present: it has to
// be a command list.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
// Every macro name that the help texts suggest running ('name.qvm').
std::vector<std::string> SuggestedMacros() {
    std::string help = ReadFile(QV_SOURCE_DIR "/resources/help_strings.rc");
    std::vector<std::string> names;
    const std::regex suggestion("running (?:the macro )?'([^']+\\.qvm)'");
    for (std::sregex_iterator it(help.begin(), help.end(), suggestion), end; it != end; ++it) {
        names.push_back((*it)[1]);
    }
    return names;
}

TEST(SampleMacros, TheOneTheHelpSuggestsIsACommandListThatRuns) {
    std::vector<std::string> names = SuggestedMacros();
    ASSERT_FALSE(names.empty()) << "no help text suggests a macro";
    for (const std::string& name : names) {
        std::string path = std::string(QV_SOURCE_DIR "/macros/") + name;
        std::string text = ReadFile(path);
        ASSERT_FALSE(text.empty()) << name << " is not among the samples";
        size_t first = text.find_first_not_of(' ');
        EXPECT_TRUE(first != std::string::npos && text[first] == ';') << name << " is not a command list";
        ResetGlobe();
        EXPECT_EQ(ExecuteCommand(("macro " + path).c_str()), 0) << name;
        std::string output = TakeConsoleOutput();
        EXPECT_EQ(output.find("=>"), std::string::npos) << name << ": " << output;
        TakePosts();
    }
}
}  // namespace
