// Stands in for the viewer when the launcher's test starts it: appends its
// command line and current directory to the file QV_STANDIN_LOG names,
// waits QV_STANDIN_SLEEP_MS, appends "exit=CODE" and exits with
// QV_STANDIN_EXIT.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
int EnvNumber(const char* name) {
    char text[32];
    DWORD n = GetEnvironmentVariableA(name, text, sizeof text);
    return (n > 0 && n < sizeof text) ? atoi(text) : 0;
}

void Append(const char* line) {
    char log[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("QV_STANDIN_LOG", log, sizeof log);
    if (n == 0 || n >= sizeof log) return;
    if (FILE* file = fopen(log, "ab")) {
        fputs(line, file);
        fclose(file);
    }
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char directory[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof directory, directory);
    std::string start = std::string("cmdline=") + GetCommandLineA() + "\ncwd=" + directory + "\n";
    Append(start.c_str());
    Sleep(static_cast<DWORD>(EnvNumber("QV_STANDIN_SLEEP_MS")));
    int code = EnvNumber("QV_STANDIN_EXIT");
    Append(("exit=" + std::to_string(code) + "\n").c_str());
    return code;
}
