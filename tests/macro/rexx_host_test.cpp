// The Rexx host against a real interpreter: Regina natively, and under
// Windows the small test interpreter of tests/rexx_fixture, which the test
// binary finds first because it sits next to the executable.  The programs
// differ (the test interpreter runs one command per line), the host's
// behaviour does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "core/interpreter.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values.h"
#include "core/words.h"
#include "macro/macro_state.h"
#include "macro/rexx_host.h"
#include "platform/rexx_binding.h"
#include "platform/sync.h"
#include "tests/core/unusual_paths.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
int CountPosts(const std::vector<RecordedPost>& posts, uint32_t message) {
    int count = 0;
    for (const RecordedPost& post : posts) count += post.message == message;
    return count;
}

int CountOccurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class RexxHost : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobe();
        if (!LoadRexx()) GTEST_SKIP() << "no Rexx interpreter could be bound";
        name = UpperCase(RexxInterpreterName());
        fixture = name.size() >= 8 && name.compare(name.size() - 8, 8, "REXX.DLL") == 0;
    }
    void TearDown() override {
        // Other tests expect a program without an interpreter.
        UnloadRexx();
        macroDepth = 0;
        SetHaltState(0);
    }

    // Writes the program for the bound interpreter and returns its path.
    std::string Program(const std::string& file, const std::string& regina, const std::string& testInterpreter) {
        std::string path = ScratchPath(file);
        WriteFile(path, fixture ? testInterpreter : regina);
        return path;
    }

    static void HaltSoon(void*) {
        SleepMs(200);
        SetHaltState(1);
    }

    std::string name;
    bool fixture = false;
};

struct ProgramCase {
    std::string file;
    std::string regina;
    std::string testInterpreter;  // empty: Regina only
    std::string arguments;
    int rc;
    std::string output;  // the whole console output
};

TEST_F(RexxHost, ProgramsRunTheirCommandsAndReturnTheirResult) {
    // 201 characters: one more than a command may have.
    const std::string tooLong = "set title " + std::string(191, 'x');
    const ProgramCase cases[] = {
        {"rx-say.qvm", "say 'hello' 1+1", "say hello 2", "", 0, "hello 2\n"},
        {"rx-exit.qvm", "exit 7", "exit 7", "", 7, ""},
        {"rx-noresult.qvm", "'set viewlat 12'", "set viewlat 12", "", 0, ""},
        // RC stays "0" after a failing command; the command reports itself.
        {"rx-rc.qvm", "'nosuch command'\nif rc = 0 then exit 5\nexit 6", "nosuch command\nexit 5", "", 5,
         "=> Command 'nosuch command' is unknown\n"},
        {"rx-args.qvm", "parse arg a\nif a == '1 2 3' then exit 11\nexit 12", "", "1 2 3", 11, ""},
        // TRACE OFF: Regina would trace the refused command's failure.
        {"rx-long.qvm", "trace off\n'" + tooLong + "'\nsay 'rc=['rc']'", tooLong + "\nsay rc=[0]", "", 0,
         "Command string too long to handle\nrc=[0]\n"},
    };
    for (const ProgramCase& c : cases) {
        if (fixture && c.testInterpreter.empty()) continue;
        std::string path = Program(c.file, c.regina, c.testInterpreter);
        GlobeSettings.viewLat = 0;
        EXPECT_EQ(ExecuteCommand(("macro " + path + " " + c.arguments).c_str()), c.rc) << c.file;
        EXPECT_EQ(TakeConsoleOutput(), c.output) << c.file;
        EXPECT_EQ(macroDepth, 0) << c.file;
    }
    EXPECT_EQ(GlobeSettings.viewLat, 0);  // the long SET never ran
    ExecuteCommand(("macro " + Program("rx-view.qvm", "'set viewlat 12'", "set viewlat 12")).c_str());
    EXPECT_EQ(GlobeSettings.viewLat, 12000);
}

