// QUERY items: every setting read back as text.
#include <cstdio>

#include "core/clock.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/palette.h"
#include "core/query.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/values.h"
#include "geo/sun.h"
#include "platform/console.h"
#include "platform/zone_source.h"

namespace {
std::string Number(int64_t value) { return std::to_string(value); }

// Pairs an item word with a pointer to member, so the table can be constant and the record is
// named only when the item is read.
struct SwitchItem {
    const char* word;
    Relaxed<uint8_t> GlobeSettingsRecord::*field;
};

// An entry here is enough to make a switch known to QueryItem and to the list from QueryItemWords.
const SwitchItem kSwitches[] = {
    {"SUNLIGHT", &GlobeSettingsRecord::sunlight},     {"SHADING", &GlobeSettingsRecord::shading},
    {"SPIN", &GlobeSettingsRecord::spin},             {"GRIDPOLAR", &GlobeSettingsRecord::gridPolar},
    {"GRIDTROPIC", &GlobeSettingsRecord::gridTropic}, {"MARKERS", &GlobeSettingsRecord::markers},
    {"GRAPHICS", &GlobeSettingsRecord::graphics},     {"LABELS", &GlobeSettingsRecord::labels},
    {"CLOCKS", &GlobeSettingsRecord::clocks},         {"CLOCKCIVIL", &GlobeSettingsRecord::clockCivil},
    {"CLOCKDAY", &GlobeSettingsRecord::clockDay},     {"ACTIVE", &GlobeSettingsRecord::active},
    {"DIAG", &GlobeSettingsRecord::diag},             {"DIAGMSG", &GlobeSettingsRecord::diagMsg},
    {"TEST", &GlobeSettingsRecord::test},             {"ERRORBOX", &GlobeSettingsRecord::errorBox},
    {"SHOWDRAW", &GlobeSettingsRecord::showDraw},     {"CROSSHAIR", &GlobeSettingsRecord::crosshair},
    {"MENUBAR", &GlobeSettingsRecord::menuBar},       {"TITLEBAR", &GlobeSettingsRecord::titleBar},
    {"CIRCULAR", &GlobeSettingsRecord::circular},     {"CONSOLE", &GlobeSettingsRecord::console},
};

// The fields hold palette indexes, which QueryItem turns into words with ColourName.
struct ColourItem {
    const char* word;
    Relaxed<int32_t> GlobeSettingsRecord::*field;
};

// Each colour is listed under both spellings with the same field, so either word reads the same
// setting.
const ColourItem kColours[] = {
    {"GRIDCOLOR", &GlobeSettingsRecord::gridColor},   {"GRIDCOLOUR", &GlobeSettingsRecord::gridColor},
    {"BACKCOLOR", &GlobeSettingsRecord::backColor},   {"BACKCOLOUR", &GlobeSettingsRecord::backColor},
    {"DRAWCOLOR", &GlobeSettingsRecord::drawColor},   {"DRAWCOLOUR", &GlobeSettingsRecord::drawColor},
    {"TRACKCOLOR", &GlobeSettingsRecord::trackColor}, {"TRACKCOLOUR", &GlobeSettingsRecord::trackColor},
    {"LANDCOLOR", &GlobeSettingsRecord::landColor},   {"LANDCOLOUR", &GlobeSettingsRecord::landColor},
    {"WATERCOLOR", &GlobeSettingsRecord::waterColor}, {"WATERCOLOUR", &GlobeSettingsRecord::waterColor},
};

// Points at the field itself, not at a member, so the arrays of choices are built afresh on each
// read from the record passed in.
struct Choice {
    const char* word;
    Relaxed<uint8_t>* field;
};

// The first switch of a group that is set; false when none is.
bool FirstChoice(const Choice* choices, int count, std::string* text) {
    // The order of the array decides the answer if more than one switch is set.
    for (int i = 0; i < count; ++i) {
        if (*choices[i].field) {
            *text = choices[i].word;
            return true;
        }
    }
    // The caller's text is left untouched here, so it must look at the result before using it.
    return false;
}

// fields and degrees are parallel arrays of count entries. With only the third of the latitude
// switches set the answer is "30"; with none set it is "0", the same number SET takes to clear the
// group.
std::string FirstSpacing(const Relaxed<uint8_t>* const* fields, const int* degrees, int count) {
    for (int i = 0; i < count; ++i) {
        if (*fields[i]) return Number(degrees[i]);
    }
    return "0";
}

// The four items of the machine's own time zone.
bool ZoneItem(const std::string& item, std::string* text) {
    // This test must name all four items, because the last branch below takes whatever is left to
    // be ZONENAME.
    if (item != "DAYSAVINGS" && item != "DAYOFFSET" && item != "GMTOFFSET" && item != "ZONENAME") return false;
    LocalZoneInfo zone;
    int state = ReadLocalZone(NowUnixSeconds(), &zone);
    // Any other state means the zone could not be told, and the three items besides the name then
    // read UNKNOWN.
    bool known = state == LOCAL_ZONE_STANDARD || state == LOCAL_ZONE_DAYLIGHT;
    // The biases are in minutes and count the opposite way to the offsets shown, hence the turned
    // sign and the factor 60. A daylightBias of -60 gives a DAYOFFSET of 3600; a bias of 300 with
    // a standardBias of 0 gives a GMTOFFSET of -18000. GMTOFFSET leaves the daylight part out even
    // while daylight time is in force, so the two must be added for the present offset. The casts
    // widen before the arithmetic.
    if (item == "DAYSAVINGS") {
        *text = state == LOCAL_ZONE_STANDARD ? "OFF" : (state == LOCAL_ZONE_DAYLIGHT ? "ON" : "UNKNOWN");
    } else if (item == "DAYOFFSET") {
        *text = state == LOCAL_ZONE_STANDARD ? "0"
                : state == LOCAL_ZONE_DAYLIGHT ? Number(-static_cast<int64_t>(zone.daylightBias) * 60)
                                               : "UNKNOWN";
    } else if (item == "GMTOFFSET") {
        *text = known ? Number(-(static_cast<int64_t>(zone.bias) + zone.standardBias) * 60) : "UNKNOWN";
    } else {
        const char* name = state == LOCAL_ZONE_STANDARD ? zone.standardName
                           : state == LOCAL_ZONE_DAYLIGHT ? zone.daylightName
                                                          : "";
        *text = name[0] ? name : "???";
    }
    return true;
}

// A plain function pointer is enough because the lambdas in the table capture nothing; whatever
// they need comes from the record.
typedef std::string (*ValueReader)(GlobeSettingsRecord& s);

struct ValueItem {
    const char* word;
    ValueReader read;
};

// SunPosition yields both coordinates at once, and the flag picks the one to print. The user
// offset is handed over with its sign turned, so keep the minus when changing this call.
std::string SunItem(GlobeSettingsRecord& s, bool latitude) {
    int32_t declination, subSolarLon;
    SunPosition(-s.userOffset, &declination, &subSolarLon);
    return FormatThousandths(latitude ? declination : subSolarLon);
}

// The result of ZoneItem can be dropped because the table passes only the four words it knows;
// another word would give an empty text.
std::string ZoneText(const char* item) {
    std::string text;
    ZoneItem(item, &text);
    return text;
}

// The items that are neither switches, colours nor image choices.
const ValueItem kValues[] = {
    {"MARKS", [](GlobeSettingsRecord& s) { return Number(s.markCount); }},
    {"CLOCKMARKS", [](GlobeSettingsRecord& s) { return Number(s.clockMarkCount); }},
    {"FONTS", [](GlobeSettingsRecord& s) { return Number(s.fontCount); }},
    {"DIAMETER", [](GlobeSettingsRecord& s) { return Number(s.diameter); }},
    {"ININAME", [](GlobeSettingsRecord& s) { return s.iniName.Get(); }},
    {"VERSION", [](GlobeSettingsRecord&) { return std::string("3.31"); }},
    {"MARKER", [](GlobeSettingsRecord& s) { return std::string(1, s.marker); }},
    {"REFRESH", [](GlobeSettingsRecord& s) { return Number(s.refresh); }},
    {"TITLE", [](GlobeSettingsRecord& s) { return s.title.Get(); }},
    {"DAYIMAGEFILE", [](GlobeSettingsRecord& s) { return s.dayImagePath.Get(); }},
    {"NIGHTIMAGEFILE", [](GlobeSettingsRecord& s) { return s.nightImagePath.Get(); }},
    {"STARTMACRO", [](GlobeSettingsRecord& s) { return s.startMacro.Get(); }},
    {"MARGIN", [](GlobeSettingsRecord& s) { return FormatThousandths(s.margin); }},
    {"TWILIGHT", [](GlobeSettingsRecord& s) { return FormatThousandths(s.twilight); }},
    {"SUNLAT", [](GlobeSettingsRecord& s) { return SunItem(s, true); }},
    {"SUNLON", [](GlobeSettingsRecord& s) { return SunItem(s, false); }},
    {"VIEWLON", [](GlobeSettingsRecord& s) { return FormatThousandths(s.viewLon); }},
    {"VIEWLAT", [](GlobeSettingsRecord& s) { return FormatThousandths(s.viewLat); }},
    {"GRIDLAT",
     [](GlobeSettingsRecord& s) {
         // Smallest spacing first, in step with the degrees below. FirstSpacing trusts the count
         // it is given, so a new spacing needs an entry in both arrays and a larger count.
         const Relaxed<uint8_t>* fields[] = {&s.gridLat10, &s.gridLat15, &s.gridLat30, &s.gridLat90};
         const int degrees[] = {10, 15, 30, 90};
         return FirstSpacing(fields, degrees, 4);
     }},
    {"GRIDLON",
     [](GlobeSettingsRecord& s) {
         const Relaxed<uint8_t>* fields[] = {&s.gridLon10, &s.gridLon15, &s.gridLon30};
         const int degrees[] = {10, 15, 30};
         return FirstSpacing(fields, degrees, 3);
     }},
    {"USEROFFSET", [](GlobeSettingsRecord& s) { return Number(s.userOffset); }},
    {"SUNOFFSET", [](GlobeSettingsRecord& s) { return Number(s.sunOffset); }},
    {"FONT",
     [](GlobeSettingsRecord& s) {
         // The pointer is loaded once, so the null test and the name use the same record even if
         // SET FONT changes the current font in between. No current font gives an empty text.
         FontRecord* font = s.currentFont.load();
         return std::string(font ? font->name : "");
     }},
    {"VERSIONB", [](GlobeSettingsRecord&) { return std::string("32w"); }},
    {"DAYSAVINGS", [](GlobeSettingsRecord&) { return ZoneText("DAYSAVINGS"); }},
    {"DAYOFFSET", [](GlobeSettingsRecord&) { return ZoneText("DAYOFFSET"); }},
    {"GMTOFFSET", [](GlobeSettingsRecord&) { return ZoneText("GMTOFFSET"); }},
    {"ZONENAME", [](GlobeSettingsRecord&) { return ZoneText("ZONENAME"); }},
};

// An image choice gives nothing when no switch of its group is set.
struct ChoiceItem {
    const char* word;
    // Unlike a ValueReader this can fail, since a group may have no switch set; text is then not
    // written.
    bool (*read)(GlobeSettingsRecord& s, std::string* text);
};

const ChoiceItem kChoices[] = {
    {"DAYIMAGE",
     [](GlobeSettingsRecord& s, std::string* text) {
         // The words are those SET DAYIMAGE takes, so an answer can be given back to SET as it
         // stands.
         const Choice choices[] = {
             {"CLASSIC", &s.dayImageClassic}, {"DEFAULT", &s.dayImageDefault}, {"FILE", &s.dayImageFile}};
         return FirstChoice(choices, 3, text);
     }},
    {"NIGHTIMAGE",
     [](GlobeSettingsRecord& s, std::string* text) {
         const Choice choices[] = {{"CLASSIC", &s.nightImageClassic}, {"DEFAULT", &s.nightImageDefault},
                                   {"FILE", &s.nightImageFile},       {"HALFDAY", &s.nightImageHalfDay},
                                   {"DARKDAY", &s.nightImageDarkDay}, {"BLACK", &s.nightImageBlack}};
         // The count must equal the number of choices above, or FirstChoice misses the last ones
         // or reads past the end.
         return FirstChoice(choices, 6, text);
     }},
};
}  // namespace

