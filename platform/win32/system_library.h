// Libraries the programs load when first needed instead of importing them.
#pragma once

#include <windows.h>

// The system folder's copy of `name` by its full name: a library of the
// same name beside the program, or in the current folder, is never taken
// instead.  Null if it cannot be loaded.
HMODULE LoadSystemLibrary(const char* name);
