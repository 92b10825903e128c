// ZONE, ZONEQ and ZONELIST: named clock zones from the system's database.
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/builtin_zones.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/lists.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "platform/zone_source.h"

namespace {
// An index beside the zone list, so that a definition does not scan every
// zone defined before it.  Records are only ever put at the front of the
// list, so the index catches up by walking from the head to the record it
// saw last; a list that was replaced as a whole is indexed afresh.
struct ZoneIndex {
    std::unordered_map<std::string, ZoneRecord*> byName;  // upper-cased names
    ZoneRecord* head = nullptr;                           // compared, never followed
};

ZoneIndex& Index() {
    static ZoneIndex index;
    return index;
}

Lock* IndexLock() {
    static Lock* lock = NewLock();
    return lock;
}

void CatchUp(ZoneIndex& index) {
    ZoneRecord* head = GlobeSettings.zoneList.load(std::memory_order_acquire);
    if (head == index.head) return;
    std::vector<ZoneRecord*> fresh;
    ZoneRecord* zone = head;
    for (; zone && zone != index.head; zone = NextOf(zone)) fresh.push_back(zone);
    if (zone != index.head) index.byName.clear();
    // Oldest first, so that a name the list holds twice finds the newer one.
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) index.byName[UpperCase((*it)->name)] = *it;
    index.head = head;
}
}  // namespace

ZoneRecord* FindZoneNamed(const std::string& name) {
    LockGuard guard(IndexLock());
    ZoneIndex& index = Index();
    CatchUp(index);
    auto found = index.byName.find(UpperCase(name));
    return found == index.byName.end() ? nullptr : found->second;
}

namespace {

int DefineZone(Command& command, bool quiet) {
    // ZONEQ returns the same codes but says nothing.
    auto fail = [&](int rc, const char* message) {
        if (!quiet) ReportError(command, "%s", message);
        return rc;
    };
    std::string name = NextValue(command.cursor);
    if (name.empty()) return fail(1, "No name");
    if (name.size() > 15) return fail(1, "Name too long");
    if (name[0] >= '0' && name[0] <= '9') return fail(1, "Name must not start with a digit");
    if (FindZoneNamed(name)) return fail(2, "Zone already defined");
    std::string description = TrimSpaces(command.cursor.rest);
    if (description.empty()) return fail(1, "Zone string missing");
    if (description.size() > 100) return fail(1, "Zone string too long");

    ZoneSystemData data;
    switch (ReadSystemZone(description.c_str(), &data)) {
    case 0:
        break;
    case -1:
        return fail(-1, "Cannot open Registry 'Time Zones'");
    case -3:
        return fail(-3, "No zone data in Registry");
    case -4:
        return fail(-4, "Bad zone data in Registry");
    default:
        return fail(1, "Unknown zone description");
    }
    ZoneRecord* zone = new (std::nothrow) ZoneRecord;
    if (!zone) return fail(-2, "No memory available");
    strncpy(zone->name, name.c_str(), sizeof zone->name - 1);
    zone->name[sizeof zone->name - 1] = '\0';
    memcpy(zone->standardName, data.standardName, sizeof zone->standardName);
    memcpy(zone->daylightName, data.daylightName, sizeof zone->daylightName);
    zone->tzi = data.tzi;

    LockGuard guard(SettingsLock);
    // A concurrent definition of the same name may have won meanwhile.
    if (FindZoneNamed(name)) {
        delete zone;
        return fail(2, "Zone already defined");
    }
    zone->next.store(GlobeSettings.zoneList.load(std::memory_order_relaxed), std::memory_order_relaxed);
    GlobeSettings.zoneList.store(zone, std::memory_order_release);
    return 0;
}

void PrintZone(const char* key, const char* display, void*) { ConsolePrintf("...... %s : %s\n", key, display); }
}  // namespace

int ZoneCommand(Command& command) { return DefineZone(command, false); }

int ZoneQuietCommand(Command& command) { return DefineZone(command, true); }

int ZoneListCommand(Command& command) {
    if (ListSystemZones(PrintZone, nullptr) != 0) {
        ReportError(command, "Cannot open Registry 'Time Zones'");
        return -1;
    }
    return 0;
}

void DefineBuiltinZones() {
    for (int i = 0; i < kBuiltinZoneCount; ++i) {
        std::string line = std::string("zoneq ") + kBuiltinZoneLines[i];
        ExecuteCommand(line.c_str());
    }
}
