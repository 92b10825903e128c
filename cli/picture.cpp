#include "cli/picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/palette.h"
#include "core/settings.h"
#include "platform/output_file.h"
#include "platform/png_encoder.h"
#include "platform/sync.h"
#include "render/bitmaps.h"
#include "render/render_state.h"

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
const size_t kWriteBuffer = 64 * 1024;  // the stream's buffer, for PNG pieces

// One row of the client area, top row 0, blue-green-red as the bitmap and
// both file formats' writers take it.
struct ClientRows {
    int32_t width, height, diameter, ox, oy;
    const GlobeSurface* globe;
    PaletteEntry back;

    void Row(int32_t row, uint8_t* out) const {
        const uint8_t* source = GlobeRow(row);
        if (!source) {
            Background(out, 0, width);
            return;
        }
        Background(out, 0, ox);
        Background(out, ox + diameter, width);
        memcpy(out + static_cast<size_t>(ox) * 3, source, static_cast<size_t>(diameter) * 3);
    }

    // The globe's part of a row, null where the row has none.
    const uint8_t* GlobeRow(int32_t row) const {
        if (!globe || row < oy || row >= oy + diameter) return nullptr;
        // The bitmap is bottom-up: its last memory row is the top.
        return globe->bits + static_cast<size_t>(diameter - 1 - (row - oy)) * globe->stride;
    }

    // Columns from..to-1 in the background colour; a grey (black above
    // all) is one byte over and over.
    void Background(uint8_t* out, int32_t from, int32_t to) const {
        if (back.blue == back.green && back.green == back.red) {
            memset(out + static_cast<size_t>(from) * 3, back.red, static_cast<size_t>(to - from) * 3);
            return;
        }
        for (int32_t column = from; column < to; ++column) {
            out[3 * column] = back.blue;
            out[3 * column + 1] = back.green;
            out[3 * column + 2] = back.red;
        }
    }
};

void PutLE(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The file being written; error keeps the first errno met, since a full
// disk may show only at the last flush or at the close.
struct PictureFile {
    FILE* file;
    int error;

    void Write(const void* data, size_t size) {
        if (error == 0 && fwrite(data, 1, size, file) != size) error = errno != 0 ? errno : EIO;
    }

    void WritePieces(const FilePiece* pieces, size_t count) {
        if (error == 0 && count > 0) error = ::WritePieces(file, pieces, count);
    }
};

// A BMP is the globe bitmap's own layout: rows go straight to the file.
void WriteBmp(PictureFile& out, const ClientRows& rows) {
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
    out.Write(header, sizeof header);
    if (rows.globe && rows.diameter == rows.width && rows.diameter == rows.height) {
        // The picture is the globe bitmap, padding and all: one write.
        out.Write(rows.globe->bits, pixels);
        return;
    }
    // Every row goes as it is, from the bitmap and a row of background:
    // the file gets its rows a few hundred at a time, and nothing is copied
    // first.  The list of pieces is kept short, as a list of every row's
    // pieces was fresh memory that cost more to fault in than to write.
    std::vector<uint8_t> background(stride, 0);
    rows.Background(background.data(), 0, rows.width);
    FilePiece pieces[3 * 128];
    size_t count = 0;
    for (int32_t y = rows.height - 1; y >= 0; --y) {
        if (count + 3 > sizeof pieces / sizeof pieces[0]) {
            out.WritePieces(pieces, count);
            count = 0;
        }
        const uint8_t* globeRow = rows.GlobeRow(y);
        if (!globeRow) {
            pieces[count++] = FilePiece{background.data(), stride};
            continue;
        }
        const size_t left = static_cast<size_t>(rows.ox) * 3, middle = static_cast<size_t>(rows.diameter) * 3;
        pieces[count++] = FilePiece{background.data(), left};
        pieces[count++] = FilePiece{globeRow, middle};
        pieces[count++] = FilePiece{background.data() + left + middle, stride - left - middle};
    }
    out.WritePieces(pieces, count);
}

void WritePngPiece(void* context, const void* data, size_t size) {
    static_cast<PictureFile*>(context)->Write(data, size);
}

// A globe row the picture shows whole comes straight from the bitmap.
const uint8_t* PngRowOf(void* context, int32_t row, uint8_t* scratch) {
    const ClientRows& rows = *static_cast<const ClientRows*>(context);
    if (rows.globe && rows.diameter == rows.width && row >= rows.oy && row < rows.oy + rows.diameter) {
        return rows.globe->bits + static_cast<size_t>(rows.diameter - 1 - (row - rows.oy)) * rows.globe->stride;
    }
    rows.Row(row, scratch);
    return scratch;
}

void WritePng(PictureFile& out, const ClientRows& rows) {
    void* source = const_cast<ClientRows*>(&rows);
    if (!EncodePng(rows.width, rows.height, PngRowOf, source, WritePngPiece, &out) && out.error == 0) {
        out.error = ENOMEM;
    }
}
}  // namespace

