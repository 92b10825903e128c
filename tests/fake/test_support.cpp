/*
 * Gives a test a known starting state and a private place for its files. ResetGlobe empties the
 * lists, then rebuilds the settings and their defaults, and clears the recorder last so that
 * nothing recorded by the earlier steps shows up in the test.
 */
#include "tests/fake/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>

#include "core/lists.h"
#include "core/settings.h"
#include "platform/text.h"
#include "shell/menu_state.h"
#include "shell/refresh.h"
#include "macro/macro_state.h"
#include "tests/fake/recorder.h"

namespace {
template <typename T>
void FreeChain(std::atomic<T*>& head) {
    // The exchange detaches the whole chain at once, leaving an empty list behind; each successor
    // is read before its record is deleted.
    T* record = head.exchange(nullptr);
    while (record) {
        T* next = record->next.load();
        delete record;
        record = next;
    }
}
}  // namespace

void ClearLists() {
    // No render pass runs in these tests, so records may go at once.
    LockGuard guard(SettingsLock);
    ReclaimRetiredRecords();
    FreeChain(GlobeSettings.markList);
    markRemovals.fetch_add(1);
    FreeChain(GlobeSettings.drawList);
    FreeChain(GlobeSettings.trackList);
    FreeChain(GlobeSettings.zoneList);
    // FreeChain only deletes records, so the fonts they refer to are released first, while the
    // chain can still be walked.
    for (FontRecord* font = GlobeSettings.fontList.load(); font; font = font->next.load()) DeleteTextFont(font->font);
    FreeChain(GlobeSettings.fontList);
    GlobeSettings.currentFont = nullptr;
    GlobeSettings.markCount = 0;
    GlobeSettings.clockMarkCount = 0;
    GlobeSettings.fontCount = 0;
    GlobeSettings.lineCount = 0;
}

void ResetGlobe() {
    ClearLists();
    ResetSettingsRecord();
    ApplyProgramStartDefaults();
    ApplyWindowDefaults(1781000000);
    GlobeSettings.errorBox = 0;
    GlobeSettings.pixelsPerInch = 96;
    macroDepth = 0;
    SetHaltState(0);
    ResetMenuGroups();
    Refresh.refreshDue = 0;
    Refresh.refreshTimerMs = 0;
    ResetRecorder();
}

namespace {
// This process's own folder in the temporary directory, removed with
// everything in it when the process ends.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        const char* base = getenv("TMPDIR");
        if (!base || !*base) base = getenv("TEMP");
        // TMPDIR wins over TEMP, an empty variable counts as unset, and the random suffix keeps
        // parallel processes apart.
        path = std::string(base && *base ? base : "/tmp") + "/quorvel-test-" + std::to_string(std::random_device{}());
        std::error_code error;
        std::filesystem::create_directories(path, error);
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};
}  // namespace

std::string ScratchPath(const std::string& name) {
    // Created on the first call and destroyed at normal process exit, so an aborted run leaves its
    // folder behind.
    static ScratchFolder folder;
    return folder.path + "/" + name;
}

void WriteFile(const std::string& path, const std::string& contents) {
    FILE* file = fopen(path.c_str(), "wb");
    // Failure to open is silent; a test notices only when it reads the file.
    if (!file) return;
    fwrite(contents.data(), 1, contents.size(), file);
    fclose(file);
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
