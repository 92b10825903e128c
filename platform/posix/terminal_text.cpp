// A Linux terminal speaks its locale's encoding, nearly always UTF-8;
// iconv converts to and from the program's Windows-1252.
#include "platform/terminal_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

struct Converters {
    std::mutex lock;  // an iconv descriptor keeps state between calls
    std::string codeset;
    bool opened;  // the converters are opened with the first text that needs one
    iconv_t toWide, wideToProgram, programToTerminal;
};

// Reads the locale's encoding once.  The process's own locale stays "C":
// the core's character tests must not change with the user's settings.
Converters* Open() {
    Converters* c = new Converters;
    std::string codeset = "UTF-8";
    const char* previous = setlocale(LC_CTYPE, nullptr);
    std::string saved = previous ? previous : "C";
    if (setlocale(LC_CTYPE, "")) {
        const char* name = nl_langinfo(CODESET);
        // The bare C locale says ASCII, yet the bytes a shell passes above
        // 127 are UTF-8 in practice; ASCII text reads the same either way.
        if (name && *name && strcmp(name, "ANSI_X3.4-1968") != 0 && strcmp(name, "ASCII") != 0) codeset = name;
    }
    setlocale(LC_CTYPE, saved.c_str());
    c->codeset = codeset;
    c->opened = false;
    return c;
}

// Under the lock.  Opening loads the system's conversion modules, which
// most runs, all ASCII, never need.
void OpenConverters(Converters& c) {
    if (c.opened) return;
    c.opened = true;
    c.toWide = iconv_open("UTF-32LE", c.codeset.c_str());
    c.wideToProgram = iconv_open("WINDOWS-1252", "UTF-32LE");
    c.programToTerminal = iconv_open(c.codeset.c_str(), "WINDOWS-1252");
}

Converters& Shared() {
    static Converters* converters = Open();  // never freed: other threads print until the end
    return *converters;
}

bool IsAscii(const std::string& text) {
    for (unsigned char c : text) {
        if (c >= 0x80) return false;
    }
    return true;
}

// Converts the whole text; an input unit that cannot be converted (badUnit
// bytes: 1 for a malformed or single-byte source, 4 for UTF-32) is replaced.
std::string Recode(iconv_t cd, const std::string& text, size_t badUnit, const char* replacement,
                   size_t replacementSize) {
    std::string out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    size_t left = text.size();
    char buffer[512];
    while (left > 0) {
        char* to = buffer;
        size_t room = sizeof buffer;
        size_t done = iconv(cd, &in, &left, &to, &room);
        int error = errno;
        out.append(buffer, static_cast<size_t>(to - buffer));
        if (done != static_cast<size_t>(-1) || error == E2BIG) continue;
        out.append(replacement, replacementSize);
        if (error != EILSEQ) break;  // an incomplete character at the end
        size_t skip = left < badUnit ? left : badUnit;
        in += skip;
        left -= skip;
    }
    return out;
}
}  // namespace

void PrepareTerminalText() { Shared(); }

std::string TerminalToProgramText(const std::string& text) {
    if (IsAscii(text)) return text;
    Converters& c = Shared();
    std::lock_guard<std::mutex> guard(c.lock);
    OpenConverters(c);
    if (c.toWide == kNoConverter || c.wideToProgram == kNoConverter) return text;
    // Through UTF-32, so that a character without a Windows-1252 form is
    // skipped whole, however many bytes it took in the terminal's encoding.
    static const char kWideQuestion[4] = {'?', 0, 0, 0};
    std::string wide = Recode(c.toWide, text, 1, kWideQuestion, 4);
    return Recode(c.wideToProgram, wide, 4, "?", 1);
}

std::string ProgramToTerminalText(const std::string& text) {
    if (IsAscii(text)) return text;
    Converters& c = Shared();
    std::lock_guard<std::mutex> guard(c.lock);
    OpenConverters(c);
    if (c.programToTerminal == kNoConverter) return text;
    return Recode(c.programToTerminal, text, 1, "?", 1);
}

void LockInput() { flockfile(stdin); }
int InputByte() { return getc_unlocked(stdin); }
void UnlockInput() { funlockfile(stdin); }
