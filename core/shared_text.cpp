/*
 * Get copies and Set replaces the text under the field's own lock.
 */
#include "core/shared_text.h"

#include "platform/sync.h"

SharedText::SharedText(size_t l) : limit(l), lock(NewLock()) {}

SharedText::~SharedText() = default;  // lives for the whole run

std::string SharedText::Get() const {
    LockGuard guard(lock);
    return text;
}

void SharedText::Set(const std::string& value) {
    // Cut before locking; the old text, swapped into cut, is freed after the guard has released
    // the lock.
    std::string cut = value.size() > limit ? value.substr(0, limit) : value;
    LockGuard guard(lock);
    text.swap(cut);
}
