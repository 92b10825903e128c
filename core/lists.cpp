#include "core/lists.h"

#include <vector>

namespace {
// Both guarded by SettingsLock.
std::vector<GraphicsPoint*> retiredPoints;  // chains of points
std::vector<MarkRecord*> retiredMarks;
}  // namespace

void RetirePoints(GraphicsPoint* first) {
    if (first) retiredPoints.push_back(first);
}

void RetireMark(MarkRecord* mark) { retiredMarks.push_back(mark); }

void ReclaimRetiredRecords() {
    for (GraphicsPoint* point : retiredPoints) {
        while (point) {
            GraphicsPoint* next = point->next.load(std::memory_order_relaxed);
            delete point;
            point = next;
        }
    }
    retiredPoints.clear();
    for (MarkRecord* mark : retiredMarks) delete mark;
    retiredMarks.clear();
}
