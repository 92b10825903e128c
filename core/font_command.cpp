// FONT: the named fonts of labels and clocks.
#include <cstring>
#include <new>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/lists.h"
#include "core/palette.h"
#include "core/settings.h"
#include "core/values.h"
#include "platform/console.h"
#include "platform/text.h"

namespace {
const int32_t kFontLimit = 100;

// As Win32 MulDiv: the product over the divisor, rounded to nearest.
int32_t MulDivRounded(int32_t a, int32_t b, int32_t c) {
    // The product is formed in 64 bits so that it cannot overflow before the division. For 11, 96
    // and 72 it is 1056; adding half of 72 gives 1092, and 1092 / 72 yields 15 (14.67 rounded).
    int64_t product = static_cast<int64_t>(a) * b;
    int64_t half = c / 2;
    return static_cast<int32_t>(product >= 0 ? (product + half) / c : (product - half) / c);
}

// Walks to the end instead of stopping at the first match, so the newest of several records with
// one name is returned. The acquire load pairs with the release store in AppendRecord, so a record
// found here is completely filled in.
FontRecord* LastFontNamed(const std::string& name) {
    FontRecord* found = nullptr;
    for (FontRecord* font = GlobeSettings.fontList.load(std::memory_order_acquire); font; font = NextOf(font)) {
        if (KeywordEquals(name, font->name)) found = font;
    }
    return found;
}
}  // namespace

int FontCommand(Command& command) {
    if (GlobeSettings.fontCount >= kFontLimit) {
        ReportError(command, "Too many fonts");
        return 4;
    }
    int32_t points = 12, colour = 14;
    std::string face;
    std::string name = NextValue(command.cursor);
    if (name.empty()) {
        ReportError(command, "No name");
        return 1;
    }
    if (name.size() > 15) {
        ReportError(command, "Name too long");
        return 1;
    }
    // SIZE and COLOR may come in either order, and a repeated one overrides the earlier value.
    while (true) {
        std::string word = NextWord(command.cursor);
        if (word.empty()) break;
        if (KeywordEquals(word, "SIZE")) {
            points = ParseInteger(NextValue(command.cursor).c_str());
            if (points == INVALID_VALUE || points < 1 || points > 100) {
                ReportError(command, "Bad size");
                return 1;
            }
        } else if (KeywordEquals(word, "COLOR") || KeywordEquals(word, "COLOUR")) {
            colour = ColourFromName(NextValue(command.cursor).c_str(), 15);
            if (colour == INVALID_VALUE) {
                ReportError(command, "Bad color");
                return 1;
            }
        } else if (KeywordEquals(word, "FACE")) {
            // The face takes the rest of the line, since such names may contain spaces. FACE must
            // therefore come last: a SIZE after it would become part of the name.
            face = TrimSpaces(command.cursor.rest);
            if (face.empty()) {
                ReportError(command, "Face name missing");
                return 1;
            }
            if (face.size() > 31) {
                ReportError(command, "Face name too long");
                return 1;
            }
            break;
        } else {
            ReportError(command, "Bad keyword '%s'", word.c_str());
            return 1;
        }
    }

    // A point is 1/72 inch, so 12 points at 96 pixels per inch give a height of 16.
    int32_t height = MulDivRounded(points, GlobeSettings.pixelsPerInch, 72);
    if (GlobeSettings.diag) {
        ConsolePrintf("Font '%s': %li (%li pels) color %li \"%s\"\n", name.c_str(), static_cast<long>(points),
                      static_cast<long>(height), static_cast<long>(colour), face.c_str());
    }
    // Created before the checks below, so each failure return from here on has to delete the
    // handle first.
    TextFont* handle = CreateTextFont(face.c_str(), height);
    if (!handle) {
        ReportError(command, "Unable to match font");
        return 3;
    }
    // Repeating a definition with equal settings is accepted and adds another record, which also
    // counts towards the limit. Heights are compared in pixels, not points.
    if (FontRecord* same = LastFontNamed(name)) {
        if (same->height != height || same->colour != colour || !KeywordEquals(face.c_str(), same->face)) {
            DeleteTextFont(handle);
            ReportError(command, "Font already defined with different settings");
            return 2;
        }
    }
    FontRecord* record = new (std::nothrow) FontRecord;
    if (!record) {
        DeleteTextFont(handle);
        ReportError(command, "No memory available");
        return -2;
    }
    record->font = handle;
    record->height = height;
    record->colour = colour;
    // strncpy leaves out the terminator when the source fills the space, hence the explicit zero
    // after each copy.
    strncpy(record->face, face.c_str(), sizeof record->face - 1);
    record->face[sizeof record->face - 1] = '\0';
    strncpy(record->name, name.c_str(), sizeof record->name - 1);
    record->name[sizeof record->name - 1] = '\0';

    // The record is complete before it is linked, because LastFontNamed walks the list without
    // this lock.
    LockGuard guard(SettingsLock);
    AppendRecord(GlobeSettings.fontList, GlobeSettings.fontTail, record);
    GlobeSettings.fontCount = GlobeSettings.fontCount + 1;
    return 0;
}

// Frees the font objects but leaves the records linked. Clearing each handle lets a second call
// pass over it.
void DeleteFonts() {
    for (FontRecord* font = GlobeSettings.fontList.load(); font; font = NextOf(font)) {
        if (font->font) DeleteTextFont(font->font);
        font->font = nullptr;
    }
}
