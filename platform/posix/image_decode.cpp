// Image decoding without the operating system's codecs: libjpeg-turbo for
// JPEG, stb_image (compiled here and nowhere else) for BMP and GIF.
#include "platform/image_decode.h"

#include "platform/surface.h"

#include <climits>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS IMAGE_MAX_SIDE
#include <stb/stb_image.h>

namespace {

// A progressive JPEG may carry any number of scans, each of which makes the
// decoder revisit every coefficient: a tiny file can keep the render thread
// busy for minutes. Real encoders write about ten.
const int JPEG_MAX_SCANS = 500;

struct JpegFailure {
    jpeg_error_mgr mgr;  // first: the library hands back a pointer to it
    jpeg_progress_mgr progress;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

JpegFailure* FailureOf(j_common_ptr cinfo) {
    return reinterpret_cast<JpegFailure*>(cinfo->err);
}

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    JpegFailure* failure = FailureOf(cinfo);
    (*cinfo->err->format_message)(cinfo, failure->message);
    longjmp(failure->jump, 1);
}

// The library only warns about a file that ends early or has damaged
// entropy data, and then fills the rest of the picture with grey. A map with
// a grey band is worse than the caller's fallback, so these warnings fail
// the decode; harmless ones (stray bytes between markers, odd JFIF versions)
// are ignored. Nothing is ever printed.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    switch (cinfo->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_BOGUS_PROGRESSION:
            JpegErrorExit(cinfo);
        default:
            cinfo->err->num_warnings++;
    }
}

void JpegProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > JPEG_MAX_SCANS) {
        std::snprintf(FailureOf(cinfo)->message, JMSG_LENGTH_MAX, "more than %d scans",
                      JPEG_MAX_SCANS);
        longjmp(FailureOf(cinfo)->jump, 1);
    }
}

// The two functions holding a setjmp keep only trivially destructible locals,
// so a longjmp out of the library skips no destructor.
bool JpegReadHeader(jpeg_decompress_struct* cinfo, JpegFailure* failure, const uint8_t* data,
                    size_t size) {
    if (setjmp(failure->jump)) return false;
    jpeg_create_decompress(cinfo);
    cinfo->progress = &failure->progress;
    jpeg_mem_src(cinfo, data, (unsigned long)size);
    jpeg_read_header(cinfo, TRUE);
    cinfo->out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(cinfo);
    return true;
}

// How often a decode made in advance asks whether it is still wanted.
const JDIMENSION kRowsBetweenAsks = 32;

