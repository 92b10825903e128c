#pragma once
#include <cstddef>
#include <string>

// Turning typed lines and chosen files into MACRO commands that fit
// CommandBuffer.

// The Macros box of the command dialog: when the line's first word, with
// the default extension, names a readable regular file, the line runs as
// that macro with the rest of the line as its arguments.  Fills command
// ("macro " + the line's first 194 characters) and returns true; false
// leaves the line a plain command.
bool MacroLineCommand(const char* line, std::string* command);

// 'macro "path"' into buffer.  A path that does not fit is refused (false,
// buffer emptied) rather than cut, since a cut path names another file.
bool FormatMacroFileCommand(const char* path, char* buffer, size_t size);

// The path shown in the start-up macro confirmation: less the leading
// directory and the separator after it when it lies in that directory.
std::string PathBelowDirectory(const std::string& path, const std::string& directory);
