#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Whether the name ends in .png or .bmp, the two formats -o writes.
bool IsPictureName(const std::string& path);

// Writes the client area as the window shows it (the globe centred, the
// margins in the background colour) to a .png or .bmp file.  False, with a
// line on standard error naming the file and the reason, when it cannot.
bool WriteClientPicture(const std::string& path);

// The client area as the window shows it, top row first, 3 bytes a pixel
// in blue-green-red order, for a window or a screen background.  The
// RenderThread must be held between passes.
void CopyClientPicture(int32_t* width, int32_t* height, std::vector<uint8_t>* bgr);
