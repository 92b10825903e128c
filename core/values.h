#pragma once
#include <cstdint>
#include <string>

// Readers return INVALID_VALUE for a word they do not accept; a valid result
// never equals it.  None of them shows a message: callers word the error.
const int32_t INVALID_VALUE = INT32_MIN;

enum DegreesKind : int32_t {
    DEGREES_LATITUDE = -1,   // N and S allowed, limit 90000
    DEGREES_LONGITUDE = -2,  // E and W allowed, limit 180000
    // any positive value: that limit, no hemisphere letters
};

int32_t ParseDegrees(const char* word, int32_t kind);
int32_t ParseInteger(const char* word);
int32_t ParseThousandths(const char* word);
std::string FormatThousandths(int32_t value);
int32_t ParseTime(const char* word);
const char* OnOffText(int value);
// Each 16-bit unit becomes its low 8 bits, up to the terminating zero.
std::string NarrowFromWide(const uint16_t* text);

// Appends "." and the extension when the name has no "." anywhere.
// 1 appended, 0 left alone, -1 no room (a console line says so).
int AddDefaultExtension(std::string& name, const char* extension);
// Whether the path (leading spaces skipped) names a regular file that can be
// opened for reading; a folder, FIFO or device does not count.
bool FileExists(const char* path);
// Cuts the path at its last separator, the separator included; a path
// without one becomes empty.  Both \ and / separate.
void StripFileName(std::string& path);
