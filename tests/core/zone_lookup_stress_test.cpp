// A built-in zone is read from the system when its name is first looked
// up, and two threads may look it up at once: the UI thread's menus and
// the CommandThread's macros both run MARK.  Run under ThreadSanitizer and
// AddressSanitizer (make test does), this shows that every lookup of a
// known name gets the complete record, read once, while a walker reads the
// clocks' rules the way a render pass does.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/builtin_zones.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/lists.h"
#include "core/settings.h"
#include "core/words.h"
#include "platform/sync.h"
#include "platform/zone_source.h"
#include "shell/startup_lines.h"
#include "tests/fake/test_support.h"

namespace {
struct BuiltinName {
    std::string name;
    bool known;
    int32_t bias;
};

struct LookupState {
    const std::vector<BuiltinName>* names;
    size_t first;  // each thread starts at a name of its own
    bool marks;    // MARK itself runs on two threads only, as in the program
    Event* done;
    std::atomic<int> failures{0};
};

struct WalkState {
    std::atomic<bool> stop{false};
    std::atomic<int64_t> sum{0};
};

const int kThreads = 4;
// Events live for the whole run, as the program's own do; one a thread,
// since an auto-reset event keeps only one signal.
Event* const lookupDone[kThreads] = {NewAutoEvent(), NewAutoEvent(), NewAutoEvent(), NewAutoEvent()};
Event* walkerDone = NewAutoEvent();

void LookupBody(void* argument) {
    LookupState& state = *static_cast<LookupState*>(argument);
    const std::vector<BuiltinName>& names = *state.names;
    for (size_t i = 0; i < names.size(); ++i) {
        const BuiltinName& entry = names[(state.first + i) % names.size()];
        ZoneRecord* zone = FindZoneNamed(entry.name);
        bool right = entry.known ? zone && zone->tzi.bias == entry.bias : zone == nullptr;
        if (!right) ++state.failures;
        if (entry.known && state.marks) ExecuteCommand(("mark 0 0 clock " + entry.name).c_str());
    }
    SignalEvent(state.done);
}

// The render pass's view of the clocks: the rules of each mark's zone.
void WalkerBody(void* argument) {
    WalkState& state = *static_cast<WalkState*>(argument);
    while (!state.stop.load()) {
        ListReadingScope reading;
        int64_t sum = 0;
        for (MarkRecord* m = GlobeSettings.markList.load(std::memory_order_acquire); m; m = NextOf(m)) {
            if (m->zone) sum += m->zone->tzi.bias + m->zone->tzi.daylightDate.month;
        }
        state.sum += sum;
    }
    SignalEvent(walkerDone);
}

TEST(ZoneConcurrency, FirstLookupsFromSeveralThreadsAgree) {
    std::vector<BuiltinName> names;
    for (const char* line : kBuiltinZoneLines) {
        WordCursor cursor{line};
        BuiltinName entry;
        entry.name = NextValue(cursor);
        ZoneSystemData data;
        entry.known = ReadSystemZone(TrimSpaces(cursor.rest).c_str(), &data) == 0;
        entry.bias = entry.known ? data.tzi.bias : 0;
        names.push_back(entry);
    }
    for (int round = 0; round < 20; ++round) {
        ResetGlobe();
        RunStartupLines();
        WalkState walk;
        ASSERT_TRUE(StartThread(WalkerBody, &walk, 32768));
        std::vector<LookupState> states(kThreads);
        for (int t = 0; t < kThreads; ++t) {
            states[t].names = &names;
            states[t].first = t * names.size() / kThreads;
            states[t].marks = t < 2;
            states[t].done = lookupDone[t];
            ASSERT_TRUE(StartThread(LookupBody, &states[t], 32768));
        }
        for (int t = 0; t < kThreads; ++t) ASSERT_TRUE(WaitForEvent(lookupDone[t], 60000));
        walk.stop = true;
        ASSERT_TRUE(WaitForEvent(walkerDone, 60000));
        for (int t = 0; t < kThreads; ++t) EXPECT_EQ(states[t].failures.load(), 0) << "round " << round;
    }
    ClearLists();
}
}  // namespace
