/*
 * Turns the live GlobeSettings record into the two strings of the settings file and back, and does
 * the same for the window layout and the fixed point. Words have no names, only positions, so the
 * builder and the reader must list them in the same order. Both take the flag words from one table
 * of pointers, which keeps the digit order equal in the two directions. When reading, a number or
 * colour is stored only if it passes its check, so one bad word does not spoil the rest.
 */
#include "shell/settings_strings.h"

#include <cstdio>
#include <cstdlib>

#include "core/palette.h"
#include "core/settings.h"
#include "core/values.h"
#include "core/words.h"

std::string defaultSettings;
std::string defaultColours;

namespace {
typedef Relaxed<uint8_t> Flag;

// Replaces chosen flags by address while a string is built, without touching the live settings.
// The first entry that matches wins, and a flag not listed gives its current value. With a count
// of 0 the values pointer is not read, so null is fine there.
struct Overrides {
    const FlagValue* values;
    size_t count;
    uint8_t ValueOf(const Flag* flag) const {
        for (size_t i = 0; i < count; ++i) {
            if (values[i].flag == flag) return values[i].value;
        }
        return flag->Get();
    }
};

// A word of digit flags, one "0" or "1" per flag.
std::string FlagWord(Flag* const* flags, int count, const Overrides& overrides) {
    std::string word;
    for (int i = 0; i < count; ++i) word.push_back(overrides.ValueOf(flags[i]) ? '1' : '0');
    return word;
}

// Sets the first count flags from the word: "1" sets a flag, any other
// character clears it, and a position past the word's end reads as its
// terminating zero, so a grid word of eight digits clears the ninth flag.
void ReadFlags(const std::string& word, Flag* const* flags, int count) {
    for (int i = 0; i < count; ++i) {
        char c = i < static_cast<int>(word.size()) ? word[i] : '\0';
        flags[i]->Set(c == '1' ? 1 : 0);
    }
}

// Takes a value read by reader when it is valid and within [low, high].
void ReadRanged(const std::string& word, int32_t (*reader)(const char*), int32_t low, int32_t high,
                Relaxed<int32_t>* field) {
    // Both limits belong to the range: with a latitude limit of 90000, a reading of 90000 is
    // stored and 90001 leaves the field as it was. INVALID_VALUE is tested by itself, so the
    // result does not depend on where it lies relative to the range.
    int32_t v = reader(word.c_str());
    if (v != INVALID_VALUE && v >= low && v <= high) field->Set(v);
}

void ReadColour(const std::string& word, int count, Relaxed<int32_t>* field) {
    int32_t index = ColourFromName(word.c_str(), count);
    if (index != INVALID_VALUE) field->Set(index);
}

// One array per flag word. The place in the array is the place of the digit in the saved word, so
// reordering the entries built in Groups would change the meaning of files already written. A new
// flag also needs the counts passed by the builder and the reader to change together.
struct FlagGroups {
    Flag* window[6];
    Flag* grid[9];
    Flag* light[3];
    Flag* day[3];
    Flag* night[6];
};

// The pointers lead into the global record, not into a copy, so they stay good after the return
// and ReadFlags writes straight through them.
FlagGroups Groups() {
    GlobeSettingsRecord& s = GlobeSettings;
    return FlagGroups{
        {&s.focusRight, &s.crosshair, &s.menuBar, &s.circular, &s.hover, &s.hoverAbove},
        {&s.gridLat10, &s.gridLat15, &s.gridLat30, &s.gridLon10, &s.gridLon15, &s.gridLon30, &s.gridPolar,
         &s.gridTropic, &s.gridLat90},
        {&s.sunlight, &s.shading, &s.spin},
        {&s.dayImageClassic, &s.dayImageDefault, &s.dayImageFile},
        {&s.nightImageClassic, &s.nightImageDefault, &s.nightImageFile, &s.nightImageHalfDay, &s.nightImageDarkDay,
         &s.nightImageBlack},
    };
}

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
}  // namespace

void MakeDefaultStrings() { BuildSettingsStrings(&defaultSettings, &defaultColours); }

void BuildSettingsStrings(std::string* settings, std::string* colours, const FlagValue* overrides,
                          size_t overrideCount) {
    const GlobeSettingsRecord& s = GlobeSettings;
    FlagGroups g = Groups();
    Overrides o{overrides, overrideCount};
    // The five flag words take 27 digits and the rest are a few short numbers, so the buffer has
    // room to spare; snprintf would cut the text rather than run past the end.
    char text[256];
    // The third word is a constant that holds its place, so that the flag words start at the
    // fourth, where ApplySettingsStrings looks for them. The temporary strings behind the c_str
    // calls live until this statement ends.
    snprintf(text, sizeof text, "%s %s +0 %s %s %s %s %s %li %s %li", FormatThousandths(s.viewLat).c_str(),
             FormatThousandths(s.viewLon).c_str(), FlagWord(g.window, 6, o).c_str(), FlagWord(g.grid, 9, o).c_str(),
             FlagWord(g.light, 3, o).c_str(), FlagWord(g.day, 3, o).c_str(), FlagWord(g.night, 6, o).c_str(),
             static_cast<long>(s.refresh.Get()), FormatThousandths(s.twilight).c_str(),
             static_cast<long>(s.sunOffset.Get()));
    *settings = text;
    snprintf(text, sizeof text, "%s %s %s %s", ColourName(s.backColor), ColourName(s.gridColor),
             ColourName(s.landColor), ColourName(s.waterColor));
    *colours = text;
}

