#pragma once
#include <cstdint>

// The name of a window message for the message traces: the Windows name
// where there is one, otherwise a description of the number.  The text of
// an unnamed message lives in one buffer that the next such call reuses
// (the traces run on the UI thread only).
const char* MessageName(uint32_t message);
