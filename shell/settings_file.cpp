#include "shell/settings_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/redraw.h"
#include "core/settings.h"
#include "core/values.h"
#include "platform/console.h"
#include "platform/profile.h"
#include "platform/window.h"
#include "resources/resource_ids.h"
#include "shell/menu_state.h"
#include "shell/settings_strings.h"

std::string imagesDir;
std::string macrosDir;
std::string savedPosition;

namespace {
// The value as a buffer of bufferSize characters would receive it: cut to
// bufferSize - 1, and at a NUL the file may hold.
std::string ReadKey(const SettingsFile& file, const char* key, size_t bufferSize) {
    std::string value;
    IniValue(file.contents, file.section.c_str(), key, &value);
    value.resize(strnlen(value.c_str(), value.size()));
    if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
}

// One key of a save: a null value removes it.  trace is the diagnostic line
// printed, with the value, once the file holds it.
struct KeyChange {
    const char* key;
    std::string value;
    bool remove;
    const char* trace;
};

KeyChange Write(const char* key, const std::string& value, const char* trace) {
    return KeyChange{key, value, false, trace};
}
KeyChange Remove(const char* key) { return KeyChange{key, std::string(), true, "Key '%s' deleted\n"}; }

// A path key: written while the path is set, removed once it is emptied,
// so that an old path cannot come back at the next start.
KeyChange PathKey(const char* key, const std::string& path, const char* trace) {
    return path.empty() ? Remove(key) : Write(key, path, trace);
}

const char* Reason(ProfileWrite result) {
    switch (result) {
    case PROFILE_READ_ONLY:
        return "The folder or the file may be read-only.";
    case PROFILE_DISK_FULL:
        return "The disk is full; the file was left as it was.";
    default:
        return "The file could not be replaced; it was left as it was.";
    }
}

// Every later save to the same file would fail the same way: one box is
// enough to tell the user that this run's settings will not be kept.
void ReportFailedSave(const SettingsFile& file, const char* reason) {
    static std::string reportedFile;
    if (reportedFile == file.path) return;
    reportedFile = file.path;
    char text[600];
    snprintf(text, sizeof text,
             "The settings could not be saved in\n%s\n\n%s Changes made in this run will not be kept.",
             file.path.c_str(), reason);
    ShowMessageBox("Quorvel", text, BOX_WARNING);
}

// Reads the file as it is now (another program may have changed its own
// sections since the start), applies the changes to our section alone and
// replaces the file once.
bool StoreChanges(const SettingsFile& file, const std::vector<KeyChange>& changes) {
    if (file.readOnly || changes.empty()) return false;
    IniText ini;
    IniLoad load = LoadIniFile(file.path.c_str(), &ini);
    if (load == INI_TOO_LARGE) {
        ReportFailedSave(file,
                         "The file is larger than 8 MiB, too large to be a settings file; it was left as it was.");
        return false;
    }
    if (load == INI_UNREADABLE) {
        ReportFailedSave(file, "The file could not be read; it was left as it was.");
        return false;
    }
    std::string before = ini.bytes;
    for (const KeyChange& change : changes) {
        if (change.remove) {
            RemoveIniValue(&ini, file.section.c_str(), change.key);
        } else if (!SetIniValue(&ini, file.section.c_str(), change.key, change.value)) {
            ReportFailedSave(file, "A value holds a line break.");
            return false;
        }
    }
    // A save that changes nothing (removing what is not there among them)
    // leaves the file alone, and makes none.
    if (ini.bytes != before) {
        ProfileWrite result = ReplaceProfileFile(file.path.c_str(), ini.bytes);
        if (result != PROFILE_WRITTEN) {
            ReportFailedSave(file, Reason(result));
            return false;
        }
    }
    if (GlobeSettings.diag) {
        for (const KeyChange& change : changes) {
            ConsolePrintf(change.trace, change.remove ? change.key : change.value.c_str());
        }
    }
    return true;
}

struct ForcedFlag {
    Relaxed<uint8_t>* flag;
    uint8_t userValue;  // as the file or the defaults gave it
    uint8_t forced;
};
std::vector<ForcedFlag> forcedFlags;

// The flags a mode forced that still hold the forced value, with the user's
// own value to save instead.
std::vector<FlagValue> UserValuesOfForcedFlags() {
    std::vector<FlagValue> values;
    for (const ForcedFlag& f : forcedFlags) {
        if (f.flag->Get() == f.forced) values.push_back(FlagValue{f.flag, f.userValue});
    }
    return values;
}
}  // namespace