// Rows `stride` bytes apart from `pixels`, in the output colour space the
// caller chose.  With `wanted`, *stopped says the decode was given up.
bool JpegReadPixels(jpeg_decompress_struct* cinfo, JpegFailure* failure, uint8_t* pixels, size_t stride,
                    bool (*wanted)() = nullptr, bool* stopped = nullptr) {
    if (setjmp(failure->jump)) return false;
    jpeg_start_decompress(cinfo);
    while (cinfo->output_scanline < cinfo->output_height) {
        if (wanted && cinfo->output_scanline % kRowsBetweenAsks == 0 && !wanted()) {
            *stopped = true;
            return false;  // the caller's jpeg_destroy_decompress ends it
        }
        JSAMPROW row = pixels + size_t(cinfo->output_scanline) * stride;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

bool AllocatePixels(DecodedImage* out, int32_t width, int32_t height, std::string* reason) {
    try {
        out->rgb.resize(size_t(width) * size_t(height) * 3);
    } catch (const std::bad_alloc&) {
        *reason = "no memory for the pixels";
        return false;
    }
    out->width = width;
    out->height = height;
    return true;
}

// Where a JPEG's pixels go: into `out` (RGB, its own size), or, with
// `bits` set, straight into an image bitmap (BGR) if the picture has its
// size; *otherSize then says that it had not, and nothing was decoded.
struct JpegTarget {
    DecodedImage* out;
    uint8_t* bits;
    bool* otherSize;
    bool (*wanted)();
    bool* stopped;
};

bool DecodeJpeg(const uint8_t* data, size_t size, const JpegTarget& target, std::string* reason) {
    jpeg_decompress_struct cinfo;
    JpegFailure failure;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&failure, 0, sizeof failure);
    cinfo.err = jpeg_std_error(&failure.mgr);
    failure.mgr.error_exit = JpegErrorExit;
    failure.mgr.emit_message = JpegEmitMessage;
    failure.progress.progress_monitor = JpegProgress;

    bool ok = JpegReadHeader(&cinfo, &failure, data, size);
    if (!ok) {
        *reason = std::string("JPEG: ") + failure.message;
    } else if (!ImageSizeAcceptable(cinfo.output_width, cinfo.output_height)) {
        *reason = "JPEG: absurd size " + std::to_string(cinfo.output_width) + " x " +
                  std::to_string(cinfo.output_height);
        ok = false;
    } else if (cinfo.output_components != 3) {
        *reason = "JPEG: cannot convert to RGB";
        ok = false;
    } else if (target.bits) {
        if (cinfo.output_width != IMAGE_WIDTH || cinfo.output_height != IMAGE_HEIGHT) {
            *target.otherSize = true;
        } else {
            // The same conversion as RGB, with the bytes in the bitmap's order.
            cinfo.out_color_space = JCS_EXT_BGR;
            if (!JpegReadPixels(&cinfo, &failure, target.bits, IMAGE_STRIDE, target.wanted, target.stopped)) {
                *reason = *target.stopped ? "no longer wanted" : std::string("JPEG: ") + failure.message;
                ok = false;
            }
        }
    } else {
        ok = AllocatePixels(target.out, int32_t(cinfo.output_width), int32_t(cinfo.output_height),
                            reason);
        if (ok && !JpegReadPixels(&cinfo, &failure, target.out->rgb.data(),
                                  size_t(cinfo.output_width) * 3)) {
            *reason = std::string("JPEG: ") + failure.message;
            ok = false;
        }
    }
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t Le16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

// stb_image reads zeros past the end of its input, so a file cut short would
// come out with black rows. The checks below find such files first.

// An uncompressed BMP needs all its rows; compressed ones stb rejects anyway.
bool BmpComplete(const uint8_t* data, size_t size) {
    if (size < 26) return false;
    uint32_t headerSize = Le32(data + 14);
    int64_t width, height, bits, compression = 0;
    if (headerSize == 12) {
        width = Le16(data + 18);
        height = Le16(data + 20);
        bits = Le16(data + 24);
    } else {
        if (size < 34) return false;
        width = int32_t(Le32(data + 18));
        height = int32_t(Le32(data + 22));
        bits = Le16(data + 28);
        compression = Le32(data + 30);
    }
    if (compression != 0 && compression != 3 && compression != 6) return true;
    int64_t rowBytes = (std::abs(width) * bits + 31) / 32 * 4;
    return int64_t(size) >= int64_t(Le32(data + 10)) + rowBytes * std::abs(height);
}

bool SkipGifSubBlocks(const uint8_t* data, size_t size, size_t* at) {
    for (;;) {
        if (*at >= size) return false;
        uint8_t length = data[(*at)++];
        if (length == 0) return true;
        *at += length;
    }
}

// A GIF is usable when the data blocks of its first picture are all there.
bool GifComplete(const uint8_t* data, size_t size) {
    size_t at = 13;
    if (size < at) return false;
    if (data[10] & 0x80) at += size_t(3) << ((data[10] & 7) + 1);
    while (at < size) {
        uint8_t block = data[at++];
        if (block == 0x21) {
            ++at;  // extension label
            if (!SkipGifSubBlocks(data, size, &at)) return false;
        } else if (block == 0x2C) {
            if (at + 9 > size) return false;
            uint8_t flags = data[at + 8];
            at += 9;
            if (flags & 0x80) at += size_t(3) << ((flags & 7) + 1);
            ++at;  // LZW minimum code size
            return SkipGifSubBlocks(data, size, &at);
        } else {
            return false;  // trailer or garbage before any picture
        }
    }
    return false;
}

bool DecodeWithStb(const uint8_t* data, size_t size, const char* format,
                   bool (*complete)(const uint8_t*, size_t), DecodedImage* out,
                   std::string* reason) {
    if (size > size_t(INT_MAX)) {
        *reason = std::string(format) + ": file too large";
        return false;
    }
    int width = 0, height = 0, components = 0;
    if (!stbi_info_from_memory(data, int(size), &width, &height, &components)) {
        *reason = std::string(format) + ": " + stbi_failure_reason();
        return false;
    }
    // stb reports the height of a top-down BMP as stored, negative.
    int64_t rows = height < 0 ? -int64_t(height) : height;
    if (!ImageSizeAcceptable(width, rows)) {
        *reason = std::string(format) + ": absurd size " + std::to_string(width) + " x " +
                  std::to_string(rows);
        return false;
    }
    if (!complete(data, size)) {
        *reason = std::string(format) + ": file ends early";
        return false;
    }
    int w = 0, h = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &components, 3);
    if (pixels == nullptr) {
        *reason = std::string(format) + ": " + stbi_failure_reason();
        return false;
    }
    bool ok = w == width && h == rows;
    if (!ok) *reason = std::string(format) + ": size changed while decoding";
    if (ok) ok = AllocatePixels(out, w, h, reason);
    if (ok) std::memcpy(out->rgb.data(), pixels, out->rgb.size());
    stbi_image_free(pixels);
    return ok;
}

bool StartsWith(const uint8_t* data, size_t size, const char* magic, size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* out, std::string* reason) {
    // Emptied, not freed: a caller that decodes image after image reuses
    // the pixel memory.
    ClearImage(out);
    reason->clear();
    bool ok;
    if (data == nullptr || size == 0) {
        *reason = "no data";
        ok = false;
    } else if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) {
        ok = DecodeJpeg(data, size, JpegTarget{out, nullptr, nullptr, nullptr, nullptr}, reason);
    } else if (StartsWith(data, size, "BM", 2)) {
        ok = DecodeWithStb(data, size, "BMP", BmpComplete, out, reason);
    } else if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6)) {
        ok = DecodeWithStb(data, size, "GIF", GifComplete, out, reason);
    } else {
        *reason = "not a BMP, GIF or JPEG image";
        ok = false;
    }
    if (!ok) ClearImage(out);
    return ok;
}

int DecodeImageDirect(const uint8_t* data, size_t size, uint8_t* bits, std::string* reason, bool (*wanted)()) {
    reason->clear();
    // BMP and GIF go through stb_image's own buffer anyway.
    if (data == nullptr || !StartsWith(data, size, "\xFF\xD8\xFF", 3)) return IMAGE_DIRECT_OTHER_SIZE;
    bool otherSize = false, stopped = false;
    if (!DecodeJpeg(data, size, JpegTarget{nullptr, bits, &otherSize, wanted, &stopped}, reason)) {
        return stopped ? IMAGE_DIRECT_STOPPED : IMAGE_DIRECT_FAILED;
    }
    return otherSize ? IMAGE_DIRECT_OTHER_SIZE : IMAGE_DIRECT_DONE;
}

uint64_t ImageDecoderIdentity() {
    // Linked in: the version compiled against is the one that runs.
    return (uint64_t{'J'} << 56) | (uint64_t{JPEG_LIB_VERSION} << 32) | LIBJPEG_TURBO_VERSION_NUMBER;
}
