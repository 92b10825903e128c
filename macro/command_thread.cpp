/*
 * Runs commands one at a time on a worker thread: the text passes through CommandBuffer, two
 * events pace the handover, and UM_COMMDONE carries each return code to the main window.
 */
#include "macro/command_thread.h"

#include <cstring>

#include "core/interpreter.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "platform/window.h"

char CommandBuffer[COMMAND_BUFFER_LIMIT + 1];
Event* CommandReadyEvent = NewAutoEvent();
Event* CommandTakenEvent = NewAutoEvent();

namespace {
void CommandThreadBody(void*) {
    // The thread's own copy: the UI thread may reuse CommandBuffer as soon
    // as CommandTakenEvent is set.
    static char command[212];
    SignalEvent(CommandTakenEvent);
    while (true) {
        WaitForEvent(CommandReadyEvent, -1);
        strncpy(command, CommandBuffer, sizeof command - 1);
        command[sizeof command - 1] = '\0';
        // Signalled before the command runs, so the buffer can take the next text while a long
        // command is still executing.
        SignalEvent(CommandTakenEvent);
        if (GlobeSettings.diag) ConsolePrintf(">> Command '%s'\n", command);
        int rc = ExecuteCommand(command);
        if (rc != 0 && GlobeSettings.diag) ConsolePrintf("RC=%li from '%s'\n", static_cast<long>(rc), command);
        PostToMainWindow(UM_COMMDONE, rc, 0);
    }
}
}  // namespace

bool StartCommandThread() { return StartThread(CommandThreadBody, nullptr, 4096); }

bool WaitForCommandThread() { return WaitForEvent(CommandTakenEvent, 5000); }

void SetCommandBuffer(const char* text) {
    strncpy(CommandBuffer, text, COMMAND_BUFFER_LIMIT);
    // strncpy writes no terminator when text has 200 characters or more, and the thread's copy
    // stops only at one.
    CommandBuffer[COMMAND_BUFFER_LIMIT] = '\0';
}
