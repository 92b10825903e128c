#include "core/lists.h"

#include <vector>

#include "core/settings.h"
#include "platform/sync.h"

namespace {
// All guarded by SettingsLock.
std::vector<GraphicsPoint*> retiredPoints;  // chains of points
std::vector<MarkRecord*> retiredMarks;
int32_t listReaders = 0;

void FreePoints(GraphicsPoint* point) {
    while (point) {
        GraphicsPoint* next = point->next.load(std::memory_order_relaxed);
        delete point;
        point = next;
    }
}
}  // namespace

// With no pass under way nothing can reach an unlinked record, so it goes
// at once: a macro that adds and deletes marks in a loop must not pile up
// memory until the next pass, which may be a long way off.
void RetirePoints(GraphicsPoint* first) {
    if (!first) return;
    if (listReaders == 0) {
        FreePoints(first);
    } else {
        retiredPoints.push_back(first);
    }
}

std::atomic<uint32_t> markRemovals{0};

void RetireMark(MarkRecord* mark) {
    markRemovals.fetch_add(1, std::memory_order_relaxed);
    if (listReaders == 0) {
        delete mark;
    } else {
        retiredMarks.push_back(mark);
    }
}

void ReclaimRetiredRecords() {
    for (GraphicsPoint* point : retiredPoints) FreePoints(point);
    retiredPoints.clear();
    for (MarkRecord* mark : retiredMarks) delete mark;
    retiredMarks.clear();
}

size_t RetiredRecordCount() { return retiredPoints.size() + retiredMarks.size(); }

ListReadingScope::ListReadingScope() {
    LockGuard guard(SettingsLock);
    ++listReaders;
}

ListReadingScope::~ListReadingScope() {
    LockGuard guard(SettingsLock);
    if (--listReaders == 0) ReclaimRetiredRecords();
}
