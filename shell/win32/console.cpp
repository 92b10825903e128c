// Placeholder until the diagnostics console lands.
#include "shell/win32/viewer.h"
void TraceMessage(const char*, UINT, WPARAM, LPARAM) {}
