/* The floor of bench/viewer_startup.sh: the least a Win32 program does to
 * put a full-screen picture on the screen (one window, one filled
 * rectangle), closing two seconds later as the viewer's macro does.  With
 * the argument "hold" it opens no window and only keeps Wine's desktop
 * process running between the timed starts, as a user's desktop runs. */
#include <string.h>
#include <windows.h>

static LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(RGB(20, 90, 160));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)previous;
    (void)show;
    if (strcmp(commandLine, "hold") == 0) {
        GetDesktopWindow();
        Sleep(3600 * 1000);
        return 0;
    }
    WNDCLASSA windowClass = {0};
    windowClass.lpfnWndProc = FloorProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "QuorvelBenchFloor";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "floor", WS_POPUP | WS_VISIBLE | WS_MAXIMIZE, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), NULL, NULL, instance,
                                  NULL);
    SetTimer(window, 1, 2000, NULL);
    MSG message;
    while (GetMessageA(&message, NULL, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}
