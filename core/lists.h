#pragma once
#include <atomic>

#include "core/records.h"

// List changes.  Every function here expects SettingsLock to be held by the
// caller, so that a command's check and change form one step.

// Links a complete record at the tail of a list.
template <typename T>
void AppendRecord(std::atomic<T*>& head, T* record) {
    T* tail = head.load(std::memory_order_relaxed);
    if (!tail) {
        head.store(record, std::memory_order_release);
        return;
    }
    while (T* next = tail->next.load(std::memory_order_relaxed)) tail = next;
    tail->next.store(record, std::memory_order_release);
}

// Unlinked records may still be reached by a render pass that is walking
// the lists.  They wait here and are freed when the next pass begins, at
// which point no walk that could reach them is in progress.
void RetirePoints(GraphicsPoint* first);
void RetireMark(MarkRecord* mark);

// Called by the RenderThread at the start of a pass, under SettingsLock,
// before it looks at any list.
void ReclaimRetiredRecords();
