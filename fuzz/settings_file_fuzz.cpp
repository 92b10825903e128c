// Fuzz target: a settings file as a user or another program may have left
// it.  The reader finds the viewer's keys (what quorvel-cli --ini and the
// viewer's start take), the settings and colours strings and the Position
// and Fixed values are applied, and each change a save makes must read back
// as written without touching any other byte of the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/settings.h"
#include "shell/ini_text.h"
#include "shell/settings_strings.h"
#include "tests/fake/test_support.h"

namespace {
const char* const kSections[] = {"Globe", "Saver"};
const char* const kKeys[] = {"Settings",  "Colours",      "DayImage", "NightImage", "ImagesDir",
                             "MacrosDir", "StartupMacro", "Fixed",    "Position"};

void ApplyValues(const IniText& ini, const char* section) {
    std::string settings, colours, value;
    IniValue(ini, section, "Settings", &settings);
    IniValue(ini, section, "Colours", &colours);
    ApplySettingsStrings(settings.c_str(), colours.c_str());
    IniValue(ini, section, "Position", &value);
    WindowLayout layout{};
    ParsePosition(value.c_str(), &layout);
    int32_t latitude, longitude;
    IniValue(ini, section, "Fixed", &value);
    if (ParseFixed(value.c_str(), &latitude, &longitude) &&
        (latitude < -90000 || latitude > 90000 || longitude < -180000 || longitude > 180000)) {
        abort();
    }
    // What was read is written back as a save would: it must read the same.
    std::string built, builtColours;
    BuildSettingsStrings(&built, &builtColours);
    ApplySettingsStrings(built.c_str(), builtColours.c_str());
    std::string again, againColours;
    BuildSettingsStrings(&again, &againColours);
    if (again != built || againColours != builtColours) abort();
}

// A change to one key leaves every other key of every section as it read.
void ChangeAndCheck(IniText ini, const char* section, const char* key, const std::string& value) {
    const IniText before = ini;
    if (!SetIniValue(&ini, section, key, value)) return;
    // Blanks around a value and quotes around it are not part of it when
    // read, as on Windows.
    size_t first = value.find_first_not_of(" \t"), last = value.find_last_not_of(" \t");
    std::string expected = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    if (expected.size() >= 2 && (expected[0] == '"' || expected[0] == '\'') && expected.back() == expected[0]) {
        expected = expected.substr(1, expected.size() - 2);
    }
    std::string read;
    if (!IniValue(ini, section, key, &read) || read != expected) abort();
    for (const char* s : {"Globe", "Saver", "Editor"}) {
        for (const char* k : kKeys) {
            if (strcmp(s, section) == 0 && strcmp(k, key) == 0) continue;
            std::string was, now;
            bool found = IniValue(before, s, k, &was);
            if (IniValue(ini, s, k, &now) != found || now != was) abort();
        }
    }
    RemoveIniValue(&ini, section, key);
    if (IniValue(ini, section, key, &read) && !IniValue(before, section, key, &read)) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        ResetGlobe();
        ready = true;
    }
    IniText ini{std::string(reinterpret_cast<const char*>(data), size)};
    for (const char* section : kSections) ApplyValues(ini, section);
    // The value a save writes comes from the input's own first line, so
    // that the fuzzer reaches values with blanks, quotes and line breaks.
    std::string value = ini.bytes.substr(0, ini.bytes.find('\n'));
    if (value.size() > 300) value.resize(300);
    for (const char* section : kSections) {
        for (const char* key : kKeys) ChangeAndCheck(ini, section, key, value);
    }
    return 0;
}
