// A helper for the end-to-end tests, run in the same Wine prefix as the
// viewer: it finds another process's windows, reads their controls' texts,
// posts to them, and puts a plain coloured window behind them.
//   wintool wait CLASS [TITLE] [SECONDS]  hwnd and window rect once it is visible
//   wintool dialog ID [SECONDS]           the visible window with a control ID
//   wintool client HWND                   client origin on the screen and size
//   wintool texts HWND                    "id text" for each child control
//   wintool button HWND ID                clicks a dialog's button or check box
//   wintool post HWND MESSAGE WPARAM      PostMessage (WM_CLOSE is 16)
//   wintool backdrop R G B                a full-screen window of that colour, until closed
//   wintool foreground                    hwnd and title of the foreground window
//   wintool fits HWND ID wrap|line        size a control's text needs in the system font
//                                         (wrapped at its width, or one line), the control's
//                                         rectangle in its dialog, and the part of it in view
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
HWND ParseHandle(const char* text) { return reinterpret_cast<HWND>(static_cast<intptr_t>(strtoll(text, nullptr, 0))); }

int Wait(const char* className, const char* title, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        HWND window = FindWindowA(className, title);
        if (window && IsWindowVisible(window)) {
            RECT r;
            GetWindowRect(window, &r);
            printf("%lld %ld %ld %ld %ld\n", static_cast<long long>(reinterpret_cast<intptr_t>(window)), r.left, r.top,
                   r.right, r.bottom);
            return 0;
        }
        Sleep(100);
    }
    fprintf(stderr, "wintool: no visible window of class %s\n", className);
    return 1;
}

struct DialogSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM lParam) {
    DialogSearch* search = reinterpret_cast<DialogSearch*>(lParam);
    if (!IsWindowVisible(window) || !GetDlgItem(window, search->id)) return TRUE;
    search->found = window;
    return FALSE;
}

int Dialog(int id, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        DialogSearch search = {id, nullptr};
        EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            printf("%lld\n", static_cast<long long>(reinterpret_cast<intptr_t>(search.found)));
            return 0;
        }
        Sleep(100);
    }
    fprintf(stderr, "wintool: no visible window with control %d\n", id);
    return 1;
}

int Client(HWND window) {
    RECT r;
    POINT origin = {0, 0};
    if (!GetClientRect(window, &r) || !ClientToScreen(window, &origin)) return 1;
    printf("%ld %ld %ld %ld\n", origin.x, origin.y, r.right, r.bottom);
    return 0;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    char text[512] = "";
    // WM_GETTEXT, unlike GetWindowText, reads a control of another process.
    SendMessageTimeoutA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        nullptr);
    printf("%d %s\n", GetDlgCtrlID(child), text);
    return TRUE;
}

// The dialogs have no font of their own: their controls draw in the system font.
int Fits(HWND dialog, int id, bool wrap) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return 1;
    char text[512] = "";
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        nullptr);
    RECT r, client;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    GetClientRect(dialog, &client);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    RECT need = {0, 0, wrap ? r.right - r.left : 0, 0};
    DrawTextA(dc, text, -1, &need, DT_CALCRECT | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    RECT seen;
    if (!IntersectRect(&seen, &r, &client)) SetRectEmpty(&seen);
    printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", need.right, need.bottom, r.left, r.top, r.right, r.bottom,
           seen.right - seen.left, seen.bottom - seen.top);
    return 0;
}

LRESULT CALLBACK BackdropProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

int Backdrop(int red, int green, int blue) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BackdropProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = CreateSolidBrush(RGB(red, green, blue));
    wc.lpszClassName = "E2EBackdrop";
    if (!RegisterClassA(&wc)) return 1;
    HWND window =
        CreateWindowExA(0, wc.lpszClassName, "backdrop", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return 1;
    printf("%lld\n", static_cast<long long>(reinterpret_cast<intptr_t>(window)));
    fflush(stdout);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && strcmp(argv[1], "wait") == 0) {
        return Wait(argv[2], argc >= 4 && argv[3][0] ? argv[3] : nullptr, argc >= 5 ? atoi(argv[4]) : 30);
    }
    if (argc >= 3 && strcmp(argv[1], "dialog") == 0) return Dialog(atoi(argv[2]), argc >= 4 ? atoi(argv[3]) : 30);
    if (argc == 3 && strcmp(argv[1], "client") == 0) return Client(ParseHandle(argv[2]));
    if (argc == 3 && strcmp(argv[1], "texts") == 0) {
        EnumChildWindows(ParseHandle(argv[2]), PrintChild, 0);
        return 0;
    }
    if (argc == 4 && strcmp(argv[1], "button") == 0) {
        HWND button = GetDlgItem(ParseHandle(argv[2]), atoi(argv[3]));
        if (!button) return 1;
        PostMessageA(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (argc == 5 && strcmp(argv[1], "post") == 0) {
        return PostMessageA(ParseHandle(argv[2]), static_cast<UINT>(atoi(argv[3])), static_cast<WPARAM>(atoll(argv[4])),
                            0)
                   ? 0
                   : 1;
    }
    if (argc == 5 && strcmp(argv[1], "fits") == 0) {
        return Fits(ParseHandle(argv[2]), atoi(argv[3]), strcmp(argv[4], "wrap") == 0);
    }
    if (argc == 2 && strcmp(argv[1], "foreground") == 0) {
        HWND window = GetForegroundWindow();
        char title[256] = "";
        if (window) GetWindowTextA(window, title, sizeof title);
        printf("%lld %s\n", static_cast<long long>(reinterpret_cast<intptr_t>(window)), title);
        return window ? 0 : 1;
    }
    if (argc == 5 && strcmp(argv[1], "backdrop") == 0) return Backdrop(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    fprintf(stderr, "usage: wintool wait|dialog|client|texts|button|post|backdrop|foreground|fits ...\n");
    return 2;
}
