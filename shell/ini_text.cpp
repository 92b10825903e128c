#include "shell/ini_text.h"

#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/profile.h"

namespace {
// One line of the file: its text runs from start to end, its line end
// (LF or CR LF, none on a last line without one) up to next.
struct Line {
    size_t start, end, next;
};

bool NextLine(const std::string& bytes, size_t from, Line* line) {
    if (from >= bytes.size()) return false;
    size_t newline = bytes.find('\n', from);
    // A UTF-8 mark at the start of the file is no part of its first line.
    line->start = from == 0 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : from;
    line->next = newline == std::string::npos ? bytes.size() : newline + 1;
    line->end = newline == std::string::npos ? bytes.size() : newline;
    if (line->end < line->start) line->end = line->start;
    if (line->end > line->start && bytes[line->end - 1] == '\r') --line->end;
    return true;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The part of [start, end) without blanks at either side.
void Trim(const std::string& bytes, size_t* start, size_t* end) {
    while (*start < *end && Blank(bytes[*start])) ++*start;
    while (*end > *start && Blank(bytes[*end - 1])) --*end;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The counted bytes equal name (a C string of ours) without regard to case.
bool NameEquals(const std::string& bytes, size_t start, size_t end, const char* name) {
    size_t length = strlen(name);
    if (end - start != length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (Upper(bytes[start + i]) != Upper(name[i])) return false;
    }
    return true;
}

// The section a line opens: its name's span; false for any other line.
bool SectionLine(const std::string& bytes, const Line& line, size_t* start, size_t* end) {
    size_t first = line.start, last = line.end;
    Trim(bytes, &first, &last);
    if (last - first < 2 || bytes[first] != '[') return false;
    size_t close = bytes.find(']', first);
    if (close == std::string::npos || close >= last) return false;
    *start = first + 1;
    *end = close;
    Trim(bytes, start, end);
    return true;
}

// The key a "key=value" line names, and where its value starts; false for
// any other line (a comment among them).
bool KeyLine(const std::string& bytes, const Line& line, size_t* keyStart, size_t* keyEnd, size_t* valueStart) {
    size_t equals = bytes.find('=', line.start);
    if (equals == std::string::npos || equals >= line.end) return false;
    *keyStart = line.start;
    *keyEnd = equals;
    Trim(bytes, keyStart, keyEnd);
    if (*keyStart == *keyEnd || bytes[*keyStart] == ';') return false;
    *valueStart = equals + 1;
    return true;
}

// Where a section's parts lie: its header line (found or not), the key's
// line, and the offset after the section's last non-blank line, where a new
// key goes.
struct Place {
    bool section = false;
    bool key = false;
    Line keyLine{};
    size_t insertAt = 0;
};

Place Find(const std::string& bytes, const char* section, const char* key) {
    Place place;
    bool inside = false;
    Line line;
    for (size_t at = 0; NextLine(bytes, at, &line); at = line.next) {
        size_t start = 0, end = 0, valueStart = 0;
        if (SectionLine(bytes, line, &start, &end)) {
            // Only the first section of a name counts, as for reading.
            if (inside) break;
            inside = !place.section && NameEquals(bytes, start, end, section);
            if (inside) {
                place.section = true;
                place.insertAt = line.next;
            }
            continue;
        }
        if (!inside) continue;
        size_t first = line.start, last = line.end;
        Trim(bytes, &first, &last);
        if (first < last) place.insertAt = line.next;
        if (!place.key && KeyLine(bytes, line, &start, &end, &valueStart) && NameEquals(bytes, start, end, key)) {
            place.key = true;
            place.keyLine = line;
        }
    }
    return place;
}

// Ends a last line that has no line end, so that a line can follow it; a
// last line ending in a bare CR gets only the LF, or the CR would become
// part of its text.
void EndLastLine(std::string& bytes, const std::string& end) {
    if (bytes.empty() || bytes.back() == '\n') return;
    bytes += bytes.back() == '\r' ? std::string("\n") : end;
}

// The file's own line end: CR LF when its first line has one, as a file
// from Windows does; LF otherwise; CR LF for a new file.
std::string LineEnd(const std::string& bytes) {
    size_t newline = bytes.find('\n');
    if (newline == std::string::npos) return "\r\n";
    return newline > 0 && bytes[newline - 1] == '\r' ? "\r\n" : "\n";
}
}  // namespace

IniLoad LoadIniFile(const char* path, IniText* ini) {
    ini->bytes.clear();
    RegularFile file;
    if (!OpenRegularFile(path, &file)) {
        // Something that is there but cannot be read (a folder, a FIFO, a
        // file another program holds) is not a missing file that a save may
        // create afresh.
        return ProfilePathTaken(path) ? INI_UNREADABLE : INI_MISSING;
    }
    if (file.size > kIniFileLimit) {
        CloseRegularFile(&file);
        return INI_TOO_LARGE;
    }
    // The size found at the open is only a hint: the file may grow while it
    // is read, and the limit holds all the same.
    std::vector<char> chunk(64 * 1024);
    IniLoad result = INI_LOADED;
    for (;;) {
        size_t got = ReadRegularFile(&file, chunk.data(), chunk.size());
        if (got == 0) break;
        if (ini->bytes.size() + got > kIniFileLimit) {
            result = INI_TOO_LARGE;
            break;
        }
        ini->bytes.append(chunk.data(), got);
    }
    CloseRegularFile(&file);
    // A file of 16-bit characters would read as no keys at all, and our
    // lines of 8-bit text added to it would spoil it for its owner.
    if (ini->bytes.compare(0, 2, "\xFF\xFE") == 0 || ini->bytes.compare(0, 2, "\xFE\xFF") == 0) {
        result = INI_UNREADABLE;
    }
    if (result != INI_LOADED) ini->bytes.clear();
    return result;
}

bool IniValue(const IniText& ini, const char* section, const char* key, std::string* value) {
    value->clear();
    Place place = Find(ini.bytes, section, key);
    if (!place.key) return false;
    size_t keyStart = 0, keyEnd = 0, start = 0;
    KeyLine(ini.bytes, place.keyLine, &keyStart, &keyEnd, &start);
    size_t end = place.keyLine.end;
    Trim(ini.bytes, &start, &end);
    if (end - start >= 2 && (ini.bytes[start] == '"' || ini.bytes[start] == '\'') &&
        ini.bytes[end - 1] == ini.bytes[start]) {
        ++start;
        --end;
    }
    value->assign(ini.bytes, start, end - start);
    return true;
}

bool SetIniValue(IniText* ini, const char* section, const char* key, const std::string& value) {
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
    std::string& bytes = ini->bytes;
    std::string line = std::string(key) + "=" + value;
    Place place = Find(bytes, section, key);
    if (place.key) {
        bytes.replace(place.keyLine.start, place.keyLine.end - place.keyLine.start, line);
        return true;
    }
    std::string end = LineEnd(bytes);
    if (place.section) {
        // The section's last line may be the file's last, without a line end.
        if (place.insertAt == bytes.size()) {
            EndLastLine(bytes, end);
            place.insertAt = bytes.size();
        }
        bytes.insert(place.insertAt, line + end);
        return true;
    }
    EndLastLine(bytes, end);
    bytes += "[" + std::string(section) + "]" + end + line + end;
    return true;
}

void RemoveIniValue(IniText* ini, const char* section, const char* key) {
    Place place = Find(ini->bytes, section, key);
    if (place.key) ini->bytes.erase(place.keyLine.start, place.keyLine.next - place.keyLine.start);
}
