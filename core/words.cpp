/*
 * Splits command text into words and quoted values and compares keywords without regard to case.
 * The cursor merely points into the caller's text, which must outlive it; each take moves it
 * forward, and an empty result from NextWord means that the text is used up.
 */
#include "core/words.h"

#include "core/settings.h"

namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string NextWord(WordCursor& cursor) {
    std::string word;
    const char* p = cursor.rest;
    while (*p == ' ') ++p;
    while (*p && word.size() < WORD_LIMIT) {
        word.push_back(*p++);
        // Looked at right after each character, so a word of exactly the limit still consumes its
        // space.
        if (*p == ' ') {
            ++p;  // the one separating space is consumed
            break;
        }
    }
    cursor.rest = p;
    return word;
}

std::string NextValue(WordCursor& cursor, bool* quoted, size_t limit) {
    std::string value;
    const char* p = cursor.rest;
    while (*p == ' ') ++p;
    char delimiter = ' ';
    bool isQuoted = (*p == '"' || *p == '\'');
    if (isQuoted) delimiter = *p++;
    while (*p && value.size() < limit) {
        if (*p == delimiter) {
            // A doubled quote is kept once: 'it''s' yields it's. For unquoted values a space
            // simply ends the value.
            if (isQuoted && p[1] == delimiter) {
                value.push_back(delimiter);
                p += 2;
                continue;
            }
            ++p;  // the closing delimiter (or separating space) is consumed
            break;
        }
        value.push_back(*p++);
    }
    cursor.rest = p;
    if (quoted) *quoted = isQuoted;
    return value;
}

bool KeywordEquals(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (Upper(*a) != Upper(*b)) return false;
    }
    // True only if both texts ended together, so a mere prefix does not match.
    return *a == *b;
}

std::string UpperCase(const std::string& text) {
    std::string upper(text);
    for (char& c : upper) c = Upper(c);
    return upper;
}

std::string TrimSpaces(const char* text) {
    std::string s(text);
    size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}
