/*
 * Checks the order in which remembered command lines come back and which lines are kept. Typed
 * fills a history through AddToHistory, oldest line first, and Press walks it through
 * RecallFromHistory, joining what was shown into one string to compare. The position of the walk
 * lives in the history itself, so it carries over from one Press to the next until a line is
 * added.
 */
#include <gtest/gtest.h>

#include "shell/command_history.h"

namespace {
// Presses the keys ('U' for Up, 'D' for Down) and lists what each showed.
std::string Press(CommandHistory& history, const char* keys) {
    std::string shown;
    for (const char* k = keys; *k; ++k) {
        const std::string* line = RecallFromHistory(history, *k == 'D');
        // An empty history gives a null pointer. Each entry is followed by a space, the last one
        // too, which is why the expected strings end in one.
        shown += line ? *line : "(none)";
        shown += ' ';
    }
    return shown;
}

CommandHistory Typed(std::initializer_list<const char*> lines) {
    CommandHistory history;
    for (const char* line : lines) AddToHistory(history, line);
    return history;
}

// A fresh walk stands outside the list: the first Up shows the newest line, the first Down the
// oldest. After C, B and A, a fourth Up comes round to C again.
TEST(CommandHistory, UpAndDownWrapAround) {
    struct Case {
        std::initializer_list<const char*> typed;
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {{"A", "B", "C"}, "UUUU", "C B A C "},
        {{"A", "B", "C"}, "D", "A "},
        {{"A", "B", "C"}, "UUD", "C B B "},  // Down shows the entry it arrives at
        {{"A"}, "UDU", "A A A "},
        {{}, "UD", "(none) (none) "},
    };
    for (const Case& c : cases) {
        CommandHistory history = Typed(c.typed);
        EXPECT_EQ(Press(history, c.keys), c.shown) << c.keys;
    }
}

TEST(CommandHistory, RunningALineStartsTheWalkAgain) {
    CommandHistory history = Typed({"A", "B", "C"});
    // Leaves the walk at "B", so the "D" expected next shows that adding a line sent it back to
    // the start.
    Press(history, "UU");
    AddToHistory(history, "D");
    EXPECT_EQ(Press(history, "UU"), "D C ");
    AddToHistory(history, "");  // an empty line is not kept, but resets the walk
    EXPECT_EQ(Press(history, "U"), "D ");
    EXPECT_EQ(history.entries.size(), 4u);
}

// Lines are compared whole and without regard to case, and the newer spelling is kept. "set
// sunlight of" is therefore a line of its own, three entries remain of the four typed, and the
// fourth Up wraps to the first.
TEST(CommandHistory, ARepeatedLineMovesToTheFront) {
    CommandHistory history = Typed({"set sunlight off", "q view", "SET SUNLIGHT OFF", "set sunlight of"});
    EXPECT_EQ(Press(history, "UUUU"), "set sunlight of SET SUNLIGHT OFF q view set sunlight of ");
}

TEST(CommandHistory, KeepsTheNewestHundredLinesOfAtMost200Characters) {
    CommandHistory history;
    for (int i = 1; i <= 150; ++i) AddToHistory(history, "line " + std::to_string(i));
    ASSERT_EQ(history.entries.size(), HISTORY_LIMIT);
    EXPECT_EQ(history.entries.front(), "line 150");
    EXPECT_EQ(history.entries.back(), "line 51");
    EXPECT_EQ(Press(history, "D"), "line 51 ");

    // A line that is too long is cut to its first 200 characters, not refused.
    AddToHistory(history, std::string(250, 'x'));
    EXPECT_EQ(history.entries.front(), std::string(200, 'x'));
}
}  // namespace
