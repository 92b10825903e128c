/*
 * Runs command lines by looking up their first word in a table. ExecuteCommand gives each call its
 * own Command, and the handler reads its arguments on from where the cursor stopped; its return
 * value becomes the result of the line. Messages are formatted into a bounded buffer, then go to a
 * box or the console depending on errorBox. CommandWords reads the same table, so a new entry is
 * both runnable and listed.
 */
#include "core/interpreter.h"

#include <cstdarg>
#include <cstdio>

#include "core/command_names.h"
#include "core/commands.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/window.h"

const char* const kCommandResultCaption = "Quorvel command result";

namespace {
// The interpreter's own copy of a line is at most 207 characters.
const size_t kWorkingLimit = 207;

typedef int (*CommandHandler)(Command& command);

struct CommandEntry {
    const char* word;
    CommandHandler handler;
};

// Searched in this order; the first match runs.
int ZoneListWhenDiag(Command& command);

const CommandEntry kCommands[] = {
    {"GMOVE", GMoveCommand},       {"GLINE", GLineCommand},     {"GERASE", GEraseCommand},
    {"MARK", MarkCommand},         {"MARKDELETE", MarkDeleteCommand},
    {"FONT", FontCommand},         {"EXTRACT", ExtractCommand}, {"SET", SetCommand},
    {"Q", QueryCommand},           {"QUERY", QueryCommand},     {"REDRAW", RedrawCommand},
    {"MACRO", MacroCommand},       {"MESSAGE", MessageCommand}, {"TEST", TestCommand},
    {"WAIT", WaitCommand},         {"CLOSE", CloseCommand},     {"EXIT", CloseCommand},
    {"ZONE", ZoneCommand},         {"ZONEQ", ZoneQuietCommand}, {"ZONELIST", ZoneListWhenDiag},
};

int UnknownCommand(Command& command) {
    ShowResult("Command '%s' is unknown", command.whole.c_str());
    return -1;
}

int ZoneListWhenDiag(Command& command) {
    // Listing the zones is a diagnostic: without diag it is no command.
    if (!GlobeSettings.diag) return UnknownCommand(command);
    return ZoneListCommand(command);
}

std::string FormatMessage(const char* format, va_list args) {
    char text[MESSAGE_LIMIT + 1];
    int length = vsnprintf(text, sizeof text, format, args);
    // A negative length means that formatting failed, so the buffer is emptied rather than
    // trusted. Text that is merely too long arrives cut and terminated.
    if (length < 0) text[0] = '\0';
    return text;
}

void ShowText(const std::string& text) {
    if (GlobeSettings.errorBox) {
        ShowMessageBox(kCommandResultCaption, text.c_str(), BOX_WARNING);
    } else {
        ConsolePrintf("=> %s\n", text.c_str());
    }
}
}  // namespace

int ExecuteCommand(const char* text) {
    Command command;
    command.whole.assign(text);
    // A line of 210 characters loses its last 3, and handlers and messages both see the shortened
    // text.
    if (command.whole.size() > kWorkingLimit) command.whole.resize(kWorkingLimit);
    command.copy = command.whole;
    // The cursor points into copy, so that string must not be modified or reassigned while a
    // handler runs.
    command.cursor.rest = command.copy.c_str();

    std::string word = NextWord(command.cursor);
    // ZONEQ is left out of the diagnostic echo, which keeps the built-in zone definitions from
    // flooding it.
    if (GlobeSettings.diag && !KeywordEquals(word, "ZONEQ")) {
        ConsolePrintf(">> '%s'\n", command.whole.c_str());
    }
    if (word.empty()) return 0;
    for (const CommandEntry& entry : kCommands) {
        if (KeywordEquals(word, entry.word)) return entry.handler(command);
    }
    return UnknownCommand(command);
}

std::vector<std::string> CommandWords() {
    std::vector<std::string> words;
    for (const CommandEntry& entry : kCommands) words.push_back(entry.word);
    return words;
}

void ShowResult(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatMessage(format, args);
    va_end(args);
    ShowText(text);
}

void ReportError(const Command& command, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = FormatMessage(format, args);
    va_end(args);
    // The finished message is passed as an argument, not as the format, so a percent sign in it is
    // printed literally.
    ShowResult("Error: %s in '%s'", message.c_str(), command.whole.c_str());
}
