#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/messages.h"
#include "core/settings.h"
#include "macro/command_list.h"
#include "macro/macro_state.h"
#include "macro/rexx_host.h"
#include "platform/sync.h"
#include "tests/core/unusual_paths.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
class CommandList : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobe(); }

    // Writes a macro file and returns its path.
    std::string Macro(const std::string& name, const std::string& contents) {
        std::string path = ScratchPath(name);
        WriteFile(path, contents);
        return path;
    }

    int Run(const std::string& command) { return ExecuteCommand(command.c_str()); }

    int CountPosts(uint32_t message) {
        int count = 0;
        for (const RecordedPost& post : TakePosts()) count += post.message == message;
        return count;
    }
};

struct LineEndCase {
    const char* name;
    const char* body;
};

TEST_F(CommandList, EveryKindOfLineEndSeparatesCommands) {
    // Each body runs "test" twice (so the switch ends where it began) and
    // "redraw" once; nothing else may run.
    const LineEndCase cases[] = {
        {"crlf", "; list\r\ntest\r\ntest\r\nredraw\r\n"},
        {"lf", "; list\ntest\ntest\nredraw"},
        {"cr", "; list\rtest\rtest\rredraw\r"},
        {"lfcr", "; list\n\rtest\n\rtest\n\rredraw"},
        {"crcr", "; list\r\rtest\r\rtest\r\r\rredraw"},
        {"blanks", "  ; list\n\n   \ntest\n   ; note\ntest\nredraw   "},
    };
    for (const LineEndCase& c : cases) {
        std::string path = Macro(std::string("ends-") + c.name + ".qvm", c.body);
        GlobeSettings.test = 0;
        TakePosts();
        EXPECT_EQ(Run("macro " + path), 0) << c.name;
        EXPECT_EQ(GlobeSettings.test, 0) << c.name;
        std::vector<RecordedPost> posts = TakePosts();
        int testMarks = 0, redraws = 0;
        for (const RecordedPost& post : posts) {
            testMarks += post.message == UM_TESTMARK;
            redraws += post.message == UM_REDRAW;
        }
        EXPECT_EQ(testMarks, 2) << c.name;
        EXPECT_EQ(redraws, 1) << c.name;
        EXPECT_EQ(TakeConsoleOutput(), "") << c.name;
    }
}

TEST_F(CommandList, ReturnCodeRecordsTheWorstLine) {
    std::string bad = Macro("rc-negative.qvm", "; x\nnosuch command\nredraw\n");
    EXPECT_EQ(Run("macro " + bad), -1);
    EXPECT_EQ(TakeConsoleOutput(), "=> Command 'nosuch command' is unknown\n");
    std::string positive = Macro("rc-positive.qvm", "; x\nredraw now\nredraw\n");
    EXPECT_EQ(Run("macro " + positive), 1);
    std::string both = Macro("rc-both.qvm", ";\nredraw now\nfoo\nredraw\n");
    EXPECT_EQ(Run("macro " + both + " ignored arguments"), -1);
}

TEST_F(CommandList, SemicolonMidLineIsPartOfTheCommand) {
    std::string path = Macro("midline.qvm", "; x\nmessage hello ; note\n");
    EXPECT_EQ(Run("macro " + path), 0);
    std::vector<RecordedBox> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "hello ; note");
}

TEST_F(CommandList, MacroNameRules) {
    EXPECT_EQ(Run("macro"), -1);
    EXPECT_EQ(TakeConsoleOutput(), "=> Error: No macro name given in 'macro'\n");
    EXPECT_EQ(Run("macro \"\""), -1);
    EXPECT_EQ(TakeConsoleOutput(), "=> Error: No macro name given in 'macro \"\"'\n");

    // The default extension is added only to a name without any point.
    Macro("demo.qvm", "; demo\ntest\n");
    EXPECT_EQ(Run("macro " + ScratchPath("demo") + " 1 2"), 0);
    EXPECT_EQ(GlobeSettings.test, 1);
    EXPECT_EQ(Run("macro " + ScratchPath("nosuch")), -1);
    EXPECT_EQ(TakeConsoleOutput(), "=> Error: Macro file could not be found in 'macro " + ScratchPath("nosuch") + "'\n");

    // Quoted names may hold spaces and quotes; a quoted name may start with spaces.
    Macro("my globe.qvm", "; spaced\ntest\n");
    EXPECT_EQ(Run("macro \"" + ScratchPath("my globe") + "\" 1 2"), 0);
    Macro("it's.qvm", "; quoted\ntest\n");
    EXPECT_EQ(Run("macro '" + ScratchPath("it''s") + "'"), 0);
    EXPECT_EQ(Run("macro \"   " + ScratchPath("it's") + "\""), 0);
    EXPECT_EQ(TakeConsoleOutput(), "");
}

TEST_F(CommandList, FilesNotStartingWithSemicolonAreRexx) {
    const LineEndCase cases[] = {
        {"rexx-command.qvm", "test\n; later\n"},
        {"rexx-comment.qvm", "/* rexx */\nsay 'hi'\n"},
        {"rexx-empty.qvm", ""},
        {"rexx-blanks.qvm", "      "},
    };
    for (const LineEndCase& c : cases) {
        std::string path = Macro(c.name, c.body);
        TakePosts();
        // Without an interpreter the Rexx path refuses with UM_NOREXX.
        EXPECT_EQ(Run("macro " + path), -1) << c.name;
        EXPECT_EQ(CountPosts(UM_NOREXX), 1) << c.name;
        EXPECT_EQ(GlobeSettings.test, 0) << c.name;
    }
}

