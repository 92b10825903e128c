// Placeholder until the window modes land.
#include "shell/win32/viewer.h"
void SetThickFrame(bool) {}
void MakeSquare() {}
void WindowCommand(int) {}
void BeforeSystemCommand(WPARAM) {}
