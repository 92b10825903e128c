// Placeholder until the mouse and hover window land.
#include "shell/win32/viewer.h"
void MouseMove(int, int) {}
void MouseLeftClient() {}
void MouseHoverAt(int, int) {}
LRESULT RightButtonDown(int, int) { return 1; }
void FocusCommand() {}
void DestroyHover() {}
