#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern const char kNoRexxText[];

// Applies the defaults of a new main window for a client area of the given
// size, starts the worker threads and runs the start-up lines.  With
// holdFirstPass the RenderThread draws nothing until ReleaseFirstPass.
bool StartHeadless(int32_t width, int32_t height, bool holdFirstPass);
void ReleaseFirstPass();

// Whether a command line only changes what a pass draws, and so needs no
// pass of its own before the next line: SET and the quick lines.  Nothing
// it does waits for a drawing.
bool OnlyChangesSettings(const std::string& line);

// Before StartHeadless: the built-in images that the given command lines
// replace by another source are not decoded in advance.
void PlanEarlyDecodes(const std::vector<std::string>& commands);

// Whether this build can draw pictures for -o.
bool CanWritePictures();
