#pragma once
#include <cstdint>
#include <string>

#include "core/relaxed.h"

// The two compact strings that carry most settings between runs, and the
// other values of the settings file: the window layout and the fixed
// calculator point.

// The strings of the default settings, made once at window creation before
// the file is read; Reset settings to defaults goes back to them.
extern std::string defaultSettings;
extern std::string defaultColours;
void MakeDefaultStrings();

// The current settings as the Settings and Colours strings; a flag named
// in overrides is written with the value given there instead of its own.
struct FlagValue {
    const Relaxed<uint8_t>* flag;
    uint8_t value;
};
void BuildSettingsStrings(std::string* settings, std::string* colours, const FlagValue* overrides = nullptr,
                          size_t overrideCount = 0);
// Applies both strings word by word under SettingsLock; a word that fails
// its rule leaves its fields alone.  Nothing happens when either is empty.
void ApplySettingsStrings(const char* settings, const char* colours);

// The Position value: the main window's normal rectangle, then the top-left
// corners of the calculator and of the command dialog, in screen pixels.
struct WindowLayout {
    int32_t mainLeft, mainTop, mainRight, mainBottom;
    int32_t calcX, calcY;
    int32_t commandX, commandY;
};
// Each number that reads as an integer below 32000 in magnitude replaces its
// field; the others keep theirs.
void ParsePosition(const char* value, WindowLayout* layout);
std::string FormatPosition(const WindowLayout& layout);

// The Fixed value: latitude and longitude in decimal degrees.  True only
// when both read and lie on the globe.
bool ParseFixed(const char* value, int32_t* latitude, int32_t* longitude);
std::string FormatFixed(int32_t latitude, int32_t longitude);
