// The main window's procedure: creation and start-up completion, resizes,
// the command hand-off and the notices the worker threads post.  Each
// feature's work is done in its own file; this only routes.
#include <windowsx.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "core/interpreter.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "macro/command_thread.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "render/render_state.h"
#include "render/render_thread.h"
#include "resources/resource_ids.h"
#include "shell/command_handoff.h"
#include "shell/macro_line.h"
#include "shell/menu_state.h"
#include "shell/refresh.h"
#include "shell/saver_input.h"
#include "shell/window_rules.h"
#include "shell/win32/viewer.h"

namespace {
const UINT_PTR kRefreshTimer = 101;
SaverInput saverInput;

void ReadClientSize(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    LockGuard guard(SettingsLock);
    GlobeSettings.clientWidth = client.right;
    GlobeSettings.clientHeight = client.bottom;
}

void PlaceDialog(HWND dialog, LONG x, LONG y) {
    if (dialog) SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void OnCreate(HWND hwnd) {
    // Worker threads post to the window from here on.
    hMain = hwnd;
    startTime = NowUnixSeconds();
    HDC dc = GetDC(hwnd);
    int ppiX = GetDeviceCaps(dc, LOGPIXELSX), ppiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(hwnd, dc);
    GlobeSettings.pixelsPerInch = ppiY;
    ReadClientSize(hwnd);
    if (GlobeSettings.diag) {
        ConsolePrintf("Screen width, height: %li %li, Client: %li, %li\n", static_cast<long>(screenWidth),
                      static_cast<long>(screenHeight), static_cast<long>(GlobeSettings.clientWidth),
                      static_cast<long>(GlobeSettings.clientHeight));
        ConsolePrintf("Screen X, Y resolution: %li %li ppi\n", static_cast<long>(ppiX), static_cast<long>(ppiY));
    }
    if (!saverMode) {
        arrowCursor = LoadCursor(nullptr, IDC_ARROW);
        glCrossCursor = LoadCursorA(hInst, RES_GLCROSS);
        crossCursor = LoadCursor(nullptr, IDC_CROSS);
    }
    SetCursor(arrowCursor);

    popupMenu = LoadMenuA(hInst, RES_GLMENU);
    popupHolder = CreateMenu();
    if (popupMenu && popupHolder) AppendMenuA(popupHolder, MF_POPUP, reinterpret_cast<UINT_PTR>(popupMenu), "");

    hCommandDialog = CreateCommandDialog(hwnd);
    hCalc = CreateCalculator(hwnd);
    PlaceDialog(hCalc, calcPos.x < 0 ? 0 : calcPos.x, calcPos.y);
    PlaceDialog(hCommandDialog, commandDialogPos.x, commandDialogPos.y);
    ShowCalculator(false);
    EnableMenuCommand(ID_HALTMAC, false);
    if (hCommandDialog) ShowWindow(GetDlgItem(hCommandDialog, IDC_COMMAND_HALT), SW_HIDE);
    if (hIcon) {
        if (hCommandDialog) SendMessageA(hCommandDialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
        if (hCalc) SendMessageA(hCalc, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
    } else {
        ConsolePrintf("** Could not find Icon\n");
    }

    ApplyWindowDefaults(startTime);
    ResetMenuGroups();
    ReadSettingsAtCreation();
    ApplySettingsToUi();
    PostMessageA(hwnd, UM_STARTUP, 0, 0);
}

// The start-up macro from the settings file, unless the command line gave
// one.  A path too long for the command is refused, not cut.
void QueueStartupMacro() {
    std::string path = GlobeSettings.startMacro.Get();
    if (path.empty() || CommandBuffer[0] != '\0') return;
    if (FormatMacroFileCommand(path.c_str(), CommandBuffer, sizeof CommandBuffer)) return;
    char text[PATH_LIMIT + 200];
    snprintf(text, sizeof text,
             "Sorry, the start-up macro cannot be run: its name is too long.\n\n%s\n\n"
             "Please move it to a folder with a shorter name and choose it again.",
             path.c_str());
    MessageBoxA(hMain, text, "Quorvel start-up macro", MB_ICONEXCLAMATION);
}

// The built-in clock zones: "zoneq " and each line of the string table,
// up to the first id without one.
void DefineZonesFromStrings() {
    char line[6 + 194] = "zoneq ";
    for (UINT id = IDS_ZONE_FIRST; LoadStringA(hInst, id, line + 6, 194) > 0; ++id) ExecuteCommand(line);
}

void OnStartup(HWND hwnd) {
    SetMenuBar(GlobeSettings.menuBar != 0);
    SetTitleBar(GlobeSettings.titleBar != 0);
    SetCircular(GlobeSettings.circular != 0);
    SetConsole(GlobeSettings.console != 0);
    ExecuteCommand("font Default");
    ExecuteCommand("set font default");
    if (fullScreen) {
        SetThickFrame(false);
        SetWindowPos(hwnd, nullptr, 0, 0, screenWidth, screenHeight, 0);
    }
    // Resizes before this point were not acted on, the full-screen move
    // among them.
    ReadClientSize(hwnd);
    sizeValid = true;
    ShowWindow(hwnd, showCommand);
    SetActiveWindow(hwnd);
    SetForegroundWindow(hwnd);
    RequestRedraw();
    // Only now may the RenderThread draw: the settings, the bars and the
    // size above each asked for a drawing, and a pass begun before them
    // would be given up, or finished at the wrong size and drawn again.
    SignalEvent(RenderStartEvent);
    DefineZonesFromStrings();

    QueueStartupMacro();
    if (!previewMode && CommandBuffer[0] != '\0') {
        if (GlobeSettings.diag) ConsolePrintf("About to run %s\n", CommandBuffer);
        startupRunning = 1;
        EnableMenuCommand(ID_RUNMAC, false);
        SendMessageA(hwnd, UM_RUNCOMMAND, 0, 0);
    } else if (hCommandDialog) {
        SendMessageA(hCommandDialog, UM_COMMDONE, 0, 0);
    }
    if (saverConfig) {
        MessageBoxA(hwnd,
                    "Please modify Quorvel settings and options as required,\nthen close the Quorvel window to "
                    "complete screen saver\nconfiguration.",
                    "Quorvel screen saver configuration", MB_ICONINFORMATION);
    }
}

void OnSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || !sizeValid) return;
    int32_t oldWidth, oldHeight;
    {
        LockGuard guard(SettingsLock);
        oldWidth = GlobeSettings.clientWidth;
        oldHeight = GlobeSettings.clientHeight;
        GlobeSettings.clientWidth = width;
        GlobeSettings.clientHeight = height;
    }
    if (ResizeNeedsRedraw(oldWidth, oldHeight, width, height)) RequestRedraw();
}

void OnActivate(WORD state) {
    if (state == WA_INACTIVE) {
        GlobeSettings.active = 0;
        if (onClient) MouseLeftClient();
        return;
    }
    GlobeSettings.active = 1;
    if (state == WA_CLICKACTIVE) swallowClick = true;
}

void OnAlert(const char* alert) {
    char text[520];
    snprintf(text, sizeof text, "Sorry, unable to draw the globe as requested:\n%s\n\nTry a different image?", alert);
    if (GlobeSettings.diag) ConsolePrintf("Error drawing globe: %s\n", alert);
    MessageBoxA(hMain, text, "Error drawing globe...", MB_ICONEXCLAMATION);
    alertPending = 0;
}

void OnNoRexx(HWND hwnd) {
    char text[300];
    snprintf(text, sizeof text,
             "Sorry, Rexx is not installed, so Rexx macros cannot be run.\n\nFor more information, please try %s",
             kHomePage);
    MessageBoxA(hwnd, text, "Rexx for Windows not found", MB_ICONEXCLAMATION);
}

struct BoxSearch {
    HWND owner, found;
};

BOOL CALLBACK MatchBox(HWND window, LPARAM lParam) {
    BoxSearch* search = reinterpret_cast<BoxSearch*>(lParam);
    char name[16];
    if (window == hCommandDialog || window == hCalc || GetWindow(window, GW_OWNER) != search->owner ||
        !IsWindowVisible(window) || (GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION) != WS_CAPTION ||
        !GetClassNameA(window, name, sizeof name) || strcmp(name, "#32770") != 0) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

// A message box of the program's own that is waiting for an answer, on any
// thread, or null.  The main window owns them all; the other dialogs it owns
// are the command dialog, the calculator and the captionless hover window.
HWND OpenBox(HWND hwnd) {
    BoxSearch search = {hwnd, nullptr};
    EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void OnCommandDone(HWND hwnd, int rc) {
    HandleCommandDone(rc);
    if (hCommandDialog) SendMessageA(hCommandDialog, UM_COMMDONE, 0, 0);
    // A box that the command led to (no Rexx, a drawing error) may already
    // be up, shown by this thread while the command ended: the user must
    // answer it first, so it keeps the front.
    HWND box = OpenBox(hwnd);
    SetForegroundWindow(box ? box : commandDialogOpen && hCommandDialog ? hCommandDialog : hwnd);
}

void OnMacroRunning(bool running) {
    if (running) {
        HandleMacroStart();
    } else {
        HandleMacroEnd();
    }
    if (!hCommandDialog) return;
    SetDlgItemTextA(hCommandDialog, IDC_COMMAND_STATUS, running ? "Running macro..." : "");
    ShowWindow(GetDlgItem(hCommandDialog, IDC_COMMAND_HALT), running ? SW_SHOW : SW_HIDE);
}

void OnWindowTimer(HWND hwnd, WPARAM periodMs) {
    if (periodMs == 0) {
        KillTimer(hwnd, kRefreshTimer);
    } else {
        SetTimer(hwnd, kRefreshTimer, static_cast<UINT>(periodMs), nullptr);
    }
}

void SaverInputSeen(HWND hwnd) { PostMessageA(hwnd, UM_SAVERINPUT, 0, 0); }

// In the screen saver, input only decides whether the saver ends.
void SaverInputRule(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    bool ends = false;
    switch (message) {
    case WM_MOUSEMOVE:
        ends = SaverMouseMoved(saverInput, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        ends = true;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:  // Alt and F10 come this way and must end the saver too
    case WM_MBUTTONDOWN:
        ends = SaverKeyPressed(saverInput, wParam == 0x11, MonotonicMs());
        break;
    default:
        break;
    }
    if (ends) SaverInputSeen(hwnd);
}

// The mouse and key messages; true when the message was fully handled
// with *result, false when it goes on to the default procedure.
bool OnInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    if (message == WM_MOUSEMOVE) lastMouseMessage = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    if (message == WM_MBUTTONDOWN || message == WM_KEYDOWN) swallowClick = false;
    if (previewMode) return false;
    if (saverMode) {
        SaverInputRule(hwnd, message, wParam, lParam);
        *result = 0;
        return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
    }
    switch (message) {
    case WM_MOUSEMOVE:
        MouseMove(x, y);
        return false;
    case WM_LBUTTONDOWN:
        *result = LeftButtonDown(x, y);
        return true;
    case WM_RBUTTONDOWN:
        *result = RightButtonDown(x, y);
        return true;
    default:
        return false;
    }
}

bool IsHelpMessage(UINT message) {
    return message >= WM_USER + ID_HELP_FIRST && message <= WM_USER + ID_HELP_LAST && (message - WM_USER) % 2 == 0;
}
}  // namespace

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (GlobeSettings.diagMsg) TraceMessage("msg", message, wParam, lParam);
    LRESULT result = 0;
    switch (message) {
    case WM_CREATE:
        ResetSaverInput(saverInput);
        OnCreate(hwnd);
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_MOVE:
        clientOriginX = GET_X_LPARAM(lParam);
        clientOriginY = GET_Y_LPARAM(lParam);
        break;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam));
        break;
    case WM_PAINT:
        return PaintGlobe(hwnd);
    case WM_CLOSE:
        // The cross-hair cursor stays: the mouse code may still set it
        // while the window is being destroyed.  The settings include the
        // position.
        SaveSettings();
        break;
    case WM_TIMECHANGE:
        RequestRedraw();
        return 0;
    case WM_HELP:
        ShowHelpBox(ID_HELP_ABOUT);
        return 0;
    case WM_COMMAND:
        MenuCommand(LOWORD(wParam));
        return 0;
    case WM_SYSCOMMAND:
        BeforeSystemCommand(wParam);
        break;
    case WM_TIMER:
        if (wParam == kRefreshTimer) RefreshTimerTick();
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_KEYDOWN:
        if (OnInput(hwnd, message, wParam, lParam, &result)) return result;
        break;
    case WM_SYSKEYDOWN:
        if (saverMode) SaverInputRule(hwnd, message, wParam, lParam);
        break;
    case WM_MOUSEHOVER:
        if (!previewMode && !saverMode) MouseHoverAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_NCMOUSEMOVE:
    case WM_MENUSELECT:
    case WM_MOUSELEAVE:
        if (onClient) MouseLeftClient();
        break;

    case UM_STARTUP:
        OnStartup(hwnd);
        return 0;
    case UM_DRAWDONE:
        // Painted first: a WAIT REDRAW that this ends may close the window
        // or read the screen next.
        ShowDrawnRows(hwnd);
        RefreshAfterDrawing(static_cast<int64_t>(lParam));
        return 0;
    case UM_NOBITMAP:
        MessageBoxA(hwnd, "Sorry, could not create world bitmap", "Ending Globe...", MB_ICONEXCLAMATION);
        // The program could not do its work: say so to whoever started it.
        PostQuitMessage(1);
        return 0;
    case UM_NOREXX:
        OnNoRexx(hwnd);
        return 0;
    case UM_ALERT:
        OnAlert(reinterpret_cast<const char*>(wParam));
        return 0;
    case UM_REDRAW:
        RequestRedraw();
        return 0;
    case UM_SAVERINPUT:
        if (SaverInputCounts(startTime, NowUnixSeconds())) PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case UM_VIEWCHANGED:
        if (onClient && lastMouseMessage.hwnd) {
            PostMessageA(lastMouseMessage.hwnd, lastMouseMessage.message, lastMouseMessage.wParam,
                         lastMouseMessage.lParam);
        }
        return 0;
    case UM_RUNCOMMAND:
        if (!HandleRunCommand() && hCommandDialog) PostMessageA(hCommandDialog, UM_COMMDONE, 0, 0);
        return 0;
    case UM_COMMDONE:
        OnCommandDone(hwnd, static_cast<int>(wParam));
        return 0;
    case UM_HALT:
        HandleHalt();
        return 0;
    case UM_MACROSTART:
    case UM_MACROEND:
        OnMacroRunning(message == UM_MACROSTART);
        return 0;
    case UM_TESTMARK:
        return 0;
    case UM_WINDOWTIMER:
        OnWindowTimer(hwnd, wParam);
        return 0;
    case UM_APPLYHOVER:
        ApplyHover(GlobeSettings.hover != 0);
        return 0;
    default:
        if (message >= UM_CALCTRACK && message <= UM_CALCFIX2) {
            CalculatorMessage(message);
            return 0;
        }
        if (IsHelpMessage(message)) {
            ShowHelpBox(static_cast<int>(message - WM_USER));
            return 0;
        }
        break;
    }
    if (GlobeSettings.diag && GlobeSettings.test) TraceMessage("UHmsg", message, wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
