#include "shell/macro_line.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/values.h"
#include "core/words.h"

namespace {
// 200 characters of CommandBuffer less "macro ".
const size_t kMacroLineLimit = 194;

// A folder that happens to carry the name is not a macro: fopen would
// accept one on some systems.
bool IsReadableFile(const char* name) {
    struct stat info;
    if (stat(name, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    FILE* file = fopen(name, "rb");
    if (!file) return false;
    fclose(file);
    return true;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool MacroLineCommand(const char* line, std::string* command) {
    WordCursor cursor{line};
    std::string name = NextWord(cursor);
    if (name.empty()) return false;
    if (AddDefaultExtension(name, "qvm") < 0) return false;
    if (!IsReadableFile(name.c_str())) return false;
    *command = "macro ";
    command->append(std::string(line).substr(0, kMacroLineLimit));
    return true;
}

bool FormatMacroFileCommand(const char* path, char* buffer, size_t size) {
    int length = snprintf(buffer, size, "macro \"%s\"", path);
    if (length < 0 || static_cast<size_t>(length) >= size) {
        if (size) buffer[0] = '\0';
        return false;
    }
    return true;
}

std::string PathBelowDirectory(const std::string& path, const std::string& directory) {
    if (directory.empty() || path.size() <= directory.size() || !IsSeparator(path[directory.size()])) return path;
    // Windows paths compare without regard to case.
    for (size_t i = 0; i < directory.size(); ++i) {
        if (Lower(path[i]) != Lower(directory[i])) return path;
    }
    return path.substr(directory.size() + 1);
}
