// The command dialog: one typed command at a time, handed to the
// CommandThread through the main window, with a history recalled by Up and
// Down, the Macros and Console boxes and the Halt Macro button.
#include <windows.h>
// after windows.h, which it builds on
#include <richedit.h>

#include <string>

#include "core/messages.h"
#include "core/settings.h"
#include "macro/command_thread.h"
#include "platform/console.h"
#include "resources/resource_ids.h"
#include "shell/command_history.h"
#include "shell/macro_line.h"
#include "shell/menu_state.h"
#include "shell/win32/viewer.h"

namespace {
// Posted to itself: the focus goes to the command line once the message
// that changed the dialog's state has been dealt with.
enum { UM_FOCUSEDIT = WM_USER + 23 };

HWND okButton;
HWND commandLine;
bool macrosChecked = true;
CommandHistory history;

void SetStatus(HWND dialog, const char* text) { SetDlgItemTextA(dialog, IDC_COMMAND_STATUS, text); }

void SetBusy(bool busy) {
    EnableWindow(okButton, !busy);
    EnableWindow(commandLine, !busy);
}

// Only into an active dialog: the focus would activate it, taking the
// front from a box that a command has just raised.
void FocusCommandLine(HWND dialog) {
    if (commandDialogOpen && GetActiveWindow() == dialog) SetFocus(commandLine);
}

void PostFocus(HWND dialog) { PostMessageA(dialog, UM_FOCUSEDIT, 0, 0); }

void Hide(HWND dialog) {
    ShowWindow(dialog, SW_HIDE);
    // Nothing is to hand the foreground back to a hidden dialog when a
    // command ends; the main window takes it instead.
    commandDialogOpen = false;
}

void RunLine(HWND dialog) {
    // Enter reaches the dialog even while it is busy; CommandBuffer is the
    // CommandThread's until the running command is done.
    if (!IsWindowEnabled(okButton)) return;
    char text[COMMAND_BUFFER_LIMIT + 1] = "";
    GetWindowTextA(commandLine, text, sizeof text);
    AddToHistory(history, text);
    std::string command = text;
    if (macrosChecked) MacroLineCommand(text, &command);
    SetCommandBuffer(command.c_str());
    SendMessageA(dialog, UM_RUNCOMMAND, 0, 0);
    PostFocus(dialog);
    PostMessageA(hMain, UM_RUNCOMMAND, 0, 0);
}

// Up and Down walk round the history; the keys never reach the line.
LRESULT KeyDown(HWND dialog, WPARAM key) {
    if (key != VK_UP && key != VK_DOWN) return 0;
    if (GlobeSettings.diag) ConsolePrintf("Keydown, Up-down %i\n", static_cast<int>(key));
    if (const std::string* text = RecallFromHistory(history, key == VK_DOWN)) {
        SetWindowTextA(commandLine, text->c_str());
        // Typing after a recall continues the recalled line.
        int end = GetWindowTextLengthA(commandLine);
        SendMessageA(commandLine, EM_SETSEL, end, end);
        PostFocus(dialog);
    }
    return 1;
}

LRESULT KeyUp(WPARAM key) {
    if (key != VK_UP && key != VK_DOWN) return 0;
    if (GlobeSettings.diag) ConsolePrintf("Keyup, Up-down %i\n", static_cast<int>(key));
    return 1;
}

void InitDialog(HWND dialog) {
    okButton = GetDlgItem(dialog, IDC_COMMAND_OK);
    commandLine = GetDlgItem(dialog, IDC_COMMAND_LINE);
    SendMessageA(commandLine, EM_SETEVENTMASK, 0, ENM_KEYEVENTS | ENM_UPDATE);
    SendMessageA(commandLine, EM_LIMITTEXT, COMMAND_BUFFER_LIMIT, 0);
    SetWindowTextA(commandLine, CommandBuffer);
    // Busy until the start-up command, or the word that there is none, is done.
    SetBusy(true);
    CheckDlgButton(dialog, IDC_COMMAND_CONSOLE, GlobeSettings.console ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_COMMAND_MACROS, macrosChecked ? BST_CHECKED : BST_UNCHECKED);
}

void CommandDone(HWND dialog, WPARAM wParam) {
    if (GlobeSettings.diag) {
        ConsolePrintf("Com UM_COMMDONE %i %i\n", static_cast<int>(HIWORD(wParam)), static_cast<int>(LOWORD(wParam)));
    }
    SetWindowTextA(commandLine, "");
    SetStatus(dialog, "Please enter a command:");
    SetBusy(false);
    PostMessageA(hMain, UM_REDRAW, 0, 0);
    PostFocus(dialog);
}

bool Command(HWND dialog, WORD id, LPARAM lParam) {
    switch (id) {
    case IDC_COMMAND_OK: RunLine(dialog); return true;
    case IDC_COMMAND_CANCEL: PostMessageA(dialog, WM_CLOSE, 0, 0); return true;
    case IDC_COMMAND_HALT:
        PostFocus(dialog);
        PostMessageA(hMain, UM_HALT, 0, 0);
        return true;
    case IDC_COMMAND_MACROS:
        macrosChecked = IsDlgButtonChecked(dialog, IDC_COMMAND_MACROS) == BST_CHECKED;
        PostFocus(dialog);
        return true;
    case IDC_COMMAND_CONSOLE:
        SetConsole(IsDlgButtonChecked(dialog, IDC_COMMAND_CONSOLE) == BST_CHECKED);
        PostFocus(dialog);
        return true;
    case IDCANCEL:
        // The Esc key, not a control of that id.
        if (lParam != 0) return false;
        Hide(dialog);
        return true;
    default: return false;
    }
}

// A dialog procedure gives a message's result through DWLP_MSGRESULT.
INT_PTR Result(HWND dialog, LRESULT result) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR CALLBACK CommandDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (GlobeSettings.diagMsg && message != WM_PAINT) TraceMessage("Com", message, wParam, lParam);
    switch (message) {
    case WM_INITDIALOG: InitDialog(dialog); return FALSE;
    case UM_RUNCOMMAND:
        SetBusy(true);
        SetStatus(dialog, "Running command...");
        return TRUE;
    case UM_COMMDONE: CommandDone(dialog, wParam); return TRUE;
    case UM_FOCUSEDIT: FocusCommandLine(dialog); return TRUE;
    case WM_ACTIVATE:
        // Only on the way in: taking the focus while the dialog loses the
        // activation would pull it straight back.
        if (LOWORD(wParam) == WA_INACTIVE || !commandDialogOpen) return FALSE;
        SetFocus(commandLine);
        return TRUE;
    case WM_SHOWWINDOW:
        if (wParam) FocusCommandLine(dialog);
        return FALSE;
    case WM_CLOSE: Hide(dialog); return TRUE;
    case WM_COMMAND: return Command(dialog, LOWORD(wParam), lParam) ? TRUE : FALSE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code != EN_MSGFILTER) return FALSE;
        const MSGFILTER* filter = reinterpret_cast<const MSGFILTER*>(lParam);
        if (filter->msg != WM_KEYDOWN && filter->msg != WM_KEYUP && filter->msg != WM_CHAR) return FALSE;
        return Result(dialog, SendMessageA(dialog, filter->msg, filter->wParam, filter->lParam));
    }
    case WM_KEYDOWN: return KeyDown(dialog, wParam) ? Result(dialog, 1) : FALSE;
    case WM_KEYUP: return KeyUp(wParam) ? Result(dialog, 1) : FALSE;
    default: return FALSE;
    }
}
}  // namespace

HWND CreateCommandDialog(HWND owner) { return CreateDialogParamA(hInst, RES_COMMDLG, owner, CommandDialogProc, 0); }
