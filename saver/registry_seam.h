#pragma once
#include <cstdint>

// The launcher's few registry calls, on HKEY_LOCAL_MACHINE in the view of
// the running program's bitness.  saver/win32/registry.cpp is the real one;
// the tests supply a recording one.

// Access rights and value type, as the Windows registry numbers them.
const uint32_t kKeyQueryValue = 0x0001;
const uint32_t kRegSz = 1;

// Opens subkey of HKEY_LOCAL_MACHINE with the given access; key is an
// opaque pointer-sized handle.
bool OpenMachineKey(const char* subkey, uint32_t access, uintptr_t* key);
// Reads a value: on entry *size is the room in data, on return the bytes
// stored.  False when the value is missing or larger than the room.
bool QueryKeyValue(uintptr_t key, const char* name, uint32_t* type, unsigned char* data, uint32_t* size);
void CloseMachineKey(uintptr_t key);
