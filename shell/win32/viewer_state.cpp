// The viewer's UI-thread state, in one place so that every feature file
// shares the same definitions.
#include "shell/win32/viewer.h"

HINSTANCE hInst;
HWND hMain;
HWND parentWindow;
HMENU hMenuBar;
HICON hIcon;
HACCEL hAccel;
int showCommand = SW_SHOWDEFAULT;
uint8_t fullScreen, saverMode, previewMode, saverConfig;
char iniSection[16] = "Globe";
char exeDir[260];
int32_t screenWidth, screenHeight;
RECT mainRect;
POINT calcPos, commandDialogPos;
HBRUSH paletteBrush[17];
#ifndef QV_HOME_PAGE
#define QV_HOME_PAGE "https://quorvel.org/"
#endif
const char kHomePage[] = QV_HOME_PAGE;

int32_t clientOriginX, clientOriginY;
bool sizeValid;
int64_t startTime;
HMENU popupMenu;
HMENU popupHolder;
HCURSOR arrowCursor, glCrossCursor, crossCursor;
MSG lastMouseMessage;
bool commandDialogOpen;

HWND hCommandDialog;
bool swallowClick;
bool onClient;
HWND hCalc;
