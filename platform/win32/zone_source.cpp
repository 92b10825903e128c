// Time zones straight from the registry's 'Time Zones' keys and the
// system's own idea of the local zone.
#include "platform/zone_source.h"

#include <windows.h>

#include <cstring>

namespace {

const char kNtZonesKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones";
const char kWindowsZonesKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Time Zones";

// A string value of at most limit bytes (limit < 256) into out, which has
// room for outSize - 1 characters; empty when absent or longer.
void ReadStringValue(HKEY key, const char* valueName, DWORD limit, char* out, size_t outSize) {
    char buffer[257];
    DWORD length = limit;
    DWORD type = 0;
    out[0] = 0;
    if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &length) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || length > limit)
        return;
    // The stored value need not end in a zero.
    buffer[length] = 0;
    size_t i = 0;
    for (; i + 1 < outSize && buffer[i] != 0; ++i) out[i] = buffer[i];
    out[i] = 0;
}

int ReadZoneKey(HKEY zone, ZoneSystemData* out) {
    ZoneSystemData data;
    std::memset(&data, 0, sizeof data);
    ReadStringValue(zone, "Std", 64, data.standardName, sizeof data.standardName);
    ReadStringValue(zone, "Dlt", 64, data.daylightName, sizeof data.daylightName);
    BYTE tzi[kTziSize];
    DWORD length = sizeof tzi;
    DWORD type = 0;
    if (RegQueryValueExA(zone, "TZI", nullptr, &type, tzi, &length) != ERROR_SUCCESS) return -3;
    if (type != REG_BINARY || !ParseTziBytes(tzi, length, &data.tzi)) return -4;
    *out = data;
    return 0;
}

// The low 8 bits of each unit, up to the terminating zero.
void NarrowName(const WCHAR* wide, size_t units, char* out, size_t size) {
    size_t i = 0;
    for (; i < units && i + 1 < size && wide[i] != 0; ++i) out[i] = static_cast<char>(wide[i] & 0xff);
    out[i] = 0;
}

// The 'Time Zones' key, opened at the first use and kept: start-up defines
// dozens of zones, and under Wine every registry call is a round trip to
// its server.  Null when neither key opens.
HKEY ZonesRoot() {
    static const HKEY root = [] {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNtZonesKey, 0, KEY_READ, &key) == ERROR_SUCCESS ||
            RegOpenKeyExA(HKEY_LOCAL_MACHINE, kWindowsZonesKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            return key;
        }
        return HKEY(nullptr);
    }();
    return root;
}

}  // namespace

int ReadSystemZone(const char* keyName, ZoneSystemData* out) {
    HKEY root = ZonesRoot();
    if (!root) return -1;
    // An empty subkey name would open the 'Time Zones' key itself.
    HKEY zone;
    if (keyName == nullptr || keyName[0] == 0 || out == nullptr ||
        RegOpenKeyExA(root, keyName, 0, KEY_READ, &zone) != ERROR_SUCCESS) {
        return 1;
    }
    int result = ReadZoneKey(zone, out);
    RegCloseKey(zone);
    return result;
}

int ListSystemZones(void (*each)(const char* keyName, const char* display, void* context), void* context) {
    HKEY root;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kNtZonesKey, 0, KEY_READ, &root) != ERROR_SUCCESS) return -1;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(root, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        char display[256] = "?";
        HKEY zone;
        if (RegOpenKeyExA(root, name, 0, KEY_READ, &zone) == ERROR_SUCCESS) {
            ReadStringValue(zone, "Display", 255, display, sizeof display);
            if (display[0] == 0) std::strcpy(display, "?");
            RegCloseKey(zone);
        }
        if (each != nullptr) each(name, display, context);
    }
    RegCloseKey(root);
    return 0;
}

int ReadLocalZone(int64_t, LocalZoneInfo* out) {
    TIME_ZONE_INFORMATION info;
    std::memset(&info, 0, sizeof info);
    DWORD id = GetTimeZoneInformation(&info);
    if (out != nullptr) {
        std::memset(out, 0, sizeof *out);
        if (id != TIME_ZONE_ID_INVALID) {
            out->bias = info.Bias;
            out->standardBias = info.StandardBias;
            out->daylightBias = info.DaylightBias;
            NarrowName(info.StandardName, sizeof info.StandardName / sizeof info.StandardName[0], out->standardName,
                       sizeof out->standardName);
            NarrowName(info.DaylightName, sizeof info.DaylightName / sizeof info.DaylightName[0], out->daylightName,
                       sizeof out->daylightName);
        }
    }
    if (id == TIME_ZONE_ID_STANDARD) return LOCAL_ZONE_STANDARD;
    if (id == TIME_ZONE_ID_DAYLIGHT) return LOCAL_ZONE_DAYLIGHT;
    return LOCAL_ZONE_UNKNOWN;
}
