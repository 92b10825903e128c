#include "cli/picture.h"

#include <cstdio>
#include <vector>

#include "core/palette.h"
#include "core/settings.h"
#include "platform/sync.h"
#include "render/bitmaps.h"
#include "render/render_state.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {
bool EndsWith(const std::string& text, const char* tail) {
    std::string t(tail);
    if (text.size() < t.size()) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = text[text.size() - t.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != t[i]) return false;
    }
    return true;
}
}  // namespace

bool WriteClientPicture(const std::string& path) {
    bool png = EndsWith(path, ".png");
    if (!png && !EndsWith(path, ".bmp")) {
        fprintf(stderr, "quorvel-cli: %s: the picture must be a .png or .bmp file\n", path.c_str());
        return false;
    }
    int32_t width = GlobeSettings.clientWidth, height = GlobeSettings.clientHeight;
    int32_t backIndex = GlobeSettings.circular ? 16 : GlobeSettings.backColor.Get();
    const PaletteEntry& back = Palette[backIndex];
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = back.red;
        rgb[i + 1] = back.green;
        rgb[i + 2] = back.blue;
    }
    {
        LockGuard guard(BitmapMutex);
        const GlobeSurface& globe = Bitmaps.globe;
        int32_t d = GlobeSettings.diameter;
        if (globe.bits && d > 0 && d == globe.size && d <= width && d <= height) {
            int32_t ox = (width - d) / 2, oy = (height - d) / 2;
            for (int32_t row = 0; row < d; ++row) {
                // The bitmap is bottom-up: its last memory row is the top.
                const uint8_t* source = globe.bits + static_cast<size_t>(d - 1 - row) * globe.stride;
                uint8_t* target = rgb.data() + (static_cast<size_t>(oy + row) * width + ox) * 3;
                for (int32_t column = 0; column < d; ++column, source += 3, target += 3) {
                    target[0] = source[2];
                    target[1] = source[1];
                    target[2] = source[0];
                }
            }
        }
    }
    int ok = png ? stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)
                 : stbi_write_bmp(path.c_str(), width, height, 3, rgb.data());
    if (!ok) {
        fprintf(stderr, "quorvel-cli: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
