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

void TakeSystemData(ZoneRecord* zone, const ZoneSystemData& data) {
    memcpy(zone->standardName, data.standardName, sizeof zone->standardName);
    memcpy(zone->daylightName, data.daylightName, sizeof zone->daylightName);
    zone->tzi = data.tzi;
}

// A built-in zone's first lookup: the quiet definition it stands for,
// carried out now.  Called under the index's lock.
void ReadDeferredZone(ZoneRecord* zone) {
    ZoneSystemData data;
    if (ReadSystemZone(zone->unreadKey, &data) == 0) {
        TakeSystemData(zone, data);
    } else {
        zone->keyMissing = true;
    }
    zone->unreadKey = nullptr;
}
}  // namespace

ZoneRecord* FindZoneNamed(const std::string& name) {
    LockGuard guard(IndexLock());
    ZoneIndex& index = Index();
    CatchUp(index);
    auto found = index.byName.find(UpperCase(name));
    if (found == index.byName.end()) return nullptr;
    ZoneRecord* zone = found->second;
    if (zone->unreadKey) ReadDeferredZone(zone);
    return zone->keyMissing ? nullptr : zone;
}

namespace {

// The checks ZONE makes before it asks the system: 0 with the name and the
// key, or the failure's code and message.
int ParseZoneLine(WordCursor& cursor, std::string* name, std::string* key, const char** message) {
    *name = NextValue(cursor);
    if (name->empty()) return *message = "No name", 1;
    if (name->size() > 15) return *message = "Name too long", 1;
    if ((*name)[0] >= '0' && (*name)[0] <= '9') return *message = "Name must not start with a digit", 1;
    if (FindZoneNamed(*name)) return *message = "Zone already defined", 2;
    *key = TrimSpaces(cursor.rest);
    if (key->empty()) return *message = "Zone string missing", 1;
    if (key->size() > 100) return *message = "Zone string too long", 1;
    return 0;
}

// Links a record (a built-in one still waiting for its rules) unless a
// concurrent definition of the same name won meanwhile; false then, and
// the record is freed.
bool LinkZone(ZoneRecord* zone) {
    LockGuard guard(SettingsLock);
    if (FindZoneNamed(zone->name)) {
        delete zone;
        return false;
    }
    zone->next.store(GlobeSettings.zoneList.load(std::memory_order_relaxed), std::memory_order_relaxed);
    GlobeSettings.zoneList.store(zone, std::memory_order_release);
    return true;
}

ZoneRecord* NewZoneRecord(const std::string& name) {
    ZoneRecord* zone = new (std::nothrow) ZoneRecord;
    if (!zone) return nullptr;
    strncpy(zone->name, name.c_str(), sizeof zone->name - 1);
    zone->name[sizeof zone->name - 1] = '\0';
    return zone;
}

int DefineZone(Command& command, bool quiet) {
    // ZONEQ returns the same codes but says nothing.
    auto fail = [&](int rc, const char* message) {
        if (!quiet) ReportError(command, "%s", message);
        return rc;
    };
    std::string name, description;
    const char* message = nullptr;
    int rc = ParseZoneLine(command.cursor, &name, &description, &message);
    if (rc != 0) return fail(rc, message);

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
    ZoneRecord* zone = NewZoneRecord(name);
    if (!zone) return fail(-2, "No memory available");
    TakeSystemData(zone, data);
    return LinkZone(zone) ? 0 : fail(2, "Zone already defined");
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
    for (const char* line : kBuiltinZoneLines) {
        WordCursor cursor{line};
        std::string name, key;
        const char* message = nullptr;
        if (ParseZoneLine(cursor, &name, &key, &message) != 0) continue;
        ZoneRecord* zone = NewZoneRecord(name);
        if (!zone) return;
        // The key is the rest of the line, which the table keeps for good.
        zone->unreadKey = cursor.rest + strspn(cursor.rest, " ");
        LinkZone(zone);
    }
}
