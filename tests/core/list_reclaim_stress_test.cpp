// Commands unlink records while the renderer walks the lists without the
// lock.  Run under AddressSanitizer and ThreadSanitizer (make test does),
// this shows that no walk ever touches a freed record.
#include <gtest/gtest.h>

#include <atomic>

#include "core/interpreter.h"
#include "core/lists.h"
#include "core/settings.h"
#include "platform/sync.h"
#include "tests/fake/test_support.h"

namespace {
struct StressState {
    std::atomic<bool> stop{false};
    std::atomic<int> passes{0};
    std::atomic<int64_t> checksum{0};
};

// Events live for the whole run, as the program's own do.
Event* walkerDone = NewAutoEvent();

// One render pass as the RenderThread makes it: covered by a reading
// scope, it walks every list without the lock.  Between passes the
// commands free what they unlink at once.
void WalkerBody(void* argument) {
    StressState& state = *static_cast<StressState*>(argument);
    while (!state.stop.load()) {
        ListReadingScope reading;
        int64_t sum = 0;
        for (MarkRecord* m = GlobeSettings.markList.load(std::memory_order_acquire); m; m = NextOf(m)) {
            sum += m->lat + m->lon + m->text[0];
            m->drawn = 1;
        }
        for (auto* list : {&GlobeSettings.drawList, &GlobeSettings.trackList}) {
            for (GraphicsPoint* p = list->load(std::memory_order_acquire); p; p = NextOf(p)) {
                sum += p->lat + p->kind;
                p->drawn = 1;
            }
        }
        state.checksum += sum;
        ++state.passes;
    }
    SignalEvent(walkerDone);
}

TEST(ListConcurrency, UnlinkedRecordsOutliveEveryWalk) {
    ResetGlobe();
    StressState state;
    ASSERT_TRUE(StartThread(WalkerBody, &state, 32768));
    // On a busy machine the walker may start only after the last command:
    // the commands begin once it is walking.
    for (int waited = 0; state.passes.load() == 0 && waited < 10000; ++waited) SleepMs(1);
    const char* const commands[] = {
        "gmove 10 10", "gline 20 20", "gline 30 30 track", "mark 10 10 label a", "mark 20 20",
        "gline 40 40", "mark 10 10 clock 60", "markdelete 10 10", "gerase", "gline 50 50 track",
        "mark 30 30 label b", "markdelete all all", "gerase track", "gmove 1 1 track",
    };
    for (int round = 0; round < 3000; ++round) {
        for (const char* command : commands) ExecuteCommand(command);
    }
    state.stop = true;
    ASSERT_TRUE(WaitForEvent(walkerDone, 60000));
    EXPECT_GT(state.passes.load(), 0);
    EXPECT_EQ(GlobeSettings.markCount, 0);
    EXPECT_EQ(GlobeSettings.clockMarkCount, 0);
    {
        LockGuard guard(SettingsLock);
        EXPECT_EQ(RetiredRecordCount(), 0u);  // nothing left behind once the walks ended
    }
    ClearLists();
}
}  // namespace
