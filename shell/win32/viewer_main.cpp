// The program's entry point: command line, shared objects, worker threads,
// the main window and the message loop, and the teardown after it.
#include <cstdio>
#include <string>

#include "core/lists.h"
#include "core/palette.h"
#include "core/records.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "core/values.h"
#include "macro/command_thread.h"
#include "macro/rexx_host.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "render/bitmaps.h"
#include "render/render_thread.h"
#include "resources/resource_ids.h"
#include "resources/version.h"
#include "shell/command_line.h"
#include "shell/menu_state.h"
#include "shell/settings_file.h"
#include "shell/win32/viewer.h"
#include "shell/win32/window_placement.h"

namespace {
const char kProgram[] = QV_PRODUCT_NAME;

void ReadCommandLine(const char* tail) {
    ViewerCommandLine line = ParseViewerCommandLine(tail);
    for (const CommandLineWord& word : line.words) {
        // The console opens before its own word's line, so it shows it.
        if (word.openConsole) SetConsole(true);
        ConsolePrintf("%s", word.line.c_str());
    }
    fullScreen = line.fullScreen;
    saverMode = line.saverMode;
    previewMode = line.previewMode;
    saverConfig = line.saverConfig;
    if (line.diag) GlobeSettings.diag = 1;
    if (line.diagMsg) GlobeSettings.diagMsg = 1;
    if (line.test) GlobeSettings.test = 1;
    parentWindow = reinterpret_cast<HWND>(line.parentWindow);
    snprintf(iniSection, sizeof iniSection, "%s", line.iniSection.c_str());
    if (!line.startupCommand.empty()) SetCommandBuffer(line.startupCommand.c_str());
}

void FindProgramFolder() {
    char path[MAX_PATH + 1] = "";
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    path[length < MAX_PATH ? length : MAX_PATH] = '\0';
    std::string folder = path;
    StripFileName(folder);
    snprintf(exeDir, sizeof exeDir, "%s", folder.c_str());
    if (GlobeSettings.diag) ConsolePrintf("exedir: %s\n", exeDir);
    GlobeSettings.iniName.Set(folder + "\\" + kProgram + ".ini");
    imagesDir = folder;
    macrosDir = folder;
}

bool RegisterMainClass() {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.lpszClassName = kProgram;
    return RegisterClassExA(&wc) != 0;
}

void CreatePaletteObjects() {
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        COLORREF colour = RGB(Palette[i].red, Palette[i].green, Palette[i].blue);
        paletteBrush[i] = CreateSolidBrush(colour);
    }
}

void DeletePaletteObjects() {
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        if (paletteBrush[i]) DeleteObject(paletteBrush[i]);
        paletteBrush[i] = nullptr;
    }
}

void MakeTitle() {
    char title[TITLE_LIMIT + 1];
    if (GlobeSettings.diag) {
        snprintf(title, sizeof title, "%s [%s]", kProgram, QV_VERSION_TEXT);
    } else {
        snprintf(title, sizeof title, "%s", kProgram);
    }
    std::string text = title;
    if (saverConfig) text += " - screen saver configuration";
    GlobeSettings.title.Set(text);
    if (GlobeSettings.diag) ConsolePrintf("Title: %s\n", GlobeSettings.title.Get().c_str());
}

void DefaultDialogPositions() {
    LONG unit = HIWORD(GetDialogBaseUnits());
    LONG frame = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
    calcPos = POINT{12, screenHeight - MulDiv(120, unit, 8) - frame - 32};
    commandDialogPos = POINT{12, screenHeight - MulDiv(55, unit, 8) - frame - 32};
}

struct Geometry {
    DWORD style;
    int x, y, width, height;
    HMENU menu;
};

Geometry ChooseGeometry(bool positionRead) {
    Geometry g{WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hMenuBar};
    if (positionRead) {
        g.x = mainRect.left;
        g.y = mainRect.top;
        g.width = mainRect.right - mainRect.left;
        g.height = mainRect.bottom - mainRect.top;
    }
    if (fullScreen) {
        showCommand = SW_SHOW;
        ForceForThisRun(&GlobeSettings.titleBar, 0);
        ForceForThisRun(&GlobeSettings.menuBar, 0);
        g.style = (g.style & ~static_cast<DWORD>(WS_CAPTION)) | WS_MAXIMIZE;
        g.menu = nullptr;
    }
    if (previewMode) {
        // The preview fills the inside of the window it is given; the
        // parent's own style would bring its caption and frame along.
        RECT parent = {};
        GetClientRect(parentWindow, &parent);
        g.x = 0;
        g.y = 0;
        g.width = parent.right;
        g.height = parent.bottom;
        g.style = WS_CHILD | WS_VISIBLE;
        showCommand = SW_SHOW;
        GlobeSettings.menuBar = 0;
        GlobeSettings.titleBar = 0;
        g.menu = nullptr;
    }
    return g;
}

