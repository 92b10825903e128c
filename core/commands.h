#pragma once

struct Command;

// Each command gets the working state positioned after its command word
// and returns its return code.
int RedrawCommand(Command& command);
int MacroCommand(Command& command);
int MessageCommand(Command& command);
int TestCommand(Command& command);
int WaitCommand(Command& command);
int CloseCommand(Command& command);