TEST_F(CommandList, NestingPostsStartAndEndOnceAndStopsAtFifteen) {
    // A macro that runs itself: level 16 is refused with -2, which makes
    // every level above it report a negative code.
    std::string path = ScratchPath("recurse.qvm");
    WriteFile(path, "; recursion\nmacro " + path + "\n");
    TakePosts();
    EXPECT_EQ(Run("macro " + path), -1);
    EXPECT_EQ(macroDepth, 0);
    std::vector<RecordedPost> posts = TakePosts();
    int starts = 0, ends = 0;
    for (const RecordedPost& post : posts) {
        starts += post.message == UM_MACROSTART;
        ends += post.message == UM_MACROEND;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    macroDepth = MACRO_DEPTH_LIMIT;
    EXPECT_EQ(RunCommandList(path, ""), -2);
    macroDepth = MACRO_DEPTH_LIMIT - 1;
    std::string leaf = Macro("leaf.qvm", "; leaf\ntest\n");
    EXPECT_EQ(RunCommandList(leaf, ""), 0);  // the fifteenth level runs
    macroDepth = 0;
}

TEST_F(CommandList, HaltStopsTheListAndTheOutermostReportsIt) {
    std::string inner = Macro("halt-inner.qvm", "; inner\ntest\nwait +1:00\ntest\n");
    std::string outer = Macro("halt-outer.qvm", "; outer\nmacro " + inner + "\ntest\n");
    // The halt arrives while the inner list waits: WAIT ends at once, the
    // inner list stops silently, the outer one stops after its MACRO line.
    StartThread([](void*) {
        SleepMs(200);
        SetHaltState(1);
    }, nullptr, 4096);
    EXPECT_EQ(Run("macro " + outer), 0);
    EXPECT_EQ(GlobeSettings.test, 1);  // only the inner list's first line ran
    EXPECT_EQ(TakeConsoleOutput(), "=> Macro '" + outer + "' halted\n\n");
}

TEST_F(CommandList, AHaltSeenAfterACommentStopsBeforeTheNextLine) {
    std::string path = Macro("halt-comment.qvm", "; first\ntest\n");
    SetHaltState(1);
    EXPECT_EQ(Run("macro " + path), 0);
    EXPECT_EQ(GlobeSettings.test, 0);
    EXPECT_EQ(TakeConsoleOutput(), "=> Macro '" + path + "' halted\n\n");
}

TEST_F(CommandList, WhatIsNoFileCannotBeFound) {
    // A folder passed for a file and ran as an empty Rexx program; a FIFO
    // made MACRO wait for a writer for ever.
    std::vector<std::string> names = {ScratchPath("folder")};
    ASSERT_TRUE(MakeFolder(names[0] + ".qvm"));
    if (MakeFifo(ScratchPath("fifo.qvm"))) names.push_back(ScratchPath("fifo"));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Run("macro " + name), -1);
        EXPECT_EQ(TakeConsoleOutput(), "=> Error: Macro file could not be found in 'macro " + name + "'\n");
        // The same file met again after MACRO's own check.
        EXPECT_EQ(RunCommandList(name + ".qvm", ""), -2);
        EXPECT_EQ(TakeConsoleOutput(), "");
    }
}

TEST_F(CommandList, HugeListsAreRefusedWithAMessage) {
    // Up to 16 MiB runs (the zeros after the comment make one empty line);
    // one byte more is refused before any memory is taken for it.
    // The 64 GiB file needs a file system that keeps it sparse; where it
    // cannot be made, that case is left out.
    struct Case {
        const char* name;
        uintmax_t size;
        int rc;
        bool refused;
        bool needed;
    };
    const Case cases[] = {
        {"list-16mib.qvm", 16u << 20, 0, false, true},
        {"list-over.qvm", (16u << 20) + 1, -2, true, true},
        {"list-64gib.qvm", uintmax_t(64) << 30, -2, true, false},
    };
    std::string unmade;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = ScratchPath(c.name);
        std::string why = MakeLongFile(path, "; long\ntest\n", c.size);
        if (!why.empty()) {
            if (c.needed) unmade += "\n" + why;
            continue;
        }
        GlobeSettings.test = 0;
        EXPECT_EQ(Run("macro " + path), c.rc);
        EXPECT_EQ(GlobeSettings.test, c.refused ? 0 : 1);
        EXPECT_EQ(TakeConsoleOutput(),
                  c.refused ? "=> Macro '" + path + "' is too large to run (more than 16 MiB)\n" : "");
        std::remove(path.c_str());
    }
    // The machine, not the interpreter: said, but not counted as a failure.
    if (!unmade.empty()) GTEST_SKIP() << "a file the test needs could not be made:" << unmade;
}

TEST_F(CommandList, AMissingFileAfterTheCheckGivesMinusTwo) {
    EXPECT_EQ(RunCommandList(ScratchPath("vanished.qvm"), ""), -2);
}
}  // namespace
