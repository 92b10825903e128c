#pragma once
#include <cstdint>
#include <string>

struct Command;

// Each command gets the working state positioned after its command word
// and returns its return code.
int RedrawCommand(Command& command);
int MacroCommand(Command& command);
int MessageCommand(Command& command);
int TestCommand(Command& command);
int WaitCommand(Command& command);
int CloseCommand(Command& command);

int GMoveCommand(Command& command);
int GLineCommand(Command& command);
int GEraseCommand(Command& command);
int MarkCommand(Command& command);
int MarkDeleteCommand(Command& command);
int FontCommand(Command& command);
int SetCommand(Command& command);
int QueryCommand(Command& command);
int ExtractCommand(Command& command);
int ZoneCommand(Command& command);
int ZoneQuietCommand(Command& command);
int ZoneListCommand(Command& command);

// "lat lon" as GMOVE and MARK read them; reports and returns 1 when invalid.
int ReadLatLon(Command& command, int32_t* lat, int32_t* lon);

// Zones never go away, so the list may be searched without the lock.
struct ZoneRecord;
ZoneRecord* FindZoneNamed(const std::string& name);

// Deletes the font objects of every font record (at program end).
void DeleteFonts();
