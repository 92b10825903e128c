#pragma once
#include <cstdint>
#include <string>

extern const char kNoRexxText[];

// Applies the defaults of a new main window for a client area of the given
// size, starts the worker threads and runs the start-up lines.
bool StartHeadless(int32_t width, int32_t height);

// Whether this build can draw pictures for -o.
bool CanWritePictures();
