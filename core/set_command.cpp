// SET item value: changes one setting, through its setter where it has one.
#include <cstring>

#include "core/command_names.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/palette.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/values.h"
#include "platform/console.h"
#include "platform/window.h"
#include "shell/menu_state.h"

namespace {
// What a handler works with. The command is held by reference, so each word a handler reads moves
// the cursor of the command itself.
struct SetContext {
    Command& command;
    std::string item;  // upper case, as messages show it
};

// True (after saying so) when anything but spaces is left.
bool RejectJunk(SetContext& set) {
    // Looks at what is left without moving the cursor. Call it after the value has been read, or
    // the value itself counts as junk.
    const char* rest = set.command.cursor.rest;
    if (rest[strspn(rest, " ")] == '\0') return false;
    ShowResult("'%s' junk found on SET %s", rest, set.item.c_str());
    return true;
}

// ON, OFF or INVERT into value (which holds the present value).
int SetSwitchItem(SetContext& set, uint8_t* value) {
    // Junk is looked for before the word is judged, so a bad word with more text behind it gives
    // 4, not 3. On either failure value keeps what it held.
    std::string word = NextWord(set.command.cursor);
    if (RejectJunk(set)) return 4;
    if (KeywordEquals(word, "ON")) {
        *value = 1;
    } else if (KeywordEquals(word, "OFF")) {
        *value = 0;
    } else if (KeywordEquals(word, "INVERT")) {
        *value = *value ? 0 : 1;
    } else {
        ShowResult("'%s' should be ON, OFF, or INVERT for SET %s", word.c_str(), set.item.c_str());
        return 3;
    }
    return 0;
}

// Works on a copy because SetSwitchItem needs a plain byte, and INVERT needs the present value in
// it. The field gets one store with the final value, and none when the command fails.
int SetSwitchField(SetContext& set, Relaxed<uint8_t>& field) {
    uint8_t value = field;
    int rc = SetSwitchItem(set, &value);
    if (rc == 0) field = value;
    return rc;
}

// The value is written before it is checked, so a failed parse leaves INVALID_VALUE behind, and
// after rc 4 it has not been written at all. Callers therefore pass a local variable and use it
// only after rc 0.
int SetDegreesItem(SetContext& set, int32_t kind, int32_t* value) {
    std::string word = NextWord(set.command.cursor);
    if (RejectJunk(set)) return 4;
    *value = ParseDegrees(word.c_str(), kind);
    if (*value == INVALID_VALUE) {
        ShowResult("'%s' is not valid degrees for SET %s", word.c_str(), set.item.c_str());
        return 3;
    }
    return 0;
}

// A word value checked for junk first; rc 4 when junk followed it.
int TakeWord(SetContext& set, std::string* word) {
    *word = NextWord(set.command.cursor);
    // Callers hand a nonzero result straight back, since RejectJunk has already shown the message.
    return RejectJunk(set) ? 4 : 0;
}

// Shows the common message and hands rc back, so a handler can report and return in one statement.
int NotValid(SetContext& set, const std::string& word, int rc) {
    ShowResult("'%s' is not valid for SET %s", word.c_str(), set.item.c_str());
    return rc;
}

// Switches with a menu item: the mark follows the value.
int SetCheckedSwitch(SetContext& set, Relaxed<uint8_t>& field, int menuId) {
    // The mark is taken from the field after the store, so INVERT needs no case of its own. A
    // failed command leaves both field and mark alone.
    int rc = SetSwitchField(set, field);
    if (rc == 0) CheckMenuCommand(menuId, field != 0);
    return rc;
}

// Switches whose setter acts on the window.
int SetSwitchWith(SetContext& set, Relaxed<uint8_t>& field, void (*setter)(bool)) {
    // The field is only read here, to give INVERT its starting point; the new value goes to the
    // setter alone. The setter is called even when the value is the one already in force.
    uint8_t value = field;
    int rc = SetSwitchItem(set, &value);
    if (rc == 0) setter(value != 0);
    return rc;
}

int SetMarker(SetContext& set) {
    std::string word;
    if (int rc = TakeWord(set, &word)) return rc;
    // OFF is kept as a space, so the field always receives a character and QUERY MARKER then shows
    // a blank. The length is tested before strchr because strchr also finds the terminating zero,
    // which an empty word would otherwise match.
    if (KeywordEquals(word, "OFF")) {
        GlobeSettings.marker = ' ';
    } else if (word.size() == 1 && strchr(".+xX!", word[0])) {
        GlobeSettings.marker = word[0];
    } else {
        // The message has no closing quote after the word.
        ShowResult("'%s is not valid for SET %s", word.c_str(), set.item.c_str());
        return 1;
    }
    return 0;
}

int SetRangedNumber(SetContext& set, Relaxed<int32_t>& field, int32_t limit) {
    std::string word;
    if (int rc = TakeWord(set, &word)) return rc;
    int32_t value = ParseInteger(word.c_str());
    // Both ends are allowed: with the 43200 of SUNOFFSET, -43200 and 43200 pass and 43201 gives 3.
    // INVALID_VALUE is tested by name so that the check does not depend on the limit.
    if (value == INVALID_VALUE || value < -limit || value > limit) return NotValid(set, word, 3);
    field = value;
    return 0;
}

int SetMargin(SetContext& set) {
    std::string word;
    if (int rc = TakeWord(set, &word)) return rc;
    int32_t value = ParseThousandths(word.c_str());
    // The margin is kept in thousandths, from 0 up to but not including 50000: 49.999 becomes
    // 49999 and passes, while 50 is refused.
    if (value == INVALID_VALUE || value < 0 || value >= 50000) return NotValid(set, word, 3);
    GlobeSettings.margin = value;
    return 0;
}

// One word of an image group, with the switch it sets and the menu item whose mark must follow
// that switch.
struct ImageChoice {
    const char* word;
    Relaxed<uint8_t>* field;
    int menuId;
};

// Clears the first set switch of the group, then sets the chosen one.
int SetImageChoice(SetContext& set, const ImageChoice* choices, int count) {
    std::string word;
    if (int rc = TakeWord(set, &word)) return rc;
    // The word is looked up before anything is changed, so an unknown one leaves the present
    // choice and its mark in place.
    const ImageChoice* chosen = nullptr;
    for (int i = 0; i < count; ++i) {
        if (KeywordEquals(word, choices[i].word)) chosen = &choices[i];
    }
    if (!chosen) return NotValid(set, word, 3);
    // Stopping at the first set switch relies on the group having at most one set. Choosing the
    // image already in force clears it here and sets it again below, which ends in the same state.
    for (int i = 0; i < count; ++i) {
        if (*choices[i].field) {
            *choices[i].field = 0;
            CheckMenuCommand(choices[i].menuId, false);
            break;
        }
    }
    *chosen->field = 1;
    CheckMenuCommand(chosen->menuId, true);
    return 0;
}

int SetDayImage(SetContext& set) {
    GlobeSettingsRecord& s = GlobeSettings;
    // Item 333 is also the one SET DAYIMAGEFILE enables and disables: this table moves its mark,
    // the path decides whether it can be picked.
    const ImageChoice choices[] = {
        {"CLASSIC", &s.dayImageClassic, 331}, {"DEFAULT", &s.dayImageDefault, 332}, {"FILE", &s.dayImageFile, 333}};
    return SetImageChoice(set, choices, 3);
}

int SetNightImage(SetContext& set) {
    GlobeSettingsRecord& s = GlobeSettings;
    // Item 343 is tied to SET NIGHTIMAGEFILE in the same way. The count passed below must match
    // the number of entries.
    const ImageChoice choices[] = {
        {"CLASSIC", &s.nightImageClassic, 341}, {"DEFAULT", &s.nightImageDefault, 342},
        {"FILE", &s.nightImageFile, 343},       {"HALFDAY", &s.nightImageHalfDay, 345},
        {"DARKDAY", &s.nightImageDarkDay, 346}, {"BLACK", &s.nightImageBlack, 347}};
    return SetImageChoice(set, choices, 6);
}

// The rest of the line is a file path; empty clears it.  menuId 0: none.
int SetFileItem(SetContext& set, SharedText& field, int menuId) {
    // Takes the line as it stands instead of using NextWord, so a path may contain spaces without
    // quotes. That is also why there is no junk check.
    std::string path(set.command.cursor.rest);
    path.erase(0, path.find_first_not_of(' '));
    if (set.command.cursor.rest[0] == '\0') {
        field.Set("");
        if (menuId) EnableMenuCommand(menuId, false);
        return 0;
    }
    // Cut before the checks, so the text that is tested is exactly the text that is stored.
    if (path.size() > PATH_LIMIT) path.resize(PATH_LIMIT);
    if (path.find('.') == std::string::npos) {
        ShowResult("SET %s must have extension for file '%s'", set.item.c_str(), path.c_str());
        return 1;
    }
    // Both checks come before the store, so a refused path leaves the earlier one and its menu
    // item as they were.
    if (!FileExists(path.c_str())) {
        ShowResult("SET %s cannot find file '%s'", set.item.c_str(), path.c_str());
        return 2;
    }
    field.Set(path);
    if (menuId) EnableMenuCommand(menuId, true);
    return 0;
}

int SetGridGroup(SetContext& set, bool latitude) {
    std::string word;
    if (int rc = TakeWord(set, &word)) return rc;
    // 0 is accepted for either group and means no lines.
    int32_t value = ParseInteger(word.c_str());
    GlobeSettingsRecord& s = GlobeSettings;
    struct Spacing {
        int32_t degrees;
        Relaxed<uint8_t>* field;
        int menuId;
    };
    // The 90 degree spacing exists for latitude only, so SET GRIDLON 90 is refused with 3.
    const Spacing lats[] = {{10, &s.gridLat10, 224}, {15, &s.gridLat15, 225}, {30, &s.gridLat30, 226}, {90, &s.gridLat90, 227}};
    const Spacing lons[] = {{10, &s.gridLon10, 221}, {15, &s.gridLon15, 222}, {30, &s.gridLon30, 223}};
    const Spacing* group = latitude ? lats : lons;
    int count = latitude ? 4 : 3;
    bool known = value == 0;
    for (int i = 0; i < count; ++i) known = known || group[i].degrees == value;
    if (!known) return NotValid(set, word, 3);
    // One pass both clears and sets: SET GRIDLAT 30 turns gridLat30 on and the other three off,
    // and 0 equals no entry, so all go off.
    for (int i = 0; i < count; ++i) *group[i].field = group[i].degrees == value;
    for (int i = 0; i < count; ++i) CheckMenuCommand(group[i].menuId, *group[i].field != 0);
    return 0;
}

int SetColour(SetContext& set) {
    std::string word;
    if (int rc = TakeWord(set, &word)) return rc;
    // The first letter of the item stands for the whole word, which also covers both spellings. A
    // new colour item needs a first letter not yet used, or it ends up in another item's case.
    char first = set.item[0];
    // Pale gray is index 7, the transparent sprite pixel, and needs a count of 16. SET BACKCOLOR
    // PALEGRAY is therefore accepted, while SET GRIDCOLOR PALEGRAY gives 3, because the grid, draw
    // and track colours are for overlays.
    int count = (first == 'B' || first == 'L' || first == 'W') ? 16 : 15;
    int32_t index = ColourFromName(word.c_str(), count);
    if (index == INVALID_VALUE) return NotValid(set, word, 3);
    // Grid, back, land and water go through their setters; the track and draw colours are stored
    // directly.
    switch (first) {
    case 'G': SetGridColor(index); break;
    case 'B': SetBackColor(index); break;
    case 'L': SetLandColor(index); break;
    case 'W': SetWaterColor(index); break;
    case 'T': GlobeSettings.trackColor = index; break;
    default: GlobeSettings.drawColor = index; break;
    }
    return 0;
}

int SetRefreshItem(SetContext& set) {
    std::string word;
    if (int rc = TakeWord(set, &word)) return rc;
    int32_t value = ParseInteger(word.c_str());
    // Both 0 and 86400 are allowed. The check has its own message, which is why NotValid is not
    // used.
    if (value == INVALID_VALUE || value < 0 || value > 86400) {
        ShowResult("'%s' is not a valid time for SET %s", word.c_str(), set.item.c_str());
        return 3;
    }
    SetRefresh(value);
    return 0;
}

int SetFont(SetContext& set) {
    std::string word;
    if (int rc = TakeWord(set, &word)) return rc;
    // SET FONT with no name looks for the font called "default". The message below still shows the
    // word as typed, so it has empty quotes if that font is not in the list.
    std::string name = word.empty() ? "default" : word;
    // The list is walked without a lock. The acquire loads here and in NextOf pair with the
    // release stores that link a record, so each font met is completely filled in.
    for (FontRecord* font = GlobeSettings.fontList.load(std::memory_order_acquire); font; font = NextOf(font)) {
        if (KeywordEquals(name, font->name)) {
            GlobeSettings.currentFont = font;
            return 0;
        }
    }
    ShowResult("Font '%s' not found for SET %s", word.c_str(), set.item.c_str());
    return 1;
}

int SetTitle(SetContext& set) {
    // The rest of the line is the title, unchecked, and an empty one is accepted. It is stored
    // first and rc is 0 in any case: if the window refuses it, QUERY TITLE still gives the new
    // text, and the console tells of it only while DIAG is on.
    GlobeSettings.title.Set(set.command.cursor.rest);
    if (!WindowSetTitle(GlobeSettings.title.Get().c_str()) && GlobeSettings.diag) ConsolePrintf("Bad SetWText\n");
    return 0;
}

int SetViewItem(SetContext& set, bool latitude) {
    int32_t value;
    // Must return before value is used, since after rc 4 it has no value.
    if (int rc = SetDegreesItem(set, latitude ? DEGREES_LATITUDE : DEGREES_LONGITUDE, &value)) return rc;
    // SetView takes both coordinates, so the one not named in the command is passed back as it
    // stands.
    if (latitude) {
        SetView(value, GlobeSettings.viewLon);
    } else {
        SetView(GlobeSettings.viewLat, value);
    }
    return 0;
}

int SetTwilightItem(SetContext& set) {
    int32_t value;
    if (int rc = SetDegreesItem(set, 18000, &value)) return rc;
    // The parse can yield a negative value, so the sign is checked here, before the setter runs.
    if (value < 0) {
        ShowResult("Degrees may not be negative in SET %s", set.item.c_str());
        return 3;
    }
    SetTwilight(value);
    return 0;
}

// The field is looked at after the command: SET DIAG OFF leaves the console as it is, while a
// mistyped value with DIAG already on still opens it.
int SetDiagItem(SetContext& set, Relaxed<uint8_t>& field) {
    int rc = SetSwitchField(set, field);
    // Whatever the outcome, a diagnostic switch that is on needs the console.
    if (field) SetConsole(true);
    return rc;
}

// A plain pointer, so the table can hold named handlers and lambdas without captures side by side.
typedef int (*ItemHandler)(SetContext& set);

struct SetItem {
    const char* word;
    ItemHandler handler;
};

// Searched in this order; the first match runs.
const SetItem kItems[] = {
    {"MARKERS", [](SetContext& s) { return SetSwitchField(s, GlobeSettings.markers); }},
    {"GRAPHICS", [](SetContext& s) { return SetSwitchField(s, GlobeSettings.graphics); }},
    {"CLOCKS", [](SetContext& s) { return SetSwitchField(s, GlobeSettings.clocks); }},
    {"CLOCKCIVIL", [](SetContext& s) { return SetSwitchField(s, GlobeSettings.clockCivil); }},
    {"CLOCKDAY", [](SetContext& s) { return SetSwitchField(s, GlobeSettings.clockDay); }},
    {"LABELS", [](SetContext& s) { return SetSwitchField(s, GlobeSettings.labels); }},
    {"ERRORBOX", [](SetContext& s) { return SetSwitchField(s, GlobeSettings.errorBox); }},
    {"SHOWDRAW", [](SetContext& s) { return SetSwitchField(s, GlobeSettings.showDraw); }},
    {"DIAG", [](SetContext& s) { return SetDiagItem(s, GlobeSettings.diag); }},
    {"DIAGMSG", [](SetContext& s) { return SetDiagItem(s, GlobeSettings.diagMsg); }},
    {"MARKER", SetMarker},
    {"MARGIN", SetMargin},
    {"USEROFFSET", [](SetContext& s) { return SetRangedNumber(s, GlobeSettings.userOffset, 31622400); }},
    {"SUNOFFSET", [](SetContext& s) { return SetRangedNumber(s, GlobeSettings.sunOffset, 43200); }},
    {"VIEWLAT", [](SetContext& s) { return SetViewItem(s, true); }},
    {"VIEWLON", [](SetContext& s) { return SetViewItem(s, false); }},
    {"TWILIGHT", SetTwilightItem},
    {"SUNLIGHT", [](SetContext& s) { return SetCheckedSwitch(s, GlobeSettings.sunlight, 310); }},
    {"DAYIMAGE", SetDayImage},
    {"NIGHTIMAGE", SetNightImage},
    {"DAYIMAGEFILE", [](SetContext& s) { return SetFileItem(s, GlobeSettings.dayImagePath, 333); }},
    {"NIGHTIMAGEFILE", [](SetContext& s) { return SetFileItem(s, GlobeSettings.nightImagePath, 343); }},
    {"STARTMACRO", [](SetContext& s) { return SetFileItem(s, GlobeSettings.startMacro, 0); }},
    {"CROSSHAIR", [](SetContext& s) { return SetCheckedSwitch(s, GlobeSettings.crosshair, 122); }},
    {"MENUBAR", [](SetContext& s) { return SetSwitchWith(s, GlobeSettings.menuBar, SetMenuBar); }},
    {"TITLEBAR", [](SetContext& s) { return SetSwitchWith(s, GlobeSettings.titleBar, SetTitleBar); }},
    {"CIRCULAR", [](SetContext& s) { return SetSwitchWith(s, GlobeSettings.circular, SetCircular); }},
    {"HOVER", [](SetContext& s) { return SetSwitchWith(s, GlobeSettings.hover, SetHover); }},
    {"HOVERABOVE", [](SetContext& s) { return SetSwitchField(s, GlobeSettings.hoverAbove); }},
    {"CONSOLE", [](SetContext& s) { return SetSwitchWith(s, GlobeSettings.console, SetConsole); }},
    {"GRIDPOLAR", [](SetContext& s) { return SetCheckedSwitch(s, GlobeSettings.gridPolar, 228); }},
    {"GRIDTROPIC", [](SetContext& s) { return SetCheckedSwitch(s, GlobeSettings.gridTropic, 229); }},
    {"GRIDLON", [](SetContext& s) { return SetGridGroup(s, false); }},
    {"GRIDLAT", [](SetContext& s) { return SetGridGroup(s, true); }},
    {"GRIDCOLOR", SetColour},   {"GRIDCOLOUR", SetColour},  {"BACKCOLOR", SetColour},
    {"BACKCOLOUR", SetColour},  {"LANDCOLOR", SetColour},   {"LANDCOLOUR", SetColour},
    {"WATERCOLOR", SetColour},  {"WATERCOLOUR", SetColour}, {"DRAWCOLOR", SetColour},
    {"DRAWCOLOUR", SetColour},  {"TRACKCOLOR", SetColour},  {"TRACKCOLOUR", SetColour},
    {"SHADING", [](SetContext& s) { return SetCheckedSwitch(s, GlobeSettings.shading, 320); }},
    {"SPIN", [](SetContext& s) { return SetCheckedSwitch(s, GlobeSettings.spin, 216); }},
    {"REFRESH", SetRefreshItem},
    {"FONT", SetFont},
    {"TITLE", SetTitle},
    {"TEST", [](SetContext& s) { return SetSwitchField(s, GlobeSettings.test); }},
};
}  // namespace

// Returns 2 when no item is given and 1 for an unknown one; otherwise the handler's code. In the
// handlers 4 stands for junk after the value and 3 mostly for a bad value, but 1 and 2 have
// meanings of their own, such as a missing extension and a missing file in SetFileItem.
int SetCommand(Command& command) {
    // Reading the item moves the cursor on, so the handler finds its value next.
    SetContext set{command, UpperCase(NextWord(command.cursor))};
    if (set.item.empty()) {
        ShowResult("No item given.  Try 'SET item value'");
        return 2;
    }
    for (const SetItem& item : kItems) {
        // The handler has shown its own message when its code is not 0, so nothing is added here.
        if (KeywordEquals(set.item, item.word)) return item.handler(set);
    }
    ShowResult("'%s' is an unknown item for SET\n", set.item.c_str());
    return 1;
}

// Gives the words in table order, both colour spellings included, so an item added to kItems
// appears here without further work.
std::vector<std::string> SetItemWords() {
    std::vector<std::string> words;
    for (const SetItem& item : kItems) words.push_back(item.word);
    return words;
}
