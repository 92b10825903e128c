// Libraries the programs load when first needed instead of importing them,
// and the functions found in them.
#pragma once

#include <windows.h>

// The system folder's copy of `name` by its full name: a library of the
// same name beside the program, or in the current folder, is never taken
// instead.  Null if it cannot be loaded.
HMODULE LoadSystemLibrary(const char* name);

// The function `name` of a loaded library as the type Function; null when
// the library has none.  Through void*: a FARPROC is no function of this
// type to the compiler.
template <typename Function>
Function LibraryFunction(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
