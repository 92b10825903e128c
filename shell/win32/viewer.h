#pragma once
// The Win32 viewer's shared UI-thread state and the entry points of its
// window features.  Each feature lives in its own file under shell/win32/;
// the window procedure dispatches to them and holds no logic of its own.
#include <windows.h>

#include <cstdint>

// ---- start-up and shutdown (viewer_main.cpp) ------------------------------
extern HINSTANCE hInst;
extern HWND hMain;            // the main window
extern HWND parentWindow;     // /p or /c handle; null when none
extern HMENU hMenuBar;        // GLMENU as the menu bar
extern HICON hIcon;           // GLICON
extern HACCEL hAccel;         // GLACCEL; null in saverMode
extern int showCommand;       // the show command for the first ShowWindow
extern uint8_t fullScreen, saverMode, previewMode, saverConfig;
extern char iniSection[16];   // "Globe" or "Saver"
extern char exeDir[260];      // the program's folder, no trailing backslash
extern int32_t screenWidth, screenHeight;
extern RECT mainRect;         // normal rectangle from the Position value
extern POINT calcPos, commandDialogPos;
extern HBRUSH paletteBrush[17];
// The project's home page, set when building (QV_HOME_PAGE): the Rexx
// notice and the Website command name it.
extern const char kHomePage[];

// ---- standard output and the console window (console_printer.cpp) ----------
// Once, before anything can open a console: whether standard output was
// already a file or a pipe, which then stays where the caller put it.
void NoteRedirectedOutput();
// The console window of SetConsole, opened or closed under the print lock.
void SwitchConsoleWindow(bool on);

// ---- the main window (main_window.cpp) --------------------------------------
LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
extern int32_t clientOriginX, clientOriginY;
extern bool sizeValid;
extern int64_t startTime;        // seconds since 1970 when the window was created
extern HMENU popupMenu;          // the popup (second GLMENU) inside popupHolder
extern HMENU popupHolder;
extern HCURSOR arrowCursor, glCrossCursor, crossCursor;
extern MSG lastMouseMessage;
extern bool commandDialogOpen;
// Posted by the window seam: the refresh timer's new period (0 stops it),
// carried out on the UI thread, which owns the window timer.
enum { UM_WINDOWTIMER = WM_USER + 80 };
// Posted by the window seam when SET HOVER runs on another thread: the hover
// window is shown by mouse moves on the UI thread, so only that thread can
// hide it without racing a move that is showing it.
enum { UM_APPLYHOVER = WM_USER + 81 };

// ---- painting (paint.cpp) ----------------------------------------------------
LRESULT PaintGlobe(HWND hwnd);
// The rows a finished pass invalidated, painted now and handed to the
// screen, before the pass is reported done.
void ShowDrawnRows(HWND hwnd);

// ---- menu commands (menu_commands.cpp) ---------------------------------------
void MenuCommand(int id);
// The help and About boxes (WM_HELP selects 512).
void ShowHelpBox(int id);

// ---- command dialog (command_dialog.cpp) -------------------------------------
extern HWND hCommandDialog;
HWND CreateCommandDialog(HWND owner);

// ---- settings file, Win32 side (settings_io.cpp) -----------------------------
// The read at window creation (after the defaults are set).
void ReadSettingsAtCreation();
void SaveSettings();
void SaveFixedPoint(int32_t latitude, int32_t longitude);
void DeleteSettingsKey(const char* key);
void ResetSettingsToDefaults();
void ApplySettingsToUi();

// ---- window modes (window_modes.cpp) -----------------------------------------
void WindowCommand(int id);               // 111, 112, 114-117, 124, 125
void BeforeSystemCommand(WPARAM command);  // WM_SYSCOMMAND side effects

// ---- the window side of the shape setters (window_frame.cpp) ----------------
// Called through the window seam by SetMenuBar, SetTitleBar and SetCircular.
void SetThickFrame(bool on);
void ApplyMenuBar(bool on);
void ApplyTitleBar(bool on);
void ApplyCircular(bool on);

// ---- mouse, cursors and hover window (mouse_hover.cpp) -----------------------
void MouseMove(int x, int y);
void MouseLeftClient();
void MouseHoverAt(int x, int y);
LRESULT RightButtonDown(int x, int y);
void FocusCommand();                       // menu command 118
void DestroyHover();
// The window side of SetHover: tracking re-armed, the window hidden when off.
void ApplyHover(bool on);
extern bool swallowClick;
extern bool onClient;

// ---- calculator (calculator.cpp) ---------------------------------------------
extern HWND hCalc;
HWND CreateCalculator(HWND owner);
void ShowCalculator(bool on);
LRESULT LeftButtonDown(int x, int y);
void CalculatorMessage(UINT message);      // UM_CALCTRACK .. UM_CALCFIX2
void RestoreFixedPoint(int32_t latitude, int32_t longitude);
bool CalculatorShown();
// The position under the mouse; INT32_MIN in either value empties it.
void ShowMousePosition(int32_t lat, int32_t lon);

// ---- texts measured in their controls' fonts (text_fit.cpp) -----------------
// The size a text needs in the control's font, wrapped at the control's
// width when wrap is set.
SIZE NeededTextSize(HWND control, const char* text, bool wrap);
// A child window's rectangle in its parent's client co-ordinates.
RECT ChildRect(HWND child);

// ---- diagnostics console (console.cpp) ---------------------------------------
void TraceMessage(const char* prefix, UINT message, WPARAM wParam, LPARAM lParam);
// Once a console may exist: closing it, or Ctrl+C in it, closes the viewer
// through WM_CLOSE, so that the settings are saved.
void WatchConsoleClose();
