#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the core asked of the console and the window, for tests to check.

// Returns and clears everything printed since the last call.
std::string TakeConsoleOutput();

struct RecordedBox {
    std::string caption;
    std::string text;
    int icon;
};
struct RecordedPost {
    uint32_t message;
    intptr_t wParam;
    intptr_t lParam;
};

struct RecordedRect {
    int32_t left, top, right, bottom;
};

std::vector<RecordedBox> TakeBoxes();
// The client rectangles invalidated since the last call.
std::vector<RecordedRect> TakeInvalidated();
std::vector<RecordedPost> TakePosts();
// Calls `hook` once, at the next invalidation: the drawing is then under way.
void OnNextInvalidate(void (*hook)());
// Menu items by id: checked and enabled states as last set (absent: never set).
std::map<int, bool> MenuChecks();
std::map<int, bool> MenuEnables();
int32_t WindowTimerPeriod();  // 0 when stopped
std::string WindowTitle();

// Clears every record (and the console) before a test.
void ResetRecorder();
