#include "render/parallel.h"

#include <thread>

#include "platform/sync.h"

namespace {

// More would only queue for the memory: the surface pass reads two 6 MB
// images at random.
const int kMaxHelpers = 7;

struct Helper {
    Event* go;
    Event* done;
    int part;
};

Helper helpers[kMaxHelpers];
int helperCount = -1;  // -1 until the helpers are started

// The job in hand.  Written before the helpers' go events are signalled and
// read after they wake, so the events order the accesses.
void (*currentJob)(void*, int);
void* currentArgument;

void HelperBody(void* self) {
    Helper* helper = static_cast<Helper*>(self);
    for (;;) {
        WaitForEvent(helper->go, -1);
        currentJob(currentArgument, helper->part);
        SignalEvent(helper->done);
    }
}

void StartHelpers() {
    const unsigned cores = std::thread::hardware_concurrency();
    const int wanted = cores > 1 ? (cores - 1 < unsigned(kMaxHelpers) ? int(cores - 1) : kMaxHelpers) : 0;
    helperCount = 0;
    for (int i = 0; i < wanted; ++i) {
        Helper& helper = helpers[i];
        helper.go = NewAutoEvent();
        helper.done = NewAutoEvent();
        helper.part = i + 1;
        // A decoder may go deep (WIC, libjpeg): a generous commit.
        if (!StartThread(HelperBody, &helper, 256 * 1024)) break;
        ++helperCount;
    }
}

}  // namespace

int ParallelWidth() {
    if (helperCount < 0) StartHelpers();
    return helperCount + 1;
}

void RunInParallel(void (*job)(void*, int), void* argument, int parts) {
    const int width = ParallelWidth();
    if (parts > width) parts = width;
    currentJob = job;
    currentArgument = argument;
    for (int part = 1; part < parts; ++part) SignalEvent(helpers[part - 1].go);
    job(argument, 0);
    for (int part = 1; part < parts; ++part) WaitForEvent(helpers[part - 1].done, -1);
}
