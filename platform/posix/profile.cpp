#include "platform/profile.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/words.h"

// The INI format as Windows reads and writes it: "[section]" lines, then
// "key=value" lines; names compare without regard to case, blanks around
// names and values are dropped, and a value in matching quotes loses them.
namespace {
struct IniFile {
    std::vector<std::string> lines;  // without their line ends
    bool crlf = false;               // a file written on Windows keeps its ends
};

bool LoadIni(const char* path, IniFile* ini) {
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    fclose(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            ini->crlf = true;
        }
        ini->lines.push_back(line);
        start = end + 1;
    }
    return true;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The section a line opens, or false when it opens none.
bool SectionLine(const std::string& line, std::string* name) {
    std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed[0] != '[') return false;
    size_t close = trimmed.find(']');
    if (close == std::string::npos) return false;
    *name = Trim(trimmed.substr(1, close - 1));
    return true;
}

// The key and value of a "key=value" line, or false for any other line.
bool KeyLine(const std::string& line, std::string* key, std::string* value) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    *key = Trim(line.substr(0, equals));
    if (key->empty() || (*key)[0] == ';') return false;
    *value = Trim(line.substr(equals + 1));
    if (value->size() >= 2 && (value->front() == '"' || value->front() == '\'') && value->back() == value->front()) {
        *value = value->substr(1, value->size() - 2);
    }
    return true;
}

// Line indexes: the section's header (or -1), the key's line (or -1), and
// the line after the section's last key-bearing line, where a new key goes.
struct Place {
    long header = -1;
    long keyLine = -1;
    long insertAt = -1;
};

Place Find(const IniFile& ini, const char* section, const char* key) {
    Place place;
    bool inside = false;
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        std::string name, k, v;
        if (SectionLine(ini.lines[i], &name)) {
            if (inside) break;
            inside = KeywordEquals(name.c_str(), section);
            if (inside) {
                place.header = static_cast<long>(i);
                place.insertAt = static_cast<long>(i) + 1;
            }
            continue;
        }
        if (!inside) continue;
        if (!Trim(ini.lines[i]).empty()) place.insertAt = static_cast<long>(i) + 1;
        if (place.keyLine < 0 && KeyLine(ini.lines[i], &k, &v) && KeywordEquals(k.c_str(), key)) {
            place.keyLine = static_cast<long>(i);
        }
    }
    return place;
}

// Writes the whole file beside itself and then moves it into place, so that
// a failed write never leaves half a file behind.
bool StoreIni(const char* path, const IniFile& ini) {
    if (access(path, F_OK) == 0 && access(path, W_OK) != 0) return false;
    std::string temporary = std::string(path) + ".new";
    FILE* file = fopen(temporary.c_str(), "wb");
    if (!file) return false;
    const char* end = ini.crlf ? "\r\n" : "\n";
    bool ok = true;
    for (const std::string& line : ini.lines) {
        ok = ok && fputs(line.c_str(), file) >= 0 && fputs(end, file) >= 0;
    }
    ok = (fclose(file) == 0) && ok;
    if (ok && rename(temporary.c_str(), path) == 0) return true;
    remove(temporary.c_str());
    return false;
}
}  // namespace

size_t ReadProfileValue(const char* file, const char* section, const char* key, char* buffer, size_t size) {
    if (size == 0) return 0;
    buffer[0] = '\0';
    IniFile ini;
    if (!LoadIni(file, &ini)) return 0;
    Place place = Find(ini, section, key);
    if (place.keyLine < 0) return 0;
    std::string k, value;
    KeyLine(ini.lines[place.keyLine], &k, &value);
    size_t length = value.size() < size - 1 ? value.size() : size - 1;
    memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return length;
}

bool WriteProfileValue(const char* file, const char* section, const char* key, const char* value) {
    IniFile ini;
    LoadIni(file, &ini);
    Place place = Find(ini, section, key);
    if (!value) {
        if (place.keyLine < 0) return true;  // nothing to remove
        ini.lines.erase(ini.lines.begin() + place.keyLine);
        return StoreIni(file, ini);
    }
    std::string line = std::string(key) + "=" + value;
    if (place.keyLine >= 0) {
        ini.lines[place.keyLine] = line;
    } else if (place.header >= 0) {
        ini.lines.insert(ini.lines.begin() + place.insertAt, line);
    } else {
        ini.lines.push_back("[" + std::string(section) + "]");
        ini.lines.push_back(line);
    }
    return StoreIni(file, ini);
}
