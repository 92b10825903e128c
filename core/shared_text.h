#pragma once
#include <string>

struct Lock;

// A text setting that one thread may replace while another reads it (the
// renderer reads the image paths during a pass).  Readers take a copy, so
// they never see a half-written text.  Values are cut at the field's limit.
struct SharedText {
    explicit SharedText(size_t limit);
    ~SharedText();
    SharedText(const SharedText&) = delete;
    SharedText& operator=(const SharedText&) = delete;

    std::string Get() const;
    void Set(const std::string& text);
    bool Empty() const { return Get().empty(); }

    size_t limit;
    Lock* lock;
    std::string text;
};
