#pragma once
#include <string>
#include <vector>

// The command dialog's history of typed lines, newest first.  Up and Down
// walk round it; a line typed again moves to the front instead of
// appearing twice.
struct CommandHistory {
    std::vector<std::string> entries;  // [0] is the newest
    size_t cursor = 0;                 // the entry the next Up shows
};

// Longest line kept, and how many lines are kept: the history lives for the
// whole run, so the oldest lines give way rather than growing without end.
const size_t HISTORY_TEXT_LIMIT = 200;
const size_t HISTORY_LIMIT = 100;

// Adds a line that was run; an empty line is not kept.  Either way the
// next Up shows the newest entry.
void AddToHistory(CommandHistory& history, const std::string& text);
// The line to show for Up (down = false) or Down; null when the history is
// empty.
const std::string* RecallFromHistory(CommandHistory& history, bool down);
