#include "shell/settings_file.h"

#include <cstdio>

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
std::string ReadKey(const SettingsFile& file, const char* key, size_t bufferSize) {
    char buffer[260];
    if (bufferSize > sizeof buffer) bufferSize = sizeof buffer;
    ReadProfileValue(file.path.c_str(), file.section.c_str(), key, buffer, bufferSize);
    return buffer;
}

// Writes key and, when it took and diag is on, prints the line with value.
void WriteWithTrace(const SettingsFile& file, const char* key, const std::string& value, const char* trace) {
    if (WriteSettingsKey(file, key, value.c_str()) && GlobeSettings.diag) ConsolePrintf(trace, value.c_str());
}

// A path key: written while the path is set, removed once it is emptied,
// so that an old path cannot come back at the next start.
void SavePathKey(const SettingsFile& file, const char* key, const std::string& path, const char* trace) {
    if (path.empty()) {
        DeleteKey(file, key);
    } else {
        WriteWithTrace(file, key, path, trace);
    }
}
}  // namespace

bool ReadSettingsStrings(const SettingsFile& file) {
    std::string settings = ReadKey(file, "Settings", 200);
    std::string colours = ReadKey(file, "Colours", 200);
    if (settings.size() < 2 || colours.size() < 2) return false;
    ApplySettingsStrings(settings.c_str(), colours.c_str());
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

bool WriteSettingsKey(const SettingsFile& file, const char* key, const char* value) {
    static std::string reportedFile;
    if (WriteProfileValue(file.path.c_str(), file.section.c_str(), key, value)) return true;
    // Every later write to the same file fails the same way: one box is
    // enough to tell the user that this run's settings will not be kept.
    if (reportedFile != file.path) {
        reportedFile = file.path;
        char text[400];
        snprintf(text, sizeof text,
                 "The settings could not be saved in\n%s\n\n"
                 "The folder or the file may be read-only. Changes made in this run will not be kept.",
                 file.path.c_str());
        ShowMessageBox("Quorvel", text, BOX_WARNING);
    }
    return false;
}

void SaveSettingsKeys(const SettingsFile& file) {
    if (file.readOnly) return;
    std::string settings, colours;
    BuildSettingsStrings(&settings, &colours);
    WriteWithTrace(file, "Settings", settings, "Settings string '%s' saved\n");
    WriteWithTrace(file, "Colours", colours, "Colours string '%s' saved\n");
    SavePathKey(file, "DayImage", GlobeSettings.dayImagePath.Get(), "Day image file '%s' saved\n");
    SavePathKey(file, "NightImage", GlobeSettings.nightImagePath.Get(), "Night image file '%s' saved\n");
    if (!imagesDir.empty()) WriteWithTrace(file, "ImagesDir", imagesDir, "Images directory '%s' saved\n");
    if (!macrosDir.empty()) WriteWithTrace(file, "MacrosDir", macrosDir, "Macros directory '%s' saved\n");
    SavePathKey(file, "StartupMacro", GlobeSettings.startMacro.Get(), "Startup macro '%s' saved\n");
}

void SavePositionValue(const SettingsFile& file, const std::string& value) {
    if (file.readOnly || value == savedPosition) return;
    WriteWithTrace(file, "Position", value, "Position string '%s' saved\n");
    savedPosition = value;
}

void SaveFixedPointKey(const SettingsFile& file, int32_t latitude, int32_t longitude) {
    if (file.readOnly) return;
    WriteWithTrace(file, "Fixed", FormatFixed(latitude, longitude), "Fixed point '%s' saved\n");
}

void DeleteKey(const SettingsFile& file, const char* key) {
    if (file.readOnly) return;
    if (WriteSettingsKey(file, key, nullptr) && GlobeSettings.diag) ConsolePrintf("Key '%s' deleted\n", key);
}

bool LoadViewerSettings(const SettingsFile& file) {
    if (!FileExists(file.path.c_str())) return false;
    ReadSettingsStrings(file);
    ReadImagePaths(file);
    ApplySettingsToMenus(false);
    RequestRedraw();
    return true;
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
