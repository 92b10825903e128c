#pragma once

enum { kBuiltinZoneCount = 75 };

extern const char* const kBuiltinZoneLines[kBuiltinZoneCount];

// Defines each built-in line's name as "zoneq <line>" would, except that the
// system is asked for the key at the name's first lookup; a name whose key
// the system lacks is then quietly undefined.
void DefineBuiltinZones();
