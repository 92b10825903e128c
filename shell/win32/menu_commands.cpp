// Placeholder until the menu commands land.
#include "shell/win32/viewer.h"
void MenuCommand(int) {}
void ShowHelpBox(int) {}
