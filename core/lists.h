#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/records.h"

// List changes.  Every function here expects SettingsLock to be held by the
// caller, so that a command's check and change form one step.

// Links a complete record at the end of a list whose last record is tail
// (see GlobeSettingsRecord), and makes it the new tail.
template <typename T>
void AppendRecord(std::atomic<T*>& head, T*& tail, T* record) {
    if (!head.load(std::memory_order_relaxed)) {
        head.store(record, std::memory_order_release);
    } else {
        tail->next.store(record, std::memory_order_release);
    }
    tail = record;
}

// Unlinked records may still be reached by a render pass that is walking
// the lists.  They are freed at once while no pass is under way; otherwise
// they wait until the last ListReadingScope ends.
void RetirePoints(GraphicsPoint* first);
void RetireMark(MarkRecord* mark);

// Counts the marks ever unlinked (RetireMark, or anything else that takes
// marks off the list): a renderer that remembers a place in the mark list
// knows from a change that the place may be gone.
extern std::atomic<uint32_t> markRemovals;

// Frees every record still waiting.  Only where no walk that could reach
// them is in progress: the last ListReadingScope calls it as it ends.
void ReclaimRetiredRecords();

// Chains of points and marks still waiting to be freed (under SettingsLock).
size_t RetiredRecordCount();

// Covers a render pass, which walks the lists without SettingsLock: records
// unlinked while one lives are kept until the last one ends.  Takes
// SettingsLock itself, so it must not be created while the lock is held.
struct ListReadingScope {
    ListReadingScope();
    ~ListReadingScope();
    ListReadingScope(const ListReadingScope&) = delete;
    ListReadingScope& operator=(const ListReadingScope&) = delete;
};