int RunMessageLoop() {
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) return 1;
        if (hCommandDialog && IsDialogMessageA(hCommandDialog, &msg)) continue;
        if (hCalc && IsDialogMessageA(hCalc, &msg)) continue;
        if (hAccel && TranslateAcceleratorA(hMain, hAccel, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void DeleteFonts() {
    LockGuard guard(SettingsLock);
    for (FontRecord* font = GlobeSettings.fontList.load(); font; font = font->next.load()) {
        if (font->font) DeleteTextFont(font->font);
        font->font = nullptr;
    }
}

void DestroyWindowIfAlive(HWND window) {
    if (window && IsWindow(window)) DestroyWindow(window);
}

void ShutDown() {
    // Nothing may be freed, and no window may go, while the RenderThread
    // still draws: it would paint into freed memory or invalidate a window
    // handle that is no longer ours.
    StopRenderingForExit();
    if (saverMode) SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
    DestroyHover();
    // A menu attached to a destroyed window went with it.
    if (hMenuBar && IsMenu(hMenuBar)) DestroyMenu(hMenuBar);
    if (popupHolder && IsMenu(popupHolder)) DestroyMenu(popupHolder);
    hMenuBar = popupHolder = popupMenu = nullptr;
    // The icon and the cross-hair cursor are shared resources: the system
    // releases them with the process.
    DestroyWindowIfAlive(hMain);
    DestroyWindowIfAlive(hCalc);
    DestroyWindowIfAlive(hCommandDialog);
    hMain = hCalc = hCommandDialog = nullptr;
    BitmapCleanup(true);
    DeleteFonts();
    DeletePaletteObjects();
    SetConsole(false);
}

int FailStart(const char* what) {
    char text[300];
    snprintf(text, sizeof text, "Sorry, Quorvel cannot start: %s (error %lu).", what,
             static_cast<unsigned long>(GetLastError()));
    MessageBoxA(nullptr, text, kProgram, MB_ICONHAND);
    return 1;
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
    NoteRedirectedOutput();
    hInst = instance;
    showCommand = show;
    ApplyProgramStartDefaults();
    GlobeSettings.gridColor = static_cast<int32_t>(0x80000000u);
    GlobeSettings.backColor = static_cast<int32_t>(0x80000000u);

    ReadCommandLine(commandLine ? commandLine : "");
    // The window shows whatever pass answered a request; it never waits
    // for a pass by its number.
    JoinUnchangedRequests(true);
    setvbuf(stdout, nullptr, _IONBF, 0);
    LoadRexxOnFirstUse();
    FindProgramFolder();
    hIcon = LoadIconA(hInst, RES_GLICON);
    LoadLibraryA("RICHED32.DLL");
    if (!RegisterMainClass()) return FailStart("the window class could not be registered");

    // The RenderThread decodes the images while the window is made.  Only
    // after the rich-edit library: the two would load their libraries at
    // the same time, one waiting on the other's turn (under Wine the start
    // was about 40 ms slower that way).  Both start before either is waited
    // for, at most 5 seconds each; a slow start only delays the window.
    StartRenderThread();
    StartCommandThread();
    CreatePaletteObjects();
    hMenuBar = LoadMenuA(hInst, RES_GLMENU);
    WaitForRenderThread();
    WaitForCommandThread();

    MakeTitle();
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screenHeight = GetSystemMetrics(SM_CYSCREEN);
    DefaultDialogPositions();
    // A preview whose window has gone has nowhere to draw; a configuration
    // with a stale owner opens as a window of its own.
    if (previewMode && !IsWindow(parentWindow)) {
        ConsolePrintf("%s: the preview window %p does not exist\n", kProgram, static_cast<void*>(parentWindow));
        return 1;
    }
    if (parentWindow && !IsWindow(parentWindow)) parentWindow = nullptr;
    bool positionRead = ReadPositionAtStartup();
    Geometry g = ChooseGeometry(positionRead);

    std::string title = GlobeSettings.title.Get();
    HWND window = CreateWindowExA(0, kProgram, title.c_str(), g.style, g.x, g.y, g.width, g.height, parentWindow,
                                  g.menu, hInst, nullptr);
    if (!window) {
        // Without a window no message would ever end the loop.  Nothing has
        // been drawn yet, so the process may simply end.
        return FailStart("its window could not be created");
    }
    hMain = window;
    if (positionRead && !fullScreen && !previewMode) KeepWindowOnScreen(window);
    if (saverMode) {
        SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, TRUE, nullptr, 0);
    } else {
        hAccel = LoadAcceleratorsA(hInst, RES_GLACCEL);
    }
    int rc = RunMessageLoop();
    ShutDown();
    return rc;
}
