/*
 * Carries one command from CommandBuffer to the CommandThread and back to idle, with
 * commandRunning marking the time between. HandleRunCommand opens that span, HandleHalt acts only
 * within it, and HandleCommandDone closes it.
 */
#include "shell/command_handoff.h"

#include "core/redraw.h"
#include "core/settings.h"
#include "macro/command_thread.h"
#include "macro/macro_state.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "platform/window.h"
#include "resources/resource_ids.h"

Relaxed<uint8_t> commandRunning;
Relaxed<uint8_t> startupRunning;


bool HandleRunCommand() {
    SetHaltState(0);
    if (CommandBuffer[0] == '\0') return false;  // nothing runs, so nothing may be halted
    commandRunning = 1;
    SetMenuItemEnabled(ID_RUNMAC, false);
    SignalEvent(CommandReadyEvent);
    // The buffer may be reused only once the CommandThread has copied it.
    WaitForEvent(CommandTakenEvent, -1);
    return true;
}

void HandleCommandDone(int rc) {
    // The start-up command alone gets this extra step: a redraw, unless its code is negative.
    if (startupRunning) {
        if (GlobeSettings.diag) ConsolePrintf("Startup macro command done, rc=%d\n", rc);
        if (rc >= 0) RequestRedraw();
        startupRunning = 0;
    }
    commandRunning = 0;
    SetHaltState(0);
    // An empty buffer makes HandleRunCommand return false, so a further run request without a new
    // command wakes no thread.
    CommandBuffer[0] = '\0';
    SetMenuItemEnabled(ID_RUNMAC, true);
}

void HandleHalt() {
    if (!commandRunning) return;
    if (GlobeSettings.diag) ConsolePrintf("Command halt\n");
    SetHaltState(1);
}

void HandleMacroStart() { SetMenuItemEnabled(ID_HALTMAC, true); }

void HandleMacroEnd() {
    haltRequested = 0;
    SetMenuItemEnabled(ID_HALTMAC, false);
}
