/*
 * Keeps typed lines as a ring with one cursor. Up reads the entry and then steps to an older one,
 * Down steps to a newer one and then reads, and adding a line resets the cursor.
 */
#include "shell/command_history.h"

#include "core/words.h"

void AddToHistory(CommandHistory& history, const std::string& text) {
    history.cursor = 0;
    if (text.empty()) return;
    // Cut before the comparison, so that an over-long line typed again still matches its stored
    // form.
    std::string line = text.substr(0, HISTORY_TEXT_LIMIT);
    std::vector<std::string>& entries = history.entries;
    for (size_t i = 0; i < entries.size();) {
        if (KeywordEquals(entries[i], line.c_str())) {
            entries.erase(entries.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    entries.insert(entries.begin(), line);
    if (entries.size() > HISTORY_LIMIT) entries.resize(HISTORY_LIMIT);
}

// The result points into entries, so use it before AddToHistory changes them.
const std::string* RecallFromHistory(CommandHistory& history, bool down) {
    const size_t count = history.entries.size();
    if (count == 0) return nullptr;
    if (history.cursor >= count) history.cursor = 0;
    if (down) {
        // One step newer, from the newest round to the oldest.
        history.cursor = history.cursor == 0 ? count - 1 : history.cursor - 1;
        return &history.entries[history.cursor];
    }
    const std::string* shown = &history.entries[history.cursor];
    history.cursor = history.cursor + 1 == count ? 0 : history.cursor + 1;
    return shown;
}
