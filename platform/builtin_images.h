#pragma once
#include <cstddef>
#include <cstdint>

enum { BUILTIN_IMAGE_DAY = 1, BUILTIN_IMAGE_NIGHT = 2 };

// The encoded bytes (JPEG) of a built-in world map, valid for the whole
// run. False when the program carries no such image (unknown id or missing
// resource). A present but empty image gives true with *size 0, so that the
// caller can tell "missing" from "empty" in its messages.
bool BuiltinImageBytes(int id, const uint8_t** data, size_t* size);
