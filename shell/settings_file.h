#pragma once
#include <cstdint>
#include <string>

#include "core/relaxed.h"

#include "shell/ini_text.h"

// The settings file: which keys are read at window creation, which are
// written on a save, and how a refused write is reported.  The viewer's
// Win32 side supplies the window layout and the mode; quorvel-cli reads the
// same keys to draw what the user's viewer shows.

struct SettingsFile {
    std::string path;       // iniName
    std::string section;    // "Globe", or "Saver" for the screen saver
    bool readOnly = false;  // screen saver and preview: never written
    IniText contents;       // as LoadSettingsFile read it; the readers use it
};

// Reads the file once for the readers below (a missing or refused file
// reads as an empty one).
IniLoad LoadSettingsFile(SettingsFile* file);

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

// The writers.  Each does nothing for a read-only file.  Each reads the
// file as it is now, changes only its own keys and replaces the file in one
// step, so that other sections and programs' keys are kept and a failed save
// leaves the old file whole.  The first failed save for a file is shown in a
// box that names it and says why.
//
// SaveSettingsKeys writes everything but Position, and with it, in the same
// replacement, Position when position is not empty and differs from
// savedPosition.
void SaveSettingsKeys(const SettingsFile& file, const std::string& position = std::string());
void SaveFixedPointKey(const SettingsFile& file, int32_t latitude, int32_t longitude);
void DeleteKey(const SettingsFile& file, const char* key);

// What quorvel-cli takes from a viewer's file, without writing to it: the
// two strings and the image paths, then the view and the menus follow and a
// drawing is asked for.  False when the file cannot be read at all, or is
// too large to be a settings file; SettingsFileProblem then says which.
bool LoadViewerSettings(const SettingsFile& file);
std::string SettingsFileProblem(const std::string& path);

// A command-line mode (full screen, the screen saver's configuration) forces
// some window flags for its run only: the saved settings keep the user's own
// value, unless the flag was changed again during the run.
void ForceForThisRun(Relaxed<uint8_t>* flag, uint8_t value);
void ForgetForcedFlags();

// Menus, window and view follow the settings just read (calcShown: the
// calculator's window is shown).
void ApplySettingsToMenus(bool calcShown);