void ApplySettingsStrings(const char* settings, const char* colours) {
    if (!settings || !colours || !*settings || !*colours) return;
    GlobeSettingsRecord& s = GlobeSettings;
    FlagGroups g = Groups();
    // The renderer copies the settings under the same lock at the start of
    // each pass, so it never sees half a file applied.
    LockGuard guard(SettingsLock);
    WordCursor cursor{settings};
    std::string word[11];
    // All eleven words are taken before any is judged, so a rejected word cannot move the later
    // ones out of position.
    for (std::string& w : word) w = NextWord(cursor);

    ReadRanged(word[0], ParseThousandths, -90000, 90000, &s.viewLat);
    ReadRanged(word[1], ParseThousandths, -180000, 180000, &s.viewLon);
    ReadRanged(word[2], ParseThousandths, -180000, 180000, &s.viewReserved);
    // This word may be short: "101" sets the first three window flags to 1, 0 and 1 and leaves the
    // other three as they are. An empty word changes nothing.
    ReadFlags(word[3], g.window, Min(static_cast<int32_t>(word[3].size()), 6));
    if (word[4].size() >= 8) ReadFlags(word[4], g.grid, 9);
    // Two digits are enough here: "10" sets sunlight, clears shading and leaves spin alone, while
    // "101" sets spin too. A single digit is ignored.
    if (word[5].size() >= 2) ReadFlags(word[5], g.light, word[5].size() >= 3 ? 3 : 2);
    if (word[6].size() >= 3) ReadFlags(word[6], g.day, 3);
    if (word[7].size() >= 6) ReadFlags(word[7], g.night, 6);
    ReadRanged(word[8], ParseInteger, 0, 86400, &s.refresh);
    ReadRanged(word[9], ParseThousandths, -18000, 18000, &s.twilight);
    ReadRanged(word[10], ParseInteger, -43200, 43200, &s.sunOffset);

    WordCursor colourCursor{colours};
    // Each call takes the next word, so these four lines must keep the order background, grid,
    // land, water in which BuildSettingsStrings writes them.
    ReadColour(NextWord(colourCursor), 16, &s.backColor);
    ReadColour(NextWord(colourCursor), 15, &s.gridColor);
    ReadColour(NextWord(colourCursor), 16, &s.landColor);
    ReadColour(NextWord(colourCursor), 16, &s.waterColor);
}

void ParsePosition(const char* value, WindowLayout* layout) {
    // This is the word order of FormatPosition. The caller should fill the layout beforehand,
    // because a number that is refused leaves its field untouched.
    int32_t* field[8] = {&layout->mainLeft, &layout->mainTop, &layout->mainRight, &layout->mainBottom,
                         &layout->calcX,    &layout->calcY,   &layout->commandX,  &layout->commandY};
    WordCursor cursor{value};
    for (int32_t* f : field) {
        int32_t v = ParseInteger(NextWord(cursor).c_str());
        if (v != INVALID_VALUE && v > -32000 && v < 32000) *f = v;
    }
}

std::string FormatPosition(const WindowLayout& l) {
    char text[128];
    snprintf(text, sizeof text, "%li %li %li %li %li %li %li %li", static_cast<long>(l.mainLeft),
             static_cast<long>(l.mainTop), static_cast<long>(l.mainRight), static_cast<long>(l.mainBottom),
             static_cast<long>(l.calcX), static_cast<long>(l.calcY), static_cast<long>(l.commandX),
             static_cast<long>(l.commandY));
    return text;
}

bool ParseFixed(const char* value, int32_t* latitude, int32_t* longitude) {
    WordCursor cursor{value};
    int32_t lat = ParseThousandths(NextWord(cursor).c_str());
    int32_t lon = ParseThousandths(NextWord(cursor).c_str());
    // The limits are thousandths of a degree. For "51.5 181" the longitude reads as 181000, above
    // 180000, so the result is false and neither output is written, not even the good latitude.
    if (lat == INVALID_VALUE || lon == INVALID_VALUE || abs(lat) > 90000 || abs(lon) > 180000) return false;
    *latitude = lat;
    *longitude = lon;
    return true;
}

std::string FormatFixed(int32_t latitude, int32_t longitude) {
    return FormatThousandths(latitude) + " " + FormatThousandths(longitude);
}
