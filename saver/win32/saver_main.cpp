// QuorvelSaver: the file installed as the screen saver.  It draws nothing;
// it starts the installed viewer with its own command line, in the viewer's
// directory, and stands in for it until the viewer ends.
#include <windows.h>

#include <cstring>
#include <vector>

#include "saver/exe_path.h"
#include "saver/launch_args.h"

namespace {

[[noreturn]] void ShowLaunchError() {
    MessageBoxA(nullptr, "Sorry, Quorvel.exe could not be found,\nso screen saver cannot run.", "Quorvel cannot be run",
                MB_ICONWARNING);
    ExitProcess(1);
}

// Two names of one file (a short name, another spelling, a link): the
// same volume and file index.
bool SameFile(const char* a, const char* b) {
    BY_HANDLE_FILE_INFORMATION info[2];
    const char* names[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        HANDLE file = CreateFileA(names[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        BOOL ok = GetFileInformationByHandle(file, &info[i]);
        CloseHandle(file);
        if (!ok) return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// A registry value that names the launcher itself or a script would start
// launchers without end: it is refused as a missing viewer is.
bool MayStart(const char* path) {
    char own[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, own, sizeof own);
    if (length == 0 || length >= sizeof own) return false;
    return ViewerPathAllowed(path, own) && !SameFile(path, own);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR tail, int) {
    bool preview = IsPreviewRequest(tail);

    char path[kViewerPathSize];
    if (!ReadViewerPath(path) || !MayStart(path)) ShowLaunchError();
    char directory[kViewerPathSize];
    std::memcpy(directory, path, sizeof directory);
    StripToDirectory(directory);
    // A viewer that cannot enter its folder still runs; it only misses its
    // settings file there.
    SetCurrentDirectoryA(directory);

    STARTUPINFOA startup;
    GetStartupInfoA(&startup);
    // CreateProcessA may write into the command line it is given.
    const char* own = GetCommandLineA();
    std::vector<char> commandLine(own, own + std::strlen(own) + 1);
    PROCESS_INFORMATION viewer{};
    if (!CreateProcessA(path, commandLine.data(), nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &viewer))
        ShowLaunchError();

    // The preview lives on inside the host's window after we are gone.
    if (preview) return 0;
    WaitForSingleObject(viewer.hProcess, INFINITE);
    // A viewer that failed must not be reported to the host as a success.
    DWORD code = 1;
    if (!GetExitCodeProcess(viewer.hProcess, &code)) code = 1;
    return static_cast<int>(code);
}
