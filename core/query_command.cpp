// QUERY items: every setting read back as text.
#include <cstdio>

#include "core/clock.h"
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

struct SwitchItem {
    const char* word;
    Relaxed<uint8_t> GlobeSettingsRecord::*field;
};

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

struct ColourItem {
    const char* word;
    Relaxed<int32_t> GlobeSettingsRecord::*field;
};

const ColourItem kColours[] = {
    {"GRIDCOLOR", &GlobeSettingsRecord::gridColor},   {"GRIDCOLOUR", &GlobeSettingsRecord::gridColor},
    {"BACKCOLOR", &GlobeSettingsRecord::backColor},   {"BACKCOLOUR", &GlobeSettingsRecord::backColor},
    {"DRAWCOLOR", &GlobeSettingsRecord::drawColor},   {"DRAWCOLOUR", &GlobeSettingsRecord::drawColor},
    {"TRACKCOLOR", &GlobeSettingsRecord::trackColor}, {"TRACKCOLOUR", &GlobeSettingsRecord::trackColor},
    {"LANDCOLOR", &GlobeSettingsRecord::landColor},   {"LANDCOLOUR", &GlobeSettingsRecord::landColor},
    {"WATERCOLOR", &GlobeSettingsRecord::waterColor}, {"WATERCOLOUR", &GlobeSettingsRecord::waterColor},
};

struct Choice {
    const char* word;
    Relaxed<uint8_t>* field;
};

// The first switch of a group that is set; false when none is.
bool FirstChoice(const Choice* choices, int count, std::string* text) {
    for (int i = 0; i < count; ++i) {
        if (*choices[i].field) {
            *text = choices[i].word;
            return true;
        }
    }
    return false;
}

std::string FirstSpacing(const Relaxed<uint8_t>* const* fields, const int* degrees, int count) {
    for (int i = 0; i < count; ++i) {
        if (*fields[i]) return Number(degrees[i]);
    }
    return "0";
}

// The four items of the machine's own time zone.
bool ZoneItem(const std::string& item, std::string* text) {
    if (item != "DAYSAVINGS" && item != "DAYOFFSET" && item != "GMTOFFSET" && item != "ZONENAME") return false;
    LocalZoneInfo zone;
    int state = ReadLocalZone(NowUnixSeconds(), &zone);
    bool known = state == LOCAL_ZONE_STANDARD || state == LOCAL_ZONE_DAYLIGHT;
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
}  // namespace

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
    if (item == "MARKS") *text = Number(s.markCount);
    else if (item == "CLOCKMARKS") *text = Number(s.clockMarkCount);
    else if (item == "FONTS") *text = Number(s.fontCount);
    else if (item == "DIAMETER") *text = Number(s.diameter);
    else if (item == "ININAME") *text = s.iniName.Get();
    else if (item == "VERSION") *text = "3.31";
    else if (item == "MARKER") *text = std::string(1, s.marker);
    else if (item == "REFRESH") *text = Number(s.refresh);
    else if (item == "TITLE") *text = s.title.Get();
    else if (item == "DAYIMAGEFILE") *text = s.dayImagePath.Get();
    else if (item == "NIGHTIMAGEFILE") *text = s.nightImagePath.Get();
    else if (item == "STARTMACRO") *text = s.startMacro.Get();
    else if (item == "MARGIN") *text = FormatThousandths(s.margin);
    else if (item == "TWILIGHT") *text = FormatThousandths(s.twilight);
    else if (item == "SUNLAT" || item == "SUNLON") {
        int32_t declination, subSolarLon;
        SunPosition(-s.userOffset, &declination, &subSolarLon);
        *text = FormatThousandths(item == "SUNLAT" ? declination : subSolarLon);
    } else if (item == "VIEWLON") *text = FormatThousandths(s.viewLon);
    else if (item == "VIEWLAT") *text = FormatThousandths(s.viewLat);
    else if (item == "DAYIMAGE") {
        const Choice choices[] = {{"CLASSIC", &s.dayImageClassic}, {"DEFAULT", &s.dayImageDefault}, {"FILE", &s.dayImageFile}};
        return FirstChoice(choices, 3, text);
    } else if (item == "NIGHTIMAGE") {
        const Choice choices[] = {{"CLASSIC", &s.nightImageClassic}, {"DEFAULT", &s.nightImageDefault},
                                  {"FILE", &s.nightImageFile},       {"HALFDAY", &s.nightImageHalfDay},
                                  {"DARKDAY", &s.nightImageDarkDay}, {"BLACK", &s.nightImageBlack}};
        return FirstChoice(choices, 6, text);
    } else if (item == "GRIDLAT") {
        const Relaxed<uint8_t>* fields[] = {&s.gridLat10, &s.gridLat15, &s.gridLat30, &s.gridLat90};
        const int degrees[] = {10, 15, 30, 90};
        *text = FirstSpacing(fields, degrees, 4);
    } else if (item == "GRIDLON") {
        const Relaxed<uint8_t>* fields[] = {&s.gridLon10, &s.gridLon15, &s.gridLon30};
        const int degrees[] = {10, 15, 30};
        *text = FirstSpacing(fields, degrees, 3);
    } else if (item == "USEROFFSET") *text = Number(s.userOffset);
    else if (item == "SUNOFFSET") *text = Number(s.sunOffset);
    else if (item == "FONT") {
        FontRecord* font = s.currentFont.load();
        *text = font ? font->name : "";
    } else if (item == "VERSIONB") *text = "32w";
    else if (!ZoneItem(item, text)) {
        ShowResult("'%s' is an unknown item for QUERY", item.c_str());
        return false;
    }
    return true;
}

int QueryCommand(Command& command) {
    std::string item = NextWord(command.cursor);
    if (item.empty()) {
        ShowResult("No item given.  Try 'QUERY item [item]...'");
        return 2;
    }
    for (; !item.empty(); item = NextWord(command.cursor)) {
        std::string upper = UpperCase(item);
        std::string text;
        if (!QueryItem(upper, &text)) return 1;
        ConsolePrintf("%s %s\n", upper.c_str(), text.c_str());
    }
    return 0;
}
