// Time zones without a registry: a Windows key name goes through the
// generated Windows-to-IANA table to a tzdata file, whose closing POSIX TZ
// rule gives the TZI fields.
#include "platform/zone_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/posix/windows_zone_map.h"

namespace {

// TZif files are a few kilobytes; anything far larger is not one.
const size_t kMaxTzifSize = 1 << 20;
const size_t kTzifHeaderSize = 44;

enum FooterResult { FOOTER_OK, FOOTER_NO_FILE, FOOTER_NONE, FOOTER_BAD };

const char* ZoneInfoDir() {
    const char* dir = std::getenv("TZDIR");
    return (dir != nullptr && dir[0] != 0) ? dir : "/usr/share/zoneinfo";
}

bool ZoneInfoDirExists() {
    struct stat st;
    return stat(ZoneInfoDir(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A zone name relative to the zoneinfo directory, or an absolute path.
bool ZonePath(const char* name, char* path, size_t size) {
    int n = (name[0] == '/') ? std::snprintf(path, size, "%s", name)
                             : std::snprintf(path, size, "%s/%s", ZoneInfoDir(), name);
    return n > 0 && static_cast<size_t>(n) < size;
}

// Only regular files: a fifo or a device named in TZ must not block or
// feed endless data.
FooterResult ReadWholeFile(const char* path, std::vector<uint8_t>* data) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FOOTER_NO_FILE;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > kMaxTzifSize) {
        close(fd);
        return FOOTER_BAD;
    }
    data->resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < data->size()) {
        ssize_t n = read(fd, data->data() + got, data->size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    data->resize(got);
    return FOOTER_OK;
}

uint32_t BigEndian32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The length of the data block that follows a TZif header, whose transition
// times are timeSize bytes; false when the header is not one.
bool TzifBlockSize(const std::vector<uint8_t>& file, size_t at, uint64_t timeSize, uint64_t* size) {
    if (file.size() < at || file.size() - at < kTzifHeaderSize) return false;
    const uint8_t* h = file.data() + at;
    if (std::memcmp(h, "TZif", 4) != 0) return false;
    uint64_t isUtCount = BigEndian32(h + 20), isStdCount = BigEndian32(h + 24), leapCount = BigEndian32(h + 28);
    uint64_t timeCount = BigEndian32(h + 32), typeCount = BigEndian32(h + 36), charCount = BigEndian32(h + 40);
    *size = timeCount * (timeSize + 1) + typeCount * 6 + charCount + leapCount * (timeSize + 4) + isStdCount +
            isUtCount;
    return true;
}

// The POSIX TZ rule that ends a TZif file of version 2 or later, between
// two newlines after the second data block.
FooterResult ReadTzifFooter(const char* path, char* footer, size_t size) {
    std::vector<uint8_t> file;
    FooterResult r = ReadWholeFile(path, &file);
    if (r != FOOTER_OK) return r;
    uint64_t block = 0;
    if (!TzifBlockSize(file, 0, 4, &block)) return FOOTER_BAD;
    if (file[4] == 0) return FOOTER_NONE;  // version 1 has no footer
    uint64_t second = kTzifHeaderSize + block;
    if (second > file.size() || !TzifBlockSize(file, static_cast<size_t>(second), 8, &block)) return FOOTER_BAD;
    uint64_t start = second + kTzifHeaderSize + block;
    if (start >= file.size() || file[static_cast<size_t>(start)] != '\n') return FOOTER_BAD;
    size_t i = static_cast<size_t>(start) + 1, length = 0;
    for (; i < file.size() && file[i] != '\n'; ++i, ++length) {
        if (file[i] < 0x20 || file[i] > 0x7e || length + 1 >= size) return FOOTER_BAD;
        footer[length] = static_cast<char>(file[i]);
    }
    if (i >= file.size()) return FOOTER_BAD;
    footer[length] = 0;
    return length == 0 ? FOOTER_NONE : FOOTER_OK;
}

void CopyText(char* to, size_t size, const char* from) {
    std::snprintf(to, size, "%s", from);
}

// Windows names a zone's daylight time after its key: "GMT Daylight Time".
void DaylightNameFromKey(const char* key, char* out, size_t size) {
    const char* at = std::strstr(key, "Standard");
    if (at == nullptr) {
        CopyText(out, size, key);
        return;
    }
    std::snprintf(out, size, "%.*sDaylight%s", static_cast<int>(at - key), key, at + 8);
}

struct LocalRule {
    ZoneTzi tzi;
    char standardName[64];
    char daylightName[64];
};

// What the C library makes of an unusable TZ value: UTC without daylight
// time, named by the value's leading letters when there are three or more.
void UtcRule(const char* text, LocalRule* rule) {
    std::memset(rule, 0, sizeof *rule);
    size_t letters = 0;
    while (text != nullptr && ((text[letters] >= 'A' && text[letters] <= 'Z') ||
                               (text[letters] >= 'a' && text[letters] <= 'z')))
        ++letters;
    if (letters >= 3 && letters < sizeof rule->standardName) {
        std::memcpy(rule->standardName, text, letters);
    } else {
        CopyText(rule->standardName, sizeof rule->standardName, "UTC");
    }
}

bool RuleFromText(const char* text, LocalRule* rule) {
    return TziFromPosixTz(text, &rule->tzi, rule->standardName, sizeof rule->standardName, rule->daylightName,
                          sizeof rule->daylightName);
}

// As the C library reads TZ: unset, empty or ":" is /etc/localtime; else a
// zone file (":" optional) is tried first, then a POSIX rule, then UTC.
// False when the zone exists but its rule cannot be read.
bool LocalRuleFromEnvironment(LocalRule* rule) {
    std::memset(rule, 0, sizeof *rule);
    const char* tz = std::getenv("TZ");
    if (tz != nullptr && tz[0] == ':') ++tz;
    bool systemDefault = (tz == nullptr || tz[0] == 0);
    const char* name = systemDefault ? "/etc/localtime" : tz;
    char path[512], footer[256];
    FooterResult r = ZonePath(name, path, sizeof path) ? ReadTzifFooter(path, footer, sizeof footer) : FOOTER_NO_FILE;
    if (r == FOOTER_OK) return RuleFromText(footer, rule);
    if (r == FOOTER_NONE) return false;
    if (!systemDefault && RuleFromText(tz, rule)) return true;
    UtcRule(systemDefault ? nullptr : tz, rule);
    return true;
}

}  // namespace

int ReadSystemZone(const char* keyName, ZoneSystemData* out) {
    if (!ZoneInfoDirExists()) return -1;
    const char* iana = IanaZoneForWindowsKey(keyName);
    if (iana == nullptr || out == nullptr) return 1;
    char path[512], footer[256];
    if (!ZonePath(iana, path, sizeof path)) return 1;
    switch (ReadTzifFooter(path, footer, sizeof footer)) {
        case FOOTER_OK: break;
        case FOOTER_NO_FILE: return 1;
        case FOOTER_NONE: return -3;
        case FOOTER_BAD: return -4;
    }
    ZoneSystemData data;
    std::memset(&data, 0, sizeof data);
    if (!TziFromPosixTz(footer, &data.tzi)) return -4;
    CopyText(data.standardName, sizeof data.standardName, keyName);
    DaylightNameFromKey(keyName, data.daylightName, sizeof data.daylightName);
    *out = data;
    return 0;
}

// Keys whose zone cannot be read here are left out, so that every key
// listed is one that ReadSystemZone accepts.
int ListSystemZones(void (*each)(const char* keyName, const char* display, void* context), void* context) {
    if (!ZoneInfoDirExists()) return -1;
    for (size_t i = 0; i < WindowsZoneCount(); ++i) {
        const char* key = WindowsZoneKeyAt(i);
        ZoneSystemData zone;
        if (ReadSystemZone(key, &zone) != 0 || each == nullptr) continue;
        int32_t east = -zone.tzi.bias;
        int32_t magnitude = east < 0 ? -east : east;
        char display[256];
        std::snprintf(display, sizeof display, "(UTC%c%02d:%02d) %s", east < 0 ? '-' : '+',
                      static_cast<int>(magnitude / 60), static_cast<int>(magnitude % 60), IanaZoneForWindowsKey(key));
        each(key, display, context);
    }
    return 0;
}

int ReadLocalZone(int64_t unixSeconds, LocalZoneInfo* out) {
    LocalRule rule;
    bool known = LocalRuleFromEnvironment(&rule);
    if (out != nullptr) {
        std::memset(out, 0, sizeof *out);
        if (known) {
            out->bias = rule.tzi.bias;
            out->standardBias = rule.tzi.standardBias;
            out->daylightBias = rule.tzi.daylightBias;
            CopyText(out->standardName, sizeof out->standardName, rule.standardName);
            CopyText(out->daylightName, sizeof out->daylightName, rule.daylightName);
        }
    }
    if (!known || !ZoneHasDaylightRule(rule.tzi)) return LOCAL_ZONE_UNKNOWN;
    const int64_t limit = INT64_C(9000000000000000);  // keeps the milliseconds in range
    if (unixSeconds > limit) unixSeconds = limit;
    if (unixSeconds < -limit) unixSeconds = -limit;
    return ZoneDaylightAt(rule.tzi, unixSeconds * 1000) ? LOCAL_ZONE_DAYLIGHT : LOCAL_ZONE_STANDARD;
}
