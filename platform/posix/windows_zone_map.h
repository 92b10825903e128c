#pragma once
#include <cstddef>

// The Windows time-zone key names known on this platform and the IANA zone
// that carries each one's rules.  The table is generated (tools/gen_zone_map.py).

// The IANA zone for a Windows key name, compared without regard to ASCII
// case as the registry does; null when the key is unknown.
const char* IanaZoneForWindowsKey(const char* key);

// The keys in table order (sorted without regard to case), for listing.
size_t WindowsZoneCount();
const char* WindowsZoneKeyAt(size_t index);  // null past the end
