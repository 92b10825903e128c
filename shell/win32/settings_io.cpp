// The settings file of the viewer: the Win32 half.  What the keys hold and
// how they are read and written is portable (shell/settings_file.cpp); this
// file supplies the section, the mode and the window layout.
#include "core/redraw.h"
#include "core/settings.h"
#include "platform/console.h"
#include "shell/settings_file.h"
#include "shell/settings_strings.h"
#include "shell/win32/viewer.h"
#include "shell/win32/window_placement.h"

namespace {
SettingsFile ViewerSettingsFile() {
    SettingsFile file;
    file.path = GlobeSettings.iniName.Get();
    file.section = iniSection;
    // The screen saver and its preview only read: the user's settings are
    // changed by the viewer and by the saver's configuration.
    file.readOnly = saverMode || previewMode;
    return file;
}

WindowLayout CurrentLayout() {
    return WindowLayout{mainRect.left, mainRect.top, mainRect.right, mainRect.bottom,
                        calcPos.x,     calcPos.y,    commandDialogPos.x, commandDialogPos.y};
}

bool CornerOnScreen(LONG x, LONG y) {
    RECT corner{x, y, x + 200, y + 40};
    return RectangleOnScreen(corner);
}

void TopLeftOf(HWND window, int32_t* x, int32_t* y) {
    RECT rect;
    if (window && GetWindowRect(window, &rect)) {
        *x = rect.left;
        *y = rect.top;
    }
}
}  // namespace

bool ReadPositionAtStartup() {
    SettingsFile file = ViewerSettingsFile();
    LoadSettingsFile(&file);
    std::string value = ReadPositionValue(file);
    if (value.empty()) return false;
    savedPosition = value;
    WindowLayout layout = CurrentLayout();
    ParsePosition(value.c_str(), &layout);
    // A dialog put back where no monitor shows it could never be found again.
    if (CornerOnScreen(layout.calcX, layout.calcY)) calcPos = POINT{layout.calcX, layout.calcY};
    if (CornerOnScreen(layout.commandX, layout.commandY)) {
        commandDialogPos = POINT{layout.commandX, layout.commandY};
    }
    RECT rect{layout.mainLeft, layout.mainTop, layout.mainRight, layout.mainBottom};
    if (!RectangleOnScreen(rect)) return false;
    mainRect = rect;
    return true;
}

void ReadSettingsAtCreation() {
    MakeDefaultStrings();
    if (GlobeSettings.diag) {
        ConsolePrintf("Default settings: %s\n", defaultSettings.c_str());
        ConsolePrintf("Default colours:  %s\n", defaultColours.c_str());
    }
    if (imagesDir.empty()) imagesDir = exeDir;
    if (macrosDir.empty()) macrosDir = exeDir;
    SettingsFile file = ViewerSettingsFile();
    IniLoad load = LoadSettingsFile(&file);
    if (load == INI_TOO_LARGE || load == INI_UNREADABLE) {
        ConsolePrintf("Settings file %s not read: %s\n", file.path.c_str(),
                      load == INI_TOO_LARGE ? "larger than 8 MiB" : "it cannot be read");
    }
    ReadSettingsStrings(file);
    // The command line wins over the file, for this run only: the file keeps
    // the user's own menu bar.
    if (fullScreen) ForceForThisRun(&GlobeSettings.menuBar, 0);
    if (saverConfig) ForceForThisRun(&GlobeSettings.menuBar, 1);
    ReadImagePaths(file);
    ReadFolders(file);
    int32_t latitude, longitude;
    if (ReadFixedPoint(file, &latitude, &longitude)) RestoreFixedPoint(latitude, longitude);
}

namespace {
// The Position value of the layout now; empty when there is none to save.
// A full-screen run fills the screen only for that run: the user's own
// window layout stays in the file.
std::string PositionNow() {
    if (fullScreen || !hMain) return std::string();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(hMain, &placement)) return std::string();
    // The normal rectangle, so that a maximised or minimised window saves
    // where it goes back to; the file holds screen pixels.
    RECT normal = placement.rcNormalPosition;
    WorkspaceToScreen(hMain, &normal);
    WindowLayout layout = CurrentLayout();
    layout.mainLeft = normal.left;
    layout.mainTop = normal.top;
    layout.mainRight = normal.right;
    layout.mainBottom = normal.bottom;
    TopLeftOf(hCalc, &layout.calcX, &layout.calcY);
    TopLeftOf(hCommandDialog, &layout.commandX, &layout.commandY);
    return FormatPosition(layout);
}
}  // namespace

// Position and the other keys in one replacement of the file.
void SaveSettings() {
    SettingsFile file = ViewerSettingsFile();
    if (file.readOnly) return;
    SaveSettingsKeys(file, PositionNow());
}

void SaveFixedPoint(int32_t latitude, int32_t longitude) {
    SaveFixedPointKey(ViewerSettingsFile(), latitude, longitude);
}

void DeleteSettingsKey(const char* key) { DeleteKey(ViewerSettingsFile(), key); }

void ResetSettingsToDefaults() {
    ApplySettingsStrings(defaultSettings.c_str(), defaultColours.c_str());
    ApplySettingsToUi();
    RequestRedraw();
}

void ApplySettingsToUi() { ApplySettingsToMenus(hCalc && IsWindowVisible(hCalc)); }
