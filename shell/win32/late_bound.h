#pragma once
#include <windows.h>
// after windows.h, which they build on
#include <commdlg.h>
#include <cderr.h>

// The file dialog and the shell, loaded when first used.  Importing them
// made their libraries, and through them the display connection, load
// before WinMain: under Wine about a tenth of a second before the images
// could start decoding, for functions most sessions never call.
//
// Each behaves as the system function; a library that cannot be loaded
// makes the dialog fail with CDERR_INITIALIZATION and the shell with
// SE_ERR_DLLNOTFOUND.
BOOL OpenFileDialog(OPENFILENAMEA* dialog);
DWORD FileDialogError();
HINSTANCE ShellOpen(HWND owner, const char* operation, const char* file, const char* parameters,
                    const char* folder, int show);