// Goes through the four tables in turn and stops at the first match. The comparison is exact, so
// the caller must pass the word in upper case.
bool QueryItem(const std::string& item, std::string* text) {
    GlobeSettingsRecord& s = GlobeSettings;
    for (const SwitchItem& entry : kSwitches) {
        if (item == entry.word) {
            *text = OnOffText((s.*entry.field).Get());
            return true;
        }
    }
    for (const ColourItem& entry : kColours) {
        if (item == entry.word) {
            *text = ColourName((s.*entry.field).Get());
            return true;
        }
    }
    for (const ValueItem& entry : kValues) {
        if (item == entry.word) {
            *text = entry.read(s);
            return true;
        }
    }
    for (const ChoiceItem& entry : kChoices) {
        // The word is known here, so a false result goes back without the message below.
        if (item == entry.word) return entry.read(s, text);
    }
    ShowResult("'%s' is an unknown item for QUERY", item.c_str());
    return false;
}

// Lists the words in the order QueryItem searches them, both colour spellings included. Reading
// the same tables keeps the list from drifting away from what QUERY accepts.
std::vector<std::string> QueryItemWords() {
    std::vector<std::string> words;
    for (const SwitchItem& entry : kSwitches) words.push_back(entry.word);
    for (const ColourItem& entry : kColours) words.push_back(entry.word);
    for (const ValueItem& entry : kValues) words.push_back(entry.word);
    for (const ChoiceItem& entry : kChoices) words.push_back(entry.word);
    return words;
}

// Returns 0 when every item was printed, 1 when an item gave no text and 2 when no item was named.
int QueryCommand(Command& command) {
    std::string item = NextWord(command.cursor);
    if (item.empty()) {
        ShowResult("No item given.  Try 'QUERY item [item]...'");
        return 2;
    }
    // Each item is printed before the next is looked up. QUERY SPIN BOGUS DIAMETER prints SPIN,
    // reports BOGUS and returns 1 without reaching DIAMETER.
    for (; !item.empty(); item = NextWord(command.cursor)) {
        std::string upper = UpperCase(item);
        std::string text;
        if (!QueryItem(upper, &text)) return 1;
        // The text goes in as an argument, not as the format, so a percent sign in a title or path
        // prints as it is.
        ConsolePrintf("%s %s\n", upper.c_str(), text.c_str());
    }
    return 0;
}
