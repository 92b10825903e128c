// Fuzz target: the zone-rule parsers (a POSIX TZ rule as tzdata gives it,
// the registry's 44-byte TZI value), and the conversions with whatever rule
// they accept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/zone_rules.h"

namespace {
void Exercise(const ZoneTzi& zone) {
    ZoneHasDaylightRule(zone);
    // 1900, then each month of 2026, then 2038 and 2100.
    const int64_t day = 86400000;
    int64_t instants[15] = {-2208988800000, 2147483647000, 4102444800000};
    for (int month = 0; month < 12; ++month) instants[3 + month] = 1767225600000 + month * 31 * day;
    for (int64_t instant : instants) {
        ZoneDaylightAt(zone, instant);
        SystemTimeFields utc, local;
        SystemTimeFromUnixMillis(instant, &utc);
        UtcToZoneLocal(zone, utc, &local);
        if (local.month < 1 || local.month > 12 || local.day < 1 || local.day > 31) abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZoneTzi zone;
    if (ParseTziBytes(data, size, &zone)) Exercise(zone);
    std::string text(reinterpret_cast<const char*>(data), size);
    char standardName[64], daylightName[64];
    if (TziFromPosixTz(text.c_str(), &zone, standardName, sizeof standardName, daylightName, sizeof daylightName)) {
        Exercise(zone);
    }
    return 0;
}
