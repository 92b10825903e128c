#include "platform/builtin_images.h"

#include <windows.h>

// The maps are resources of type "IMAGE" in the running program
// (resources/images.rc). A loaded resource stays mapped for the life of the
// module, so the pointer needs no release.
bool BuiltinImageBytes(int id, const uint8_t** data, size_t* size) {
    const char* name;
    if (id == BUILTIN_IMAGE_DAY) {
        name = "glday";
    } else if (id == BUILTIN_IMAGE_NIGHT) {
        name = "glnight";
    } else {
        return false;
    }
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, "IMAGE");
    if (found == nullptr) return false;
    HGLOBAL loaded = LoadResource(module, found);
    if (loaded == nullptr) return false;
    const void* bytes = LockResource(loaded);
    if (bytes == nullptr) return false;
    *data = static_cast<const uint8_t*>(bytes);
    *size = SizeofResource(module, found);
    return true;
}