IniLoad LoadSettingsFile(SettingsFile* file) {
    IniLoad load = LoadIniFile(file->path.c_str(), &file->contents);
    if (load != INI_LOADED) file->contents.bytes.clear();
    return load;
}

bool ReadSettingsStrings(const SettingsFile& file) {
    std::string settings = ReadKey(file, "Settings", 200);
    std::string colours = ReadKey(file, "Colours", 200);
    if (settings.size() < 2 || colours.size() < 2) return false;
    ApplySettingsStrings(settings.c_str(), colours.c_str());
    // What the file says is the user's own, whatever a mode forced before.
    for (ForcedFlag& f : forcedFlags) f.userValue = f.flag->Get();
    return true;
}

void ReadImagePaths(const SettingsFile& file) {
    GlobeSettings.dayImagePath.Set(ReadKey(file, "DayImage", 260));
    GlobeSettings.nightImagePath.Set(ReadKey(file, "NightImage", 260));
    EnableMenuCommand(ID_DAY_FILE, !GlobeSettings.dayImagePath.Empty());
    EnableMenuCommand(ID_NIGHT_FILE, !GlobeSettings.nightImagePath.Empty());
}

void ReadFolders(const SettingsFile& file) {
    std::string value = ReadKey(file, "ImagesDir", 260);
    if (!value.empty()) imagesDir = value;
    value = ReadKey(file, "MacrosDir", 260);
    if (!value.empty()) macrosDir = value;
    value = ReadKey(file, "StartupMacro", 260);
    if (!value.empty()) GlobeSettings.startMacro.Set(value);
}

bool ReadFixedPoint(const SettingsFile& file, int32_t* latitude, int32_t* longitude) {
    std::string value = ReadKey(file, "Fixed", 60);
    if (value.size() < 2) return false;
    return ParseFixed(value.c_str(), latitude, longitude);
}

std::string ReadPositionValue(const SettingsFile& file) {
    std::string value = ReadKey(file, "Position", 60);
    return value.size() < 2 ? std::string() : value;
}

void SaveSettingsKeys(const SettingsFile& file, const std::string& position) {
    if (file.readOnly) return;
    std::vector<KeyChange> changes;
    bool positionChanged = !position.empty() && position != savedPosition;
    if (positionChanged) changes.push_back(Write("Position", position, "Position string '%s' saved\n"));
    std::string settings, colours;
    std::vector<FlagValue> userValues = UserValuesOfForcedFlags();
    BuildSettingsStrings(&settings, &colours, userValues.data(), userValues.size());
    changes.push_back(Write("Settings", settings, "Settings string '%s' saved\n"));
    changes.push_back(Write("Colours", colours, "Colours string '%s' saved\n"));
    changes.push_back(PathKey("DayImage", GlobeSettings.dayImagePath.Get(), "Day image file '%s' saved\n"));
    changes.push_back(PathKey("NightImage", GlobeSettings.nightImagePath.Get(), "Night image file '%s' saved\n"));
    if (!imagesDir.empty()) changes.push_back(Write("ImagesDir", imagesDir, "Images directory '%s' saved\n"));
    if (!macrosDir.empty()) changes.push_back(Write("MacrosDir", macrosDir, "Macros directory '%s' saved\n"));
    changes.push_back(PathKey("StartupMacro", GlobeSettings.startMacro.Get(), "Startup macro '%s' saved\n"));
    if (StoreChanges(file, changes) && positionChanged) savedPosition = position;
}

void SaveFixedPointKey(const SettingsFile& file, int32_t latitude, int32_t longitude) {
    if (file.readOnly) return;
    StoreChanges(file, {Write("Fixed", FormatFixed(latitude, longitude), "Fixed point '%s' saved\n")});
}

