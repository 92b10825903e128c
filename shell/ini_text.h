#pragma once
#include <cstddef>
#include <string>

// A settings (INI) file held as the bytes it was read as: "[section]" lines,
// then "key=value" lines; names compare without regard to case, blanks
// around names and values are dropped, and a value in matching quotes loses
// them.  Changing a key rewrites that one line; every other byte of the
// file, other programs' sections included, stays as it was.
//
// The bytes are counted, never cut at a NUL: a line "[Saver\0x]" opens a
// section whose name is not "Saver", and is written back whole.
struct IniText {
    std::string bytes;
};

// The largest settings file read.  Ours holds a few hundred bytes; a file
// shared with other programs may be large, but one of many megabytes is not
// a settings file, and reading it whole would cost the memory it takes.
const size_t kIniFileLimit = 8u << 20;

enum IniLoad {
    INI_LOADED,
    INI_MISSING,    // no such file: an empty one
    INI_TOO_LARGE,  // more than kIniFileLimit bytes: left alone
    INI_UNREADABLE  // not a regular file, or reading failed
};

// Reads the whole file once, at most kIniFileLimit bytes.
IniLoad LoadIniFile(const char* path, IniText* ini);

// The value of key in section; false when the section or the key is missing.
bool IniValue(const IniText& ini, const char* section, const char* key, std::string* value);

// Sets key = value, adding the key after the section's last line or the
// section at the end of the file; the file's own line ends are used.  False
// (and nothing changed) for a value with a line break or a NUL, which would
// read back as other lines.
bool SetIniValue(IniText* ini, const char* section, const char* key, const std::string& value);

// Removes the key's line; nothing when it is missing.
void RemoveIniValue(IniText* ini, const char* section, const char* key);
