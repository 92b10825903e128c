// The built-in maps are linked in verbatim from resources/, so the JPEG
// files stay the single source and need no generated C array.
#include "platform/builtin_images.h"

#ifndef QV_SOURCE_DIR
#error "QV_SOURCE_DIR must name the repository root"
#endif

// Hidden globals: resolved inside the program without relocations through
// the GOT, and never clashing with another library's symbols.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl qvGlDayStart\n"
    ".hidden qvGlDayStart\n"
    "qvGlDayStart:\n"
    ".incbin \"" QV_SOURCE_DIR "/resources/glday.jpg\"\n"
    "qvGlDayEnd:\n"
    ".balign 16\n"
    ".globl qvGlNightStart\n"
    ".hidden qvGlNightStart\n"
    "qvGlNightStart:\n"
    ".incbin \"" QV_SOURCE_DIR "/resources/glnight.jpg\"\n"
    "qvGlNightEnd:\n"
    ".balign 4\n"
    ".globl qvGlDaySize\n"
    ".hidden qvGlDaySize\n"
    "qvGlDaySize:\n"
    ".long qvGlDayEnd - qvGlDayStart\n"
    ".globl qvGlNightSize\n"
    ".hidden qvGlNightSize\n"
    "qvGlNightSize:\n"
    ".long qvGlNightEnd - qvGlNightStart\n"
    ".previous\n");

extern "C" {
extern const uint8_t qvGlDayStart[] __attribute__((visibility("hidden")));
extern const uint8_t qvGlNightStart[] __attribute__((visibility("hidden")));
extern const uint32_t qvGlDaySize __attribute__((visibility("hidden")));
extern const uint32_t qvGlNightSize __attribute__((visibility("hidden")));
}

bool BuiltinImageBytes(int id, const uint8_t** data, size_t* size) {
    switch (id) {
        case BUILTIN_IMAGE_DAY:
            *data = qvGlDayStart;
            *size = qvGlDaySize;
            return true;
        case BUILTIN_IMAGE_NIGHT:
            *data = qvGlNightStart;
            *size = qvGlNightSize;
            return true;
        default:
            return false;
    }
}
