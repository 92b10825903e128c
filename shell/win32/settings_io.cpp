// Placeholder until the settings file lands.
#include "shell/win32/viewer.h"
void ReadSettingsAtCreation() {}
void SaveSettings() {}
void SavePosition() {}
void SaveFixedPoint(int32_t, int32_t) {}
void DeleteSettingsKey(const char*) {}
void ResetSettingsToDefaults() {}
void ApplySettingsToUi() {}
