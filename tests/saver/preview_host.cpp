// Plays the screen-saver settings' preview box: a top-level window whose
// handle goes to standard output, then its client size as "client WIDTH
// HEIGHT" and each new child window as "child HWND CLASS STYLE WIDTH
// HEIGHT".  After the milliseconds its argument gives, it reports the first
// child once more as "final ...", destroys its window as the settings box
// does on closing, and says whether the process owning that child ended
// within 15 s: "viewer ended" or "viewer running".
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {
const int kMaxChildren = 16;
HWND seen[kMaxChildren];
int seenCount = 0;
HANDLE viewer = nullptr;

void PrintWindow(const char* label, HWND child) {
    char className[64] = "";
    GetClassNameA(child, className, sizeof className);
    RECT r{};
    GetWindowRect(child, &r);
    printf("%s %lld %s %08lx %ld %ld\n", label, static_cast<long long>(reinterpret_cast<intptr_t>(child)), className,
           static_cast<unsigned long>(GetWindowLongPtrA(child, GWL_STYLE)), r.right - r.left, r.bottom - r.top);
    fflush(stdout);
}

BOOL CALLBACK ReportChild(HWND child, LPARAM) {
    for (int i = 0; i < seenCount; ++i)
        if (seen[i] == child) return TRUE;
    if (seenCount < kMaxChildren) seen[seenCount++] = child;
    PrintWindow("child", child);
    return TRUE;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == 1) {
        EnumChildWindows(window, ReportChild, 0);
        return 0;
    }
    if (message == WM_TIMER && wParam == 2) {
        // Held open before the window goes, so that its id cannot be reused.
        DWORD pid = 0;
        if (seenCount > 0) {
            PrintWindow("final", seen[0]);
            GetWindowThreadProcessId(seen[0], &pid);
        }
        if (pid) viewer = OpenProcess(SYNCHRONIZE, FALSE, pid);
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

int main(int argc, char** argv) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "QvPreviewHost";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 320,
                                  240, nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return 1;
    RECT client{};
    GetClientRect(window, &client);
    printf("%lld\nclient %ld %ld\n", static_cast<long long>(reinterpret_cast<intptr_t>(window)), client.right,
           client.bottom);
    fflush(stdout);
    SetTimer(window, 1, 200, nullptr);
    if (argc > 1) SetTimer(window, 2, static_cast<UINT>(atoi(argv[1])), nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (viewer) {
        puts(WaitForSingleObject(viewer, 15000) == WAIT_OBJECT_0 ? "viewer ended" : "viewer running");
        fflush(stdout);
    }
    return 0;
}