namespace {
bool CannotWrite(const std::string& path, const std::string& reason) {
    fprintf(stderr, "quorvel-cli: cannot write %s: %s\n", path.c_str(), reason.c_str());
    return false;
}
}  // namespace

bool IsPictureName(const std::string& path) { return EndsWith(path, ".png") || EndsWith(path, ".bmp"); }

namespace {
ClientRows ClientNow() {
    ClientRows rows;
    rows.width = GlobeSettings.clientWidth;
    rows.height = GlobeSettings.clientHeight;
    rows.back = Palette[GlobeSettings.circular ? 16 : GlobeSettings.backColor.Get()];
    rows.diameter = GlobeSettings.diameter;
    rows.ox = (rows.width - rows.diameter) / 2;
    rows.oy = (rows.height - rows.diameter) / 2;
    rows.globe = nullptr;
    return rows;
}

// The globe bitmap when it holds the finished globe of this client area.
const GlobeSurface* DrawnGlobe(const ClientRows& rows) {
    const GlobeSurface& globe = Bitmaps.globe;
    bool drawn = globe.bits && rows.diameter > 0 && rows.diameter == globe.size && rows.diameter <= rows.width &&
                 rows.diameter <= rows.height;
    return drawn ? &globe : nullptr;
}
}  // namespace

void CopyClientPicture(int32_t* width, int32_t* height, std::vector<uint8_t>* bgr) {
    ClientRows rows = ClientNow();
    *width = rows.width;
    *height = rows.height;
    bgr->resize(static_cast<size_t>(rows.width) * rows.height * 3);
    LockGuard guard(BitmapMutex);
    rows.globe = DrawnGlobe(rows);
    for (int32_t y = 0; y < rows.height; ++y) rows.Row(y, bgr->data() + static_cast<size_t>(y) * rows.width * 3);
}

bool WriteClientPicture(const std::string& path) {
    bool png = EndsWith(path, ".png");
    ClientRows rows = ClientNow();
    std::string target, temporary, reason;
    if (!ResolveOutputTarget(path, &target, &reason)) return CannotWrite(path, reason);
    PictureFile out{CreateFileBeside(target, &temporary, &reason), 0};
    if (!out.file) return CannotWrite(path, reason);
    // Row by row through the usual few-kilobyte buffer, a picture costs
    // hundreds of system calls; a larger one makes them a few dozen.
    // BMP rows go straight to the file and need none.
    std::unique_ptr<char[]> buffer(png ? new char[kWriteBuffer] : nullptr);
    if (png) {
        setvbuf(out.file, buffer.get(), _IOFBF, kWriteBuffer);
    } else {
        setvbuf(out.file, nullptr, _IONBF, 0);
    }
    {
        LockGuard guard(BitmapMutex);
        rows.globe = DrawnGlobe(rows);
        if (png) {
            WritePng(out, rows);
        } else {
            WriteBmp(out, rows);
        }
    }
    // The close flushes the buffer: a full disk may show only there.
    errno = 0;
    if (fclose(out.file) != 0 && out.error == 0) out.error = errno != 0 ? errno : EIO;
    if (out.error == 0 && ReplaceWithFile(temporary, target, &reason)) return true;
    RemoveTemporaryFile(temporary);
    return CannotWrite(path, out.error != 0 ? strerror(out.error) : reason);
}
