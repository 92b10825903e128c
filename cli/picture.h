#pragma once
#include <string>

// Writes the client area as the window shows it (the globe centred, the
// margins in the background colour) to a .png or .bmp file.  False, with a
// line on standard error, when it cannot.
bool WriteClientPicture(const std::string& path);
