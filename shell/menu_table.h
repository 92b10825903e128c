#pragma once
#include <cstdint>

// The menu commands that only change settings: they run the same command
// strings a user could type, or call the setters the SET command uses, so a
// menu choice and the typed command always agree.  The commands that need
// windows of their own (file dialogs, window modes, help boxes) are the
// Win32 side's.

// Carries out a settings command; false when the id is not one of them.
bool RunSettingMenuCommand(int id);
