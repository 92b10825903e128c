// Placeholder until the command dialog lands.
#include "shell/win32/viewer.h"
HWND CreateCommandDialog(HWND) { return nullptr; }