TEST_F(RexxHost, InterpreterErrorsAreReportedWithTheirNumber) {
    if (fixture) GTEST_SKIP() << "the test interpreter has no errors of its own";
    // A say line over 200 characters makes the exit raise an error.
    std::string path = Program("rx-say201.qvm", "say copies('x', 201)\n", "");
    EXPECT_EQ(ExecuteCommand(("macro " + path + " a b").c_str()), 48);
    std::string output = TakeConsoleOutput();
    EXPECT_NE(output.find("=> Sorry, REXX error 48 running macro '" + path + "' with arguments 'a b'\n"),
              std::string::npos)
        << output;
}

TEST_F(RexxHost, AMissingFileIsReportedAsSuch) {
    std::string path = ScratchPath("rx-vanished.qvm");
    TakePosts();
    EXPECT_EQ(RunRexxMacro(path, ""), 3);
    EXPECT_EQ(TakeConsoleOutput(), "=> Could not find the macro file '" + path + "'\n\n");
    std::vector<RecordedPost> posts = TakePosts();
    EXPECT_EQ(CountPosts(posts, UM_MACROSTART), 1);
    EXPECT_EQ(CountPosts(posts, UM_MACROEND), 1);
}

TEST_F(RexxHost, ExtractSetsTheProgramsVariables) {
    if (fixture) GTEST_SKIP() << "the test interpreter keeps no variables";
    GlobeSettings.viewLat = 12500;
    // TWILIGHT is set; after the unknown item nothing more is.
    std::string path = Program("rx-extract.qvm",
                               "'extract viewlat twilight'\n"
                               "if viewlat \\== '12.5' | twilight \\== '6' then exit 1\n"
                               "drop viewlat twilight\n"
                               "'extract viewlat nosuch twilight'\n"
                               "if viewlat == '12.5' & twilight == 'TWILIGHT' then exit 21\n"
                               "exit 2\n",
                               "");
    EXPECT_EQ(ExecuteCommand(("macro " + path).c_str()), 21);
    EXPECT_EQ(TakeConsoleOutput(), "=> 'NOSUCH' is an unknown item for QUERY\n");

    // With no program running the interpreter refuses, and EXTRACT says so.
    int refused = ExtractToRexx("viewlat");
    EXPECT_NE(refused, 0);
    EXPECT_NE(refused, 1);
    EXPECT_EQ(TakeConsoleOutput(), "Quorvel: return code from RxVar was " + std::to_string(refused) + "\n");
}

TEST_F(RexxHost, ExtractChecksItsItemsBeforeTheInterpreter) {
    EXPECT_EQ(ExecuteCommand("extract"), 2);
    EXPECT_EQ(TakeConsoleOutput(), "No item given.  Try 'EXTRACT item [item]...'\n");
    EXPECT_EQ(ExecuteCommand("extract nosuch viewlat"), 1);
    EXPECT_EQ(TakeConsoleOutput(), "=> 'NOSUCH' is an unknown item for QUERY\n");
}

TEST_F(RexxHost, MacrosNestAcrossBothKindsUpToFifteen) {
    // A Rexx macro runs a list that runs the Rexx macro again, each level
    // running TEST once: fifteen levels run, the sixteenth is refused.
    std::string rexxPath = ScratchPath("rx-nest.qvm");
    std::string listPath = ScratchPath("rx-nest-list.qvm");
    Program("rx-nest.qvm", "'test'\n'macro \"" + listPath + "\"'\n", "test\nmacro \"" + listPath + "\"\n");
    WriteFile(listPath, "; list\ntest\nmacro \"" + rexxPath + "\"\n");
    TakePosts();
    EXPECT_EQ(ExecuteCommand(("macro " + rexxPath).c_str()), 0);
    std::vector<RecordedPost> posts = TakePosts();
    EXPECT_EQ(CountPosts(posts, UM_TESTMARK), MACRO_DEPTH_LIMIT);
    EXPECT_EQ(CountPosts(posts, UM_MACROSTART), 1);
    EXPECT_EQ(CountPosts(posts, UM_MACROEND), 1);
    EXPECT_EQ(macroDepth, 0);

    macroDepth = MACRO_DEPTH_LIMIT;
    EXPECT_EQ(RunRexxMacro(rexxPath, ""), -2);
    EXPECT_EQ(CountPosts(TakePosts(), UM_TESTMARK), 0);
    EXPECT_EQ(TakeConsoleOutput(), "");
}

