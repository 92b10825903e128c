#pragma once
#include <string>

// The remaining text of a command, consumed word by word from the front.
struct WordCursor {
    const char* rest;
};

// Takes a plain word of at most 50 characters (longer words are cut and the
// rest forms the next word).  Only the space separates words.
std::string NextWord(WordCursor& cursor);
// Takes a value that may be quoted with ' or "; a doubled delimiter inside
// stands for one.  limit is 50 except where a command allows more.
std::string NextValue(WordCursor& cursor, bool* quoted = nullptr, size_t limit = 50);
// Equal length and equal characters after upper-casing in the "C" locale.
bool KeywordEquals(const char* a, const char* b);
inline bool KeywordEquals(const std::string& a, const char* b) { return KeywordEquals(a.c_str(), b); }
std::string UpperCase(const std::string& text);
// The text without its leading and trailing spaces.
std::string TrimSpaces(const char* text);
