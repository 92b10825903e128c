#pragma once

enum { kBuiltinZoneCount = 75 };

extern const char* const kBuiltinZoneLines[kBuiltinZoneCount];

// Runs "zoneq <line>" for each built-in line; zones whose key the system
// lacks are quietly left undefined.
void DefineBuiltinZones();
