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

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR tail, int) {
    bool preview = IsPreviewRequest(tail);

    char path[kViewerPathSize];
    if (!ReadViewerPath(path)) ShowLaunchError();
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
