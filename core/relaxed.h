#pragma once
#include <atomic>

// A field that several threads read and write with single stores.  Every
// access is a relaxed atomic: the reader sees either the old or the new
// value, never a torn one, and no ordering is implied (ordering between
// threads comes from SettingsLock and the events).
template <typename T>
struct Relaxed {
    std::atomic<T> value{};

    Relaxed() = default;
    Relaxed(T v) : value(v) {}
    Relaxed(const Relaxed& other) : value(other.Get()) {}
    Relaxed& operator=(const Relaxed& other) { Set(other.Get()); return *this; }
    Relaxed& operator=(T v) { Set(v); return *this; }
    operator T() const { return Get(); }
    T Get() const { return value.load(std::memory_order_relaxed); }
    void Set(T v) { value.store(v, std::memory_order_relaxed); }
};
