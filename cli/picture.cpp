#include "cli/picture.h"

#include <cstdio>
#include <cstring>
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

namespace {
// One row of the client area, top row 0, as blue-green-red or red-green-blue.
struct ClientRows {
    int32_t width, height, diameter, ox, oy;
    const GlobeSurface* globe;
    PaletteEntry back;

    void Row(int32_t row, uint8_t* out, bool bgr) const {
        uint8_t first = bgr ? back.blue : back.red, last = bgr ? back.red : back.blue;
        for (int32_t column = 0; column < width; ++column) {
            out[3 * column] = first;
            out[3 * column + 1] = back.green;
            out[3 * column + 2] = last;
        }
        if (!globe || row < oy || row >= oy + diameter) return;
        // The bitmap is bottom-up: its last memory row is the top.
        const uint8_t* source = globe->bits + static_cast<size_t>(diameter - 1 - (row - oy)) * globe->stride;
        uint8_t* target = out + static_cast<size_t>(ox) * 3;
        if (bgr) {
            memcpy(target, source, static_cast<size_t>(diameter) * 3);
            return;
        }
        for (int32_t column = 0; column < diameter; ++column, source += 3, target += 3) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
};

void PutLE(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A BMP is the globe bitmap's own layout: rows go straight to the file.
bool WriteBmp(const std::string& path, const ClientRows& rows) {
    uint32_t stride = (static_cast<uint32_t>(rows.width) * 3 + 3) & ~3u;
    uint32_t pixels = stride * static_cast<uint32_t>(rows.height);
    uint8_t header[54] = {'B', 'M'};
    PutLE(header + 2, 54 + pixels, 4);
    PutLE(header + 10, 54, 4);
    PutLE(header + 14, 40, 4);
    PutLE(header + 18, static_cast<uint32_t>(rows.width), 4);
    PutLE(header + 22, static_cast<uint32_t>(rows.height), 4);
    PutLE(header + 26, 1, 2);
    PutLE(header + 28, 24, 2);
    PutLE(header + 34, pixels, 4);
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = fwrite(header, 1, sizeof header, file) == sizeof header;
    std::vector<uint8_t> row(stride, 0);
    for (int32_t y = rows.height - 1; ok && y >= 0; --y) {
        rows.Row(y, row.data(), true);
        ok = fwrite(row.data(), 1, stride, file) == stride;
    }
    return fclose(file) == 0 && ok;
}

bool WritePng(const std::string& path, const ClientRows& rows) {
    std::vector<uint8_t> rgb(static_cast<size_t>(rows.width) * rows.height * 3);
    for (int32_t y = 0; y < rows.height; ++y) rows.Row(y, rgb.data() + static_cast<size_t>(y) * rows.width * 3, false);
    return stbi_write_png(path.c_str(), rows.width, rows.height, 3, rgb.data(), rows.width * 3) != 0;
}
}  // namespace

bool WriteClientPicture(const std::string& path) {
    bool png = EndsWith(path, ".png");
    if (!png && !EndsWith(path, ".bmp")) {
        fprintf(stderr, "quorvel-cli: %s: the picture must be a .png or .bmp file\n", path.c_str());
        return false;
    }
    ClientRows rows;
    rows.width = GlobeSettings.clientWidth;
    rows.height = GlobeSettings.clientHeight;
    rows.back = Palette[GlobeSettings.circular ? 16 : GlobeSettings.backColor.Get()];
    rows.diameter = GlobeSettings.diameter;
    rows.ox = (rows.width - rows.diameter) / 2;
    rows.oy = (rows.height - rows.diameter) / 2;
    bool ok;
    {
        LockGuard guard(BitmapMutex);
        const GlobeSurface& globe = Bitmaps.globe;
        bool drawn = globe.bits && rows.diameter > 0 && rows.diameter == globe.size && rows.diameter <= rows.width &&
                     rows.diameter <= rows.height;
        rows.globe = drawn ? &globe : nullptr;
        ok = png ? WritePng(path, rows) : WriteBmp(path, rows);
    }
    if (!ok) {
        fprintf(stderr, "quorvel-cli: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
