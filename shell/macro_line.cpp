#include "shell/macro_line.h"

#include <cstdio>

#include "core/values.h"
#include "core/words.h"

namespace {
// 200 characters of CommandBuffer less "macro ".
const size_t kMacroLineLimit = 194;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
}  // namespace

bool MacroLineCommand(const char* line, std::string* command) {
    WordCursor cursor{line};
    std::string name = NextWord(cursor);
    if (name.empty()) return false;
    if (AddDefaultExtension(name, "qvm") < 0) return false;
    // Only a file that opens: a folder or a FIFO carrying the name is no macro.
    if (!FileExists(name.c_str())) return false;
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
    if (!KeywordEquals(path.substr(0, directory.size()), directory.c_str())) return path;
    return path.substr(directory.size() + 1);
}
