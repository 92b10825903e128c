/*
 * Runs two font commands, then defines the built-in clock zones.
 */
#include "shell/startup_lines.h"

#include "core/builtin_zones.h"
#include "core/interpreter.h"

void RunStartupLines() {
    ExecuteCommand("font Default");
    ExecuteCommand("set font default");
    DefineBuiltinZones();
}