void DeleteKey(const SettingsFile& file, const char* key) {
    if (file.readOnly) return;
    StoreChanges(file, {Remove(key)});
}

void ForceForThisRun(Relaxed<uint8_t>* flag, uint8_t value) {
    uint8_t own = flag->Get();
    flag->Set(value);
    for (ForcedFlag& f : forcedFlags) {
        if (f.flag == flag) {
            f.forced = value;
            return;
        }
    }
    forcedFlags.push_back(ForcedFlag{flag, own, value});
}

void ForgetForcedFlags() { forcedFlags.clear(); }

namespace {
IniLoad lastViewerLoad = INI_LOADED;
}  // namespace

bool LoadViewerSettings(const SettingsFile& given) {
    SettingsFile file = given;
    lastViewerLoad = LoadSettingsFile(&file);
    if (lastViewerLoad != INI_LOADED) return false;
    ReadSettingsStrings(file);
    ReadImagePaths(file);
    ApplySettingsToMenus(false);
    RequestRedraw();
    return true;
}

std::string SettingsFileProblem(const std::string& path) {
    if (lastViewerLoad == INI_TOO_LARGE) {
        return "the settings file " + path + " is larger than 8 MiB, too large to be a settings file";
    }
    return "cannot read the settings file " + path;
}

void ApplySettingsToMenus(bool calcShown) {
    GlobeSettingsRecord& s = GlobeSettings;
    // The view is set again without spin, which would otherwise move the
    // saved sun offset to follow the view.
    uint8_t spin = s.spin;
    s.spin = 0;
    SetView(s.viewLat, s.viewLon);
    s.spin = spin;

    const struct {
        int id;
        bool on;
    } marks[] = {
        {ID_SUNLIGHT, s.sunlight != 0},
        {ID_SHADING, s.shading != 0},
        {ID_SPIN, s.spin != 0},
        {ID_DAY_CLASSIC, s.dayImageClassic != 0},
        {ID_DAY_DEFAULT, s.dayImageDefault != 0},
        {ID_DAY_FILE, s.dayImageFile != 0},
        {ID_NIGHT_CLASSIC, s.nightImageClassic != 0},
        {ID_NIGHT_DEFAULT, s.nightImageDefault != 0},
        {ID_NIGHT_FILE, s.nightImageFile != 0},
        {ID_NIGHT_HALFDAY, s.nightImageHalfDay != 0},
        {ID_NIGHT_DARKDAY, s.nightImageDarkDay != 0},
        {ID_NIGHT_BLACK, s.nightImageBlack != 0},
        {ID_FOCUSRIGHT, s.focusRight != 0},
        {ID_CALCULATOR, calcShown},
        {ID_CROSSHAIR, s.crosshair != 0},
    };
    for (const auto& m : marks) CheckMenuCommand(m.id, m.on);

    SetConsole(s.console != 0);
    SetMenuBar(s.menuBar != 0);
    SetTitleBar(s.titleBar != 0);
    SetCircular(s.circular != 0);
    SetHover(s.hover != 0);
    SetRefresh(s.refresh);
    SetTwilight(s.twilight);
    SetBackColor(s.backColor);
    SetGridColor(s.gridColor);
    SetLandColor(s.landColor);
    SetWaterColor(s.waterColor);

    const struct {
        int id;
        bool on;
    } grid[] = {
        {ID_GRIDLON_10, s.gridLon10 != 0},   {ID_GRIDLON_15, s.gridLon15 != 0}, {ID_GRIDLON_30, s.gridLon30 != 0},
        {ID_GRIDLAT_10, s.gridLat10 != 0},   {ID_GRIDLAT_15, s.gridLat15 != 0}, {ID_GRIDLAT_30, s.gridLat30 != 0},
        {ID_GRID_EQUATOR, s.gridLat90 != 0}, {ID_GRID_POLAR, s.gridPolar != 0}, {ID_GRID_TROPIC, s.gridTropic != 0},
    };
    for (const auto& m : grid) CheckMenuCommand(m.id, m.on);
}