TEST_F(RexxHost, AHaltEndsTheInnerMacroSilentlyAndTheOuterReportsIt) {
    std::string inner = ScratchPath("rx-halt-inner.qvm");
    std::string waits;
    for (int i = 0; i < 60; ++i) waits += "wait +0:0:1\n";
    Program("rx-halt-inner.qvm", "say 'inner running'\ndo forever\n  'redraw'\nend\n", "say inner running\n" + waits);
    std::string outer = Program("rx-halt-outer.qvm", "'macro \"" + inner + "\"'\nsay 'outer resumed'\nexit 9\n",
                                "macro \"" + inner + "\"\nsay outer resumed\nexit 9\n");
    StartThread(HaltSoon, nullptr, 4096);
    EXPECT_EQ(ExecuteCommand(("macro " + outer).c_str()), 4);
    std::string output = TakeConsoleOutput();
    EXPECT_EQ(CountOccurrences(output, " halted\n"), 1) << output;
    EXPECT_NE(output.find("=> Macro '" + outer + "' halted\n\n"), std::string::npos) << output;
    EXPECT_NE(output.find("inner running\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("outer resumed"), std::string::npos) << output;
    EXPECT_EQ(macroDepth, 0);
    TakePosts();
}

// A program that calls none of the host's handlers still halts when asked
// from another thread; and a halt that a program does not end with must not
// carry over to the next one.
struct LoopHaltCase {
    std::string file;
    std::string program;  // sets TWILIGHT to 7 (degrees) once it is under way
    int rc;
    bool reported;  // "Macro '...' halted"
};

TEST_F(RexxHost, AHaltReachesAProgramThatCallsNoHandler) {
    if (fixture) GTEST_SKIP() << "the test interpreter tests the halt exit between its lines";
    // Bounded, so that a halt that never arrives fails the case instead of
    // hanging it: unhalted, the loops run for many seconds and end with 9.
    const std::string loop = "do i = 1 to 300000000; nop; end\nexit 9\n";
    const LoopHaltCase cases[] = {
        {"rx-nop-loop.qvm", "'set twilight 7'\n" + loop, 4, true},
        {"rx-nop-trap.qvm", "signal on halt\n'set twilight 7'\n" + loop + "halt: exit 6\n", 6, false},
    };
    std::string next = Program("rx-next.qvm", "say 'next ran'\n", "");
    for (const LoopHaltCase& c : cases) {
        std::string path = Program(c.file, c.program, "");
        GlobeSettings.twilight = 6000;
        std::thread halter([] {
            for (int i = 0; i < 500 && GlobeSettings.twilight != 7000; ++i) SleepMs(10);
            SleepMs(100);  // well inside the loop
            SetHaltState(1);
            InterruptRexxMacro();
        });
        EXPECT_EQ(RunRexxMacro(path, ""), c.rc) << c.file;
        halter.join();
        std::string output = TakeConsoleOutput();
        EXPECT_EQ(CountOccurrences(output, "=> Macro '" + path + "' halted\n"), c.reported ? 1 : 0) << output;
        SetHaltState(0);
        EXPECT_EQ(RunRexxMacro(next, ""), 0) << c.file;
        EXPECT_EQ(TakeConsoleOutput(), "next ran\n") << c.file;
    }
    TakePosts();
}

TEST_F(RexxHost, AHaltAfterTheLastClauseDoesNotEndTheNextProgram) {
    if (fixture) GTEST_SKIP() << "the test interpreter keeps no halt between programs";
    // The halt is raised after the program's only command, with no clause
    // left to end: the program ends normally, and so must the next one.
    std::string last = Program("rx-last-command.qvm", "'set twilight 5'\n", "");
    std::string next = Program("rx-after-last.qvm", "say 'next ran'\n", "");
    SetHaltState(1);
    EXPECT_EQ(RunRexxMacro(last, ""), 0);
    SetHaltState(0);
    EXPECT_EQ(RunRexxMacro(next, ""), 0);
    EXPECT_EQ(TakeConsoleOutput(), "next ran\n");
    TakePosts();
}

TEST_F(RexxHost, TheRexxSampleMacroRuns) {
    if (fixture) GTEST_SKIP() << "the sample is a Rexx program";
    EXPECT_EQ(ExecuteCommand("macro " QV_SOURCE_DIR "/macros/sample-rexx.qvm 0"), 0);
    std::string output = TakeConsoleOutput();
    EXPECT_EQ(output.find("=>"), std::string::npos) << output;
    EXPECT_NE(output.find("Quorvel sample macro: done\n"), std::string::npos) << output;
    EXPECT_EQ(GlobeSettings.markCount, 0);
    TakePosts();
}

// Without an interpreter nothing may call into one.
TEST(RexxHostWithoutInterpreter, MacrosAndExtractTellTheUser) {
    ResetGlobe();
    UnloadRexx();
    std::string path = ScratchPath("rx-none.qvm");
    WriteFile(path, "/* rexx */\nsay 'hi'\n");
    EXPECT_EQ(ExecuteCommand(("macro " + path).c_str()), -1);
    EXPECT_EQ(ExecuteCommand("extract viewlat"), -1);
    EXPECT_EQ(CountPosts(TakePosts(), UM_NOREXX), 2);
    EXPECT_EQ(ExecuteCommand("extract nosuch"), 1);
    EXPECT_EQ(TakeConsoleOutput(), "=> 'NOSUCH' is an unknown item for QUERY\n");
}

TEST(RexxHandlers, CopyRexxStringBlanksZerosAndCutsAt200) {
    char buffer[201];
    CopyRexxString(buffer, 5, "a\0b\0c");
    EXPECT_STREQ(buffer, "a b c");
    CopyRexxString(buffer, 0, "ignored");
    EXPECT_STREQ(buffer, "");
    std::string longText(250, 'y');
    CopyRexxString(buffer, static_cast<RexxUlong>(longText.size()), longText.c_str());
    EXPECT_EQ(std::string(buffer), std::string(200, 'y'));
}

TEST(RexxHandlers, SubcomRunsTheCommandAndAlwaysAnswersZero) {
    ResetGlobe();
    char answer[256] = "untouched";
    RxString returned = {sizeof answer, answer};
    unsigned short flags = 99;
    std::string command = "redraw now";
    RxString text = {static_cast<RexxUlong>(command.size()), &command[0]};
    EXPECT_EQ(GlobeSubcomHandler(&text, &flags, &returned), 2u);  // REDRAW's own code
    EXPECT_EQ(flags, RXSUBCOM_OK);
    EXPECT_EQ(std::string(answer, returned.length), "0");

    // 201 characters are refused whole: nothing runs.
    command = "test " + std::string(196, 'z');
    text = RxString{static_cast<RexxUlong>(command.size()), &command[0]};
    EXPECT_EQ(GlobeSubcomHandler(&text, &flags, &returned), static_cast<RexxUlong>(-2));
    EXPECT_EQ(flags, RXSUBCOM_FAILURE);
    EXPECT_EQ(GlobeSettings.test, 0);
    EXPECT_EQ(TakeConsoleOutput(), "Command string too long to handle\n");
}

TEST(RexxHandlers, SayExitPrintsLinesAndRefusesOthers) {
    ResetGlobe();
    std::string line("say\0this", 8);
    RxSioSayParm say = {{static_cast<RexxUlong>(line.size()), &line[0]}};
    EXPECT_EQ(SioExitHandler(RXSIO, RXSIOSAY, &say), RXEXIT_HANDLED);
    EXPECT_EQ(SioExitHandler(RXSIO, RXSIOTRC, &say), RXEXIT_HANDLED);
    EXPECT_EQ(TakeConsoleOutput(), "say this\nsay this\n");
    EXPECT_EQ(SioExitHandler(RXSIO, 3, &say), RXEXIT_NOT_HANDLED);  // terminal input
    EXPECT_EQ(SioExitHandler(RXHLT, RXSIOSAY, &say), RXEXIT_RAISE_ERROR);
    line.assign(201, 'w');
    say.line = RxString{static_cast<RexxUlong>(line.size()), &line[0]};
    EXPECT_EQ(SioExitHandler(RXSIO, RXSIOSAY, &say), RXEXIT_RAISE_ERROR);
    EXPECT_EQ(SioExitHandler(RXSIO, RXSIOTRC, &say), RXEXIT_NOT_HANDLED);
    EXPECT_EQ(TakeConsoleOutput(), "");
}

TEST(RexxHandlers, HaltExitReportsAndClearsOnlyItsOwnLevel) {
    ResetGlobe();
    macroDepth = 2;
    rexxHaltFlags[0] = 1;
    RxHaltTestParm parameter = {0xF0};
    EXPECT_EQ(HaltExitHandler(RXHLT, RXHLTTST, &parameter), RXEXIT_HANDLED);
    EXPECT_EQ(parameter.flags, 0u);
    rexxHaltFlags[1] = 1;
    GlobeSettings.diag = 1;
    EXPECT_EQ(HaltExitHandler(RXHLT, RXHLTTST, &parameter), RXEXIT_HANDLED);
    EXPECT_EQ(parameter.flags, 1u);
    EXPECT_EQ(HaltExitHandler(RXHLT, RXHLTCLR, &parameter), RXEXIT_HANDLED);
    EXPECT_EQ(rexxHaltFlags[1], 0);
    EXPECT_EQ(rexxHaltFlags[0], 1);
    EXPECT_EQ(TakeConsoleOutput(), "Raising Halt at level 1\nClearing Halt at level 1\n");
    EXPECT_EQ(HaltExitHandler(RXSIO, RXHLTTST, &parameter), RXEXIT_RAISE_ERROR);
    macroDepth = 0;
    SetHaltState(0);
}

TEST_F(RexxHost, RunsTheFileMacroFound) {
    // Names that hold a folder separator of another system, or a colon,
    // are plain names in the working directory here: the interpreter must
    // get a path to that file, not a bare name to search for.
    struct Restore {  // other tests expect the working directory
        std::filesystem::path saved = std::filesystem::current_path();
        ~Restore() {
            std::error_code error;
            std::filesystem::current_path(saved, error);
        }
    } restore;
    const std::string home = ScratchPath("rexx-names");
    ASSERT_TRUE(MakeFolder(home));
    std::filesystem::current_path(home);
    MakeFolder("old.dir");  // where a Windows reading of the first name looks
    for (const char* name : {"old.dir\\demo", "a:b.qvm"}) {
        WriteFile(name, fixture ? "test\n" : "'test'\n");
        if (!FileExists(name)) continue;  // no such file name on this system
        SCOPED_TRACE(name);
        GlobeSettings.test = 0;
        EXPECT_EQ(ExecuteCommand((std::string("macro ") + name).c_str()), 0);
        EXPECT_EQ(GlobeSettings.test, 1);
        EXPECT_EQ(TakeConsoleOutput(), "");
    }
}
}  // namespace
