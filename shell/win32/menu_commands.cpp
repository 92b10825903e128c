// The menu bar's, the popup menu's and the accelerators' commands: the
// settings choices go through the portable table, the rest open the file
// dialogs, the help boxes and the web page, or reach the window features.
#include <windows.h>

#include <cstdio>
#include <string>

#include "core/interpreter.h"
#include "core/messages.h"
#include "core/redraw.h"
#include "core/settings.h"
#include "core/values.h"
#include "macro/command_thread.h"
#include "platform/console.h"
#include "resources/resource_ids.h"
#include "resources/version.h"
#include "shell/win32/late_bound.h"
#include "shell/command_handoff.h"
#include "shell/macro_line.h"
#include "shell/menu_state.h"
#include "shell/menu_table.h"
#include "shell/settings_file.h"
#include "shell/win32/viewer.h"

namespace {
const char kProgram[] = QV_PRODUCT_NAME;
const char kConfirmation[] = "Quorvel confirmation";
const char kMacroCaption[] = "Quorvel macro";
const size_t kTitleLimit = 256;
const size_t kHelpTextLimit = 998;

// The About box names the build: the 32-bit program, or its 64-bit twin,
// whose users would otherwise be told they run the other one.
const char* BuildTag() { return sizeof(void*) == 8 ? "64w" : "32w"; }

std::string FolderOf(const std::string& path) {
    std::string folder = path;
    StripFileName(folder);
    return folder;
}

OPENFILENAMEA OpenDialogFor(char* path, DWORD pathSize, const char* filter, const char* folder, const char* title) {
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = hMain;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = pathSize;
    dialog.lpstrInitialDir = folder;
    dialog.lpstrTitle = title;
    dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return dialog;
}

void ImageFileDialog(bool day) {
    // The string literal's own terminator ends the list.
    static const char kFilter[] = "Images (*.bmp;*.gif;*.jpg)\0*.bmp;*.gif;*.jpg;\0All files (*.*)\0*.*\0";
    char path[PATH_LIMIT] = "";
    std::string folder = imagesDir;
    OPENFILENAMEA dialog = OpenDialogFor(path, sizeof path, kFilter, folder.c_str(),
                                         day ? "Select daylight image file..." : "Select night image file...");
    if (!OpenFileDialog(&dialog)) {
        if (GlobeSettings.diag) ConsolePrintf("No image file selected\n");
        return;
    }
    if (GlobeSettings.diag) ConsolePrintf("Got image file '%s'\n", path);
    if (day) {
        GlobeSettings.dayImagePath.Set(path);
        EnableMenuCommand(ID_DAY_FILE, true);
        ExecuteCommand("set dayimage file");
    } else {
        GlobeSettings.nightImagePath.Set(path);
        EnableMenuCommand(ID_NIGHT_FILE, true);
        ExecuteCommand("set nightimage file");
    }
    imagesDir = FolderOf(path);
    SaveSettings();
    RequestRedraw();
}

// A message box breaks lines only at blanks, so a long path is shown in
// pieces rather than as one line wider than the screen.
std::string InLines(const char* path) {
    std::string lines;
    for (size_t i = 0; path[i]; ++i) {
        if (i > 0 && i % 64 == 0) lines += '\n';
        lines += path[i];
    }
    return lines;
}

void RefuseLongMacroPath(const char* path) {
    char text[PATH_LIMIT + 200];
    snprintf(text, sizeof text,
             "Sorry, this macro cannot be run: its name is too long.\n\n%s\n\n"
             "Please move it to a folder with a shorter name and choose it again.",
             InLines(path).c_str());
    MessageBoxA(hMain, text, kMacroCaption, MB_ICONEXCLAMATION);
}

// Hands the macro to the CommandThread as a typed command would be.
void RunMacroNow(const char* path, const char* command) {
    if (GlobeSettings.diag) ConsolePrintf("About to run \"%s\"\n", path);
    if (hCommandDialog) {
        ShowWindow(hCommandDialog, SW_HIDE);
        SendMessageA(hCommandDialog, UM_RUNCOMMAND, 0, 0);
    }
    commandDialogOpen = false;
    SetCommandBuffer(command);
    PostMessageA(hMain, UM_RUNCOMMAND, 0, 0);
}

// Confirms a new start-up macro; true when the user wants it run now.
bool ConfirmStartupMacro(const std::string& path) {
    std::string shown = PathBelowDirectory(path, macrosDir);
    const char* ending = saverConfig ? " as a screen saver." : ".";
    char text[PATH_LIMIT + 200];
    if (commandRunning) {
        // One command at a time, and the UI thread must not wait for the
        // running one: the question is not asked.
        snprintf(text, sizeof text,
                 "The macro '%s' will now be run\nwhenever %s starts%s\n\n"
                 "It cannot be run now, while another command is running.",
                 shown.c_str(), kProgram, ending);
        MessageBoxA(hMain, text, kConfirmation, MB_ICONINFORMATION);
        return false;
    }
    snprintf(text, sizeof text, "The macro '%s' will now be run\nwhenever %s starts%s\n\nWould you like to run it now?",
             shown.c_str(), kProgram, ending);
    return MessageBoxA(hMain, text, kConfirmation, MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

void MacroFileDialog(bool startup) {
    static const char kFilter[] = "Quorvel macros (*.qvm)\0*.qvm\0 All files (*.*)\0*.*\0";
    char path[PATH_LIMIT];
    snprintf(path, sizeof path, "*.%s", "qvm");
    std::string folder = macrosDir;
    std::string current = GlobeSettings.startMacro.Get();
    if (startup && !current.empty()) {
        snprintf(path, sizeof path, "%s", current.c_str());
        folder = FolderOf(current);
    }
    char title[TITLE_LIMIT + 1];
    snprintf(title, sizeof title, startup ? "Set %s startup macro..." : "Run %s macro...", kProgram);
    OPENFILENAMEA dialog = OpenDialogFor(path, sizeof path, kFilter, folder.c_str(), title);
    dialog.lpstrDefExt = "qvm";
    if (!OpenFileDialog(&dialog)) {
        if (GlobeSettings.diag) ConsolePrintf("No macro file selected\n");
        if (!startup) return;
        // Only the user's own choice of no file clears the start-up macro;
        // a dialog that could not do its work leaves it as it was.
        if (DWORD error = FileDialogError()) {
            char text[120];
            snprintf(text, sizeof text, "Sorry, the file dialog failed (error %#lx);\nthe startup macro is unchanged.",
                     static_cast<unsigned long>(error));
            MessageBoxA(hMain, text, kMacroCaption, MB_ICONEXCLAMATION);
            return;
        }
        GlobeSettings.startMacro.Set("");
        DeleteSettingsKey("StartupMacro");
        MessageBoxA(hMain, "No macro was selected, so no macro\nwill be run at startup.", kConfirmation,
                    MB_ICONINFORMATION);
        return;
    }
    macrosDir = FolderOf(path);
    // A cut path would name another file: a name too long for the command
    // is refused, and the start-up macro stays as it was.
    char command[COMMAND_BUFFER_LIMIT + 1];
    if (!FormatMacroFileCommand(path, command, sizeof command)) {
        RefuseLongMacroPath(path);
        return;
    }
    if (startup) {
        GlobeSettings.startMacro.Set(path);
        SaveSettings();
        if (!ConfirmStartupMacro(path)) return;
    } else {
        SaveSettings();
    }
    // The dialogs above are modal to the main window only: a command may
    // have started from the command dialog meanwhile, and handing over a
    // second one would hold the UI thread until the first has ended.
    if (commandRunning) {
        MessageBoxA(hMain, "Another command is running: please run the macro when it has finished.", kMacroCaption,
                    MB_ICONINFORMATION);
        return;
    }
    RunMacroNow(path, command);
}

void OpenWebsite() {
    // Show command 0, as for any document the shell opens.
    HINSTANCE result = ShellOpen(hMain, "open", kHomePage, "", nullptr, 0);
    if (reinterpret_cast<INT_PTR>(result) <= 32) {
        char text[300];
        snprintf(text, sizeof text, "Sorry, the web page could not be opened:\n%s", kHomePage);
        MessageBoxA(hMain, text, kProgram, MB_ICONEXCLAMATION);
    }
}

void ShowCommandDialog() {
    commandDialogOpen = true;
    if (!hCommandDialog) return;
    ShowWindow(hCommandDialog, SW_RESTORE);
    SetForegroundWindow(hCommandDialog);
}

bool IsHelpCommand(int id) { return id >= ID_HELP_FIRST && id <= ID_HELP_LAST && id % 2 == 0; }
}  // namespace

void MenuCommand(int id) {
    if (RunSettingMenuCommand(id)) return;
    if (IsHelpCommand(id)) {
        PostMessageA(hMain, WM_USER + id, 0, 0);
        return;
    }
    switch (id) {
    case ID_RUNMAC: MacroFileDialog(false); break;
    case ID_HALTMAC:
        if (GlobeSettings.diag) ConsolePrintf("Got ID_HALTMAC\n");
        PostMessageA(hMain, UM_HALT, 0, 0);
        break;
    case ID_STARTMAC: MacroFileDialog(true); break;
    case ID_SQUARE:
    case ID_FULLSCREEN:
    case ID_MINIMIZE:
    case ID_MAXIMIZE:
    case ID_RESTORE:
    case ID_CIRCULAR:
    case ID_MENUBAR:
    case ID_TITLEBAR: WindowCommand(id); break;
    case ID_FOCUS: FocusCommand(); break;
    case ID_CALCULATOR: ShowCalculator(!(hCalc && IsWindowVisible(hCalc))); break;
    case ID_CONSOLE: SetConsole(!GlobeSettings.console); break;
    case ID_HOVER: SetHover(!GlobeSettings.hover); break;
    case ID_SAVE: SaveSettings(); break;
    case ID_RESET: ResetSettingsToDefaults(); break;
    case ID_EXIT: PostMessageA(hMain, WM_CLOSE, 0, 0); break;
    case ID_DAY_SELECT: ImageFileDialog(true); break;
    case ID_NIGHT_SELECT: ImageFileDialog(false); break;
    case ID_WEBSITE: OpenWebsite(); break;
    case ID_COMMAND: ShowCommandDialog(); break;
    default: break;
    }
}

void ShowHelpBox(int id) {
    char title[kTitleLimit + 1] = "?";
    char text[kHelpTextLimit + 1] = "?";
    char loaded[kHelpTextLimit + 1];
    if (id == ID_HELP_ABOUT) {
        snprintf(title, sizeof title, "%s %s (%s)", kProgram, QV_VERSION_TEXT, BuildTag());
    } else if (LoadStringA(hInst, id, loaded, kTitleLimit + 1) > 0) {
        snprintf(title, sizeof title, "%s", loaded);
    }
    if (LoadStringA(hInst, id + 1, loaded, sizeof loaded) > 0) snprintf(text, sizeof text, "%s", loaded);
    MessageBoxA(hMain, text, title, MB_ICONINFORMATION);
}
