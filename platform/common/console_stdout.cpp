#include "platform/common/console_stdout.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/terminal_text.h"

namespace {
std::atomic<int> firstError{0};

void NoteError(int error) {
    int none = 0;
    firstError.compare_exchange_strong(none, error != 0 ? error : EIO);
}
}  // namespace

int ConsoleWriteError() { return firstError.load(); }

void ConsoleVPrintf(const char* format, va_list args) {
    char small[512];
    va_list again;
    va_copy(again, args);
    int length = vsnprintf(small, sizeof small, format, args);
    std::string text;
    if (length >= static_cast<int>(sizeof small)) {
        text.resize(static_cast<size_t>(length) + 1);
        vsnprintf(&text[0], text.size(), format, again);
        text.resize(static_cast<size_t>(length));
    } else if (length > 0) {
        text.assign(small, static_cast<size_t>(length));
    }
    va_end(again);
    text = ProgramToTerminalText(text);
    // One write per piece keeps lines from different threads whole.  Lines
    // must appear at once: a console opened later must not miss what was
    // buffered.
    errno = 0;
    if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0) NoteError(errno);
}

void ConsolePrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    ConsoleVPrintf(format, args);
    va_end(args);
}
