#pragma once
#include <cstdint>
#include <string>

// The settings file: which keys are read at window creation, which are
// written on a save, and how a refused write is reported.  The viewer's
// Win32 side supplies the window layout and the mode; quorvel-cli reads the
// same keys to draw what the user's viewer shows.

struct SettingsFile {
    std::string path;       // iniName
    std::string section;    // "Globe", or "Saver" for the screen saver
    bool readOnly = false;  // screen saver and preview: never written
};

// The folders the file dialogs start in; the program's folder until the
// file names others.
extern std::string imagesDir;
extern std::string macrosDir;
// The Position value last read at start-up or last written; empty when none.
extern std::string savedPosition;

// Settings and Colours: applied only when both have 2 to 199 characters.
// True when they were applied.
bool ReadSettingsStrings(const SettingsFile& file);
// DayImage and NightImage into the image paths (a missing key leaves the
// path empty); the Image from file items follow their paths.
void ReadImagePaths(const SettingsFile& file);
// ImagesDir, MacrosDir and StartupMacro, each only when not empty.
void ReadFolders(const SettingsFile& file);
// The Fixed value; true when it names a point on the globe.
bool ReadFixedPoint(const SettingsFile& file, int32_t* latitude, int32_t* longitude);
// The Position value as start-up reads it: empty unless 2 to 59 characters.
std::string ReadPositionValue(const SettingsFile& file);

// Writes one key (null value: removes it).  False when the file refused;
// the first refusal for a file is shown in a box that names it.
bool WriteSettingsKey(const SettingsFile& file, const char* key, const char* value);

// The writers.  Each does nothing for a read-only file.
void SaveSettingsKeys(const SettingsFile& file);  // everything but Position
void SavePositionValue(const SettingsFile& file, const std::string& value);
void SaveFixedPointKey(const SettingsFile& file, int32_t latitude, int32_t longitude);
void DeleteKey(const SettingsFile& file, const char* key);

// What quorvel-cli takes from a viewer's file, without writing to it: the
// two strings and the image paths, then the view and the menus follow and a
// drawing is asked for.  False when the file cannot be read at all.
bool LoadViewerSettings(const SettingsFile& file);

// Menus, window and view follow the settings just read (calcShown: the
// calculator's window is shown).
void ApplySettingsToMenus(bool calcShown);
