// Placeholder until the calculator lands.
#include "shell/win32/viewer.h"
HWND CreateCalculator(HWND) { return nullptr; }
void ShowCalculator(bool) {}
LRESULT LeftButtonDown(int, int) { return 1; }
void CalculatorMessage(UINT) {}
void RestoreFixedPoint(int32_t, int32_t) {}
