#pragma once
#include <cstdint>

// The menu commands that only change settings: they run the same command
// strings a user could type, or call the setters the SET command uses, so a
// menu choice and the typed command always agree.  The commands that need
// windows of their own (file dialogs, window modes, help boxes) are the
// Win32 side's.

// Carries out a settings command; false when the id is not one of them.
bool RunSettingMenuCommand(int id);

// The colour menus: item id = base + k.  The Palette index of k (1 to 16);
// -1 when k is outside the menu.
int32_t ColourForMenuPosition(int32_t k);

// The refresh interval in seconds of items 171 to 180; 0 for other ids.
int32_t RefreshForMenuItem(int id);
