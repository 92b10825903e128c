#pragma once
#include <string>

// Whether the name ends in .png or .bmp, the two formats -o writes.
bool IsPictureName(const std::string& path);

// Writes the client area as the window shows it (the globe centred, the
// margins in the background colour) to a .png or .bmp file.  False, with a
// line on standard error naming the file and the reason, when it cannot.
bool WriteClientPicture(const std::string& path);
