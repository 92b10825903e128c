/*
 * Checks how a command line is split into words and how the basic commands answer, up to those
 * that open boxes, post messages or wait. The word tests need only a WordCursor, whose rest
 * pointer moves on with each call. The others send whole lines to ExecuteCommand and compare the
 * code with what the console and the recorder collected. Taking those records empties them, so a
 * check sees only what came since the last take.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/clock.h"
#include "core/interpreter.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "macro/macro_state.h"
#include "platform/sync.h"
#include "tests/fake/recorder.h"
#include "tests/fake/test_support.h"

namespace {
struct WordCase {
    const char* text;
    const char* word;
    const char* rest;
};

TEST(Words, NextWordTakesBlankSeparatedWords) {
    // Leading blanks are all skipped, but only one is dropped after the word, so "   set  viewlat"
    // leaves " viewlat". Tabs and quotes are ordinary characters here.
    const WordCase cases[] = {
        {"set viewlat 45", "set", "viewlat 45"},
        {"   set  viewlat", "set", " viewlat"},
        {"   ", "", ""},
        {"", "", ""},
        {"tab\there x", "tab\there", "x"},
        {"'quoted words' x", "'quoted", "words' x"},
    };
    for (const WordCase& c : cases) {
        WordCursor cursor{c.text};
        EXPECT_EQ(NextWord(cursor), c.word) << c.text;
        EXPECT_STREQ(cursor.rest, c.rest) << c.text;
    }
}

TEST(Words, LongWordsAreCutAtFifty) {
    // Cutting loses nothing: the first call takes 50 of the 60 letters and the next call gets the
    // other 10. After a word of exactly 50 the following blank is still consumed.
    std::string sixty = std::string(50, 'a') + std::string(10, 'b');
    WordCursor cursor{sixty.c_str()};
    EXPECT_EQ(NextWord(cursor), std::string(50, 'a'));
    EXPECT_EQ(NextWord(cursor), std::string(10, 'b'));
    std::string exact = std::string(50, 'a') + " next";
    cursor.rest = exact.c_str();
    EXPECT_EQ(NextWord(cursor), std::string(50, 'a'));
    EXPECT_STREQ(cursor.rest, "next");
}

TEST(Words, NextValueUnquotesAndKeepsTheRest) {
    // Inside quotes a doubled quote stands for one, and without a closing quote the value runs to
    // the end. The blank after a closing quote stays in the rest, whereas an unquoted word drops
    // it.
    const WordCase cases[] = {
        {"\"my globe\" 1 2", "my globe", " 1 2"},
        {"'it''s'", "it's", ""},
        {"'open to the end", "open to the end", ""},
        {"  plain rest", "plain", "rest"},
        {"\"a\"\"b\"x", "a\"b", "x"},
        {"'mixed\"quote' y", "mixed\"quote", " y"},
    };
    for (const WordCase& c : cases) {
        WordCursor cursor{c.text};
        bool quoted = false;
        EXPECT_EQ(NextValue(cursor, &quoted), c.word) << c.text;
        EXPECT_STREQ(cursor.rest, c.rest) << c.text;
    }
}

TEST(Words, KeywordsCompareWithoutCase) {
    EXPECT_TRUE(KeywordEquals("set", "SET"));
    EXPECT_TRUE(KeywordEquals("Set", "sEt"));
    EXPECT_FALSE(KeywordEquals("COLOR", "COLOUR"));
    EXPECT_FALSE(KeywordEquals("SE", "SET"));
    EXPECT_TRUE(KeywordEquals("", ""));
}

class Interpreter : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobe(); }
};

TEST_F(Interpreter, EmptyAndUnknownLines) {
    EXPECT_EQ(ExecuteCommand(""), 0);
    EXPECT_EQ(ExecuteCommand("     "), 0);
    EXPECT_EQ(TakeConsoleOutput(), "");
    EXPECT_EQ(ExecuteCommand("foo bar"), -1);
    EXPECT_EQ(TakeConsoleOutput(), "=> Command 'foo bar' is unknown\n");
    EXPECT_EQ(ExecuteCommand("zonelist"), -1);
    EXPECT_EQ(TakeConsoleOutput(), "=> Command 'zonelist' is unknown\n");
}

TEST_F(Interpreter, MessagesGoToABoxWhileErrorBoxIsOn) {
    GlobeSettings.errorBox = 1;
    EXPECT_EQ(ExecuteCommand("foo"), -1);
    std::vector<RecordedBox> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Quorvel command result");
    EXPECT_EQ(boxes[0].text, "Command 'foo' is unknown");
    EXPECT_EQ(TakeConsoleOutput(), "");
}

TEST_F(Interpreter, LongLinesAreCutToTheWorkingCopy) {
    std::string command = "x" + std::string(250, 'y');
    EXPECT_EQ(ExecuteCommand(command.c_str()), -1);
    // Of the 251 characters passed in, the first 207 come back in the message.
    EXPECT_EQ(TakeConsoleOutput(), "=> Command '" + command.substr(0, 207) + "' is unknown\n");
}

TEST_F(Interpreter, DiagTracesEveryCommandButZoneq) {
    GlobeSettings.diag = 1;
    ExecuteCommand("test");
    ExecuteCommand("zoneq x y");
    std::string printed = TakeConsoleOutput();
    EXPECT_NE(printed.find(">> 'test'\n"), std::string::npos);
    EXPECT_EQ(printed.find(">> 'zoneq"), std::string::npos);
}

TEST_F(Interpreter, RedrawTakesOnlyAll) {
    EXPECT_EQ(ExecuteCommand("REDRAW now"), 2);
    EXPECT_TRUE(TakePosts().empty());
    EXPECT_EQ(TakeConsoleOutput(), "");
    // Cleared first, so that the 1 below can only come from the command. Words after all are
    // ignored, while 'now' in its place was refused with 2 and without a message.
    GlobeSettings.redrawAll = 0;
    EXPECT_EQ(ExecuteCommand("redraw all extra words"), 0);
    EXPECT_EQ(GlobeSettings.redrawAll, 1);
    std::vector<RecordedPost> posts = TakePosts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].message, static_cast<uint32_t>(UM_REDRAW));
    EXPECT_EQ(ExecuteCommand("Redraw"), 0);
}

TEST_F(Interpreter, MessageTestAndClose) {
    EXPECT_EQ(ExecuteCommand("MESSAGE  two spaces"), 0);
    std::vector<RecordedBox> boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Quorvel message");
    EXPECT_EQ(boxes[0].text, " two spaces");
    EXPECT_EQ(ExecuteCommand("message"), 0);
    EXPECT_EQ(TakeBoxes()[0].text, "");

    EXPECT_EQ(ExecuteCommand("test ignored"), 0);
    EXPECT_EQ(GlobeSettings.test, 1);
    EXPECT_EQ(ExecuteCommand("TEST"), 0);
    EXPECT_EQ(GlobeSettings.test, 0);
    // There is one post for each of the two test commands, so the message commands before them
    // posted nothing.
    std::vector<RecordedPost> posts = TakePosts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].message, static_cast<uint32_t>(UM_TESTMARK));

    EXPECT_EQ(ExecuteCommand("exit now"), 0);
    EXPECT_EQ(ExecuteCommand("close"), 0);
    posts = TakePosts();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].message, static_cast<uint32_t>(MSG_CLOSE));
}

struct WaitCase {
    const char* command;
    int rc;
    const char* printed;
};

TEST_F(Interpreter, WaitRejectsBadTimes) {
    // A time is read from the hours down, so 25 is too many hours and +1:60 too many minutes. A
    // second time on the line is checked as well, as '+0 -1' shows.
    const WaitCase cases[] = {
        {"WAIT", 0, ""},
        {"WAIT -5", 2, "=> Error: Negative time in 'WAIT -5'\n"},
        {"wait 25", 2, "=> Error: Invalid time in 'wait 25'\n"},
        {"wait +1:60", 2, "=> Error: Invalid time in 'wait +1:60'\n"},
        {"wait +0 -1", 2, "=> Error: Negative time in 'wait +0 -1'\n"},
        {"wait +0", 0, ""},
    };
    for (const WaitCase& c : cases) {
        EXPECT_EQ(ExecuteCommand(c.command), c.rc) << c.command;
        EXPECT_EQ(TakeConsoleOutput(), c.printed) << c.command;
    }
}

TEST_F(Interpreter, WaitForAnAbsoluteTimeCountsFromLocalMidnight) {
    GlobeSettings.diag = 1;
    // The present second means no wait at all.  The clock stands still, or
    // a second passing here would make it a wait until tomorrow.
    PinClock(NowUnixMs());
    int32_t now = LocalSecondsOfDay();
    char command[64];
    // At 3723 seconds after midnight this writes 1:02:03.
    snprintf(command, sizeof command, "wait %d:%02d:%02d", now / 3600, now / 60 % 60, now % 60);
    int64_t before = NowUnixSeconds();
    EXPECT_EQ(ExecuteCommand(command), 0);
    EXPECT_LE(NowUnixSeconds() - before, 1);
    EXPECT_NE(TakeConsoleOutput().find("Absolute time now +0 seconds"), std::string::npos);
    // Lets the clock run again, which the next test needs to measure elapsed seconds.
    PinClock(0);
}

TEST_F(Interpreter, WaitEndsOnHaltAndOnTheFinishedDrawing) {
    GlobeSettings.diag = 1;
    // +1:00 is one hour, so the test would stall here if halt did not end the wait. The state is
    // cleared afterwards because it would cancel the waits below too.
    SetHaltState(1);
    EXPECT_EQ(ExecuteCommand("wait +1:00"), 0);
    EXPECT_NE(TakeConsoleOutput().find("WAIT cancelled by Halt\n"), std::string::npos);
    SetHaltState(0);

    // No renderer runs here, so the drawing stays pending until the deadline,
    // also when an older picture is reported shown meanwhile.
    MarkRedrawShown(redrawRequests.load());
    int64_t before = NowUnixSeconds();
    EXPECT_EQ(ExecuteCommand("wait redraw +0:0:1"), 0);
    EXPECT_EQ(GlobeSettings.drawPending, 1);
    EXPECT_GE(NowUnixSeconds() - before, 1);

    // Its own request shown, the wait ends at once.
    int64_t last = redrawRequests.load();
    std::thread painter([last] {
        while (redrawRequests.load() == last) SleepMs(1);
        MarkRedrawShown(redrawRequests.load());
    });
    before = NowUnixSeconds();
    // +0:1 is a full minute, so an end in under 30 seconds must come from the painter's report.
    EXPECT_EQ(ExecuteCommand("wait redraw +0:1"), 0);
    EXPECT_LT(NowUnixSeconds() - before, 30);
    // A std::thread that is still joinable when destroyed ends the program. The checks above are
    // EXPECT and do not leave the test before this line.
    painter.join();
}
}  // namespace
