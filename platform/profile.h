#pragma once
#include <cstddef>

// Private profile (INI) files: one value per key, keys grouped in sections,
// section and key names compared without regard to case.  Windows keeps
// them itself; elsewhere a small reader and writer of the same format
// stands in, so that quorvel-cli reads what a viewer saved.
//
// (Named "value" rather than "string": WriteProfileString is a macro of the
// Windows headers and would rename these wherever <windows.h> comes first.)

// Copies the value of key into buffer (at most size - 1 characters, always
// terminated) and returns its length; a missing file, section or key reads
// as the empty value.
size_t ReadProfileValue(const char* file, const char* section, const char* key, char* buffer, size_t size);

// Writes key = value, creating the file and the section when needed; a null
// value removes the key.  False when the file could not be written (a
// read-only folder, a file without write rights), so that the caller can
// say so instead of losing the settings silently.
bool WriteProfileValue(const char* file, const char* section, const char* key, const char* value);
