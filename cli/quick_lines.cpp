/*
 * Compares the line's first word with three command names and ignores the rest.
 */
#include "cli/quick_lines.h"

#include "core/words.h"

bool IsQuickLine(const std::string& line) {
    WordCursor cursor = {line.c_str()};
    const std::string word = NextWord(cursor);
    return KeywordEquals(word, "MARK") || KeywordEquals(word, "GLINE") || KeywordEquals(word, "GMOVE");
}
