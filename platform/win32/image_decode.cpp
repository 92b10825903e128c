// Image decoding with the Windows Imaging Component, which reads BMP, GIF
// and JPEG from memory into plain pixels.
#include "platform/image_decode.h"

#include "platform/surface.h"
#include "platform/win32/com_library.h"

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace {

// The COM objects of one decode, released in one place whatever step failed.
struct WicObjects {
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
};

template <typename T>
void ReleaseOne(T** object) {
    if (*object != nullptr) (*object)->Release();
    *object = nullptr;
}

void ReleaseAll(WicObjects* wic) {
    ReleaseOne(&wic->converter);
    ReleaseOne(&wic->frame);
    ReleaseOne(&wic->decoder);
    ReleaseOne(&wic->stream);
    ReleaseOne(&wic->factory);
}

std::string Failure(const char* step, HRESULT hr) {
    char text[80];
    std::snprintf(text, sizeof text, "%s failed (0x%08lX)", step, (unsigned long)hr);
    return text;
}

uint32_t Le16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t Le32(const uint8_t* p) {
    return Le16(p) | Le16(p + 2) << 16;
}

uint32_t Be16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | p[1];
}

// Some WIC decoders decode (and allocate) the whole picture as soon as the
// decoder is created, before the frame's size can be asked; Wine's JPEG
// decoder even crashes on a header claiming 60000 x 60000. So the sizes are
// read from the file's own headers first, and only sane files reach WIC.

bool JpegHeaderSane(const uint8_t* data, size_t size, std::string* reason) {
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) break;
        uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length
            at += 2;
            continue;
        }
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC;
        if (frame) {
            if (at + 9 > size) break;
            uint32_t height = Be16(data + at + 5), width = Be16(data + at + 7);
            if (ImageSizeAcceptable(width, height)) return true;
            *reason = "JPEG: absurd size " + std::to_string(width) + " x " + std::to_string(height);
            return false;
        }
        at += 2 + Be16(data + at + 2);
    }
    *reason = "JPEG: no frame header";
    return false;
}

bool BmpHeaderSane(const uint8_t* data, size_t size, std::string* reason) {
    int64_t width, height;
    if (size >= 22 && Le32(data + 14) == 12) {
        width = Le16(data + 18);
        height = Le16(data + 20);
    } else if (size >= 26) {
        width = int32_t(Le32(data + 18));
        height = int32_t(Le32(data + 22));
    } else {
        *reason = "BMP: no header";
        return false;
    }
    if (height < 0) height = -height;  // stored top-down
    if (ImageSizeAcceptable(width, height)) return true;
    *reason = "BMP: absurd size " + std::to_string(width) + " x " + std::to_string(height);
    return false;
}

bool SkipGifSubBlocks(const uint8_t* data, size_t size, size_t* at) {
    for (;;) {
        if (*at >= size) return false;
        uint8_t length = data[(*at)++];
        if (length == 0) return true;
        *at += length;
    }
}

// The screen and every picture in the file: a GIF decoder may read them all.
bool GifHeaderSane(const uint8_t* data, size_t size, std::string* reason) {
    if (size < 13) {
        *reason = "GIF: no header";
        return false;
    }
    int64_t width = Le16(data + 6), height = Le16(data + 8);
    bool sane = ImageSizeAcceptable(width, height);
    size_t at = 13;
    if (data[10] & 0x80) at += size_t(3) << ((data[10] & 7) + 1);
    int pictures = 0;
    while (sane && at < size && data[at] != 0x3B) {
        uint8_t block = data[at++];
        if (block == 0x21) {
            ++at;  // extension label
            if (!SkipGifSubBlocks(data, size, &at)) break;
        } else if (block == 0x2C && at + 10 <= size) {
            width = Le16(data + at + 4);
            height = Le16(data + at + 6);
            sane = ImageSizeAcceptable(width, height);
            uint8_t flags = data[at + 8];
            at += 10;  // descriptor and LZW minimum code size
            if (flags & 0x80) at += size_t(3) << ((flags & 7) + 1);
            if (!SkipGifSubBlocks(data, size, &at)) break;
            ++pictures;
        } else {
            break;
        }
    }
    if (!sane) {
        *reason = "GIF: absurd size " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    if (pictures == 0) {
        *reason = "GIF: no complete picture";
        return false;
    }
    return true;
}

bool StartsWith(const uint8_t* data, size_t size, const char* magic, size_t length) {
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// Also names the decoder of the format found.
bool HeaderSane(const uint8_t* data, size_t size, const CLSID** decoder, std::string* reason) {
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) {
        *decoder = &CLSID_WICJpegDecoder;
        return JpegHeaderSane(data, size, reason);
    }
    if (StartsWith(data, size, "BM", 2)) {
        *decoder = &CLSID_WICBmpDecoder;
        return BmpHeaderSane(data, size, reason);
    }
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6)) {
        *decoder = &CLSID_WICGifDecoder;
        return GifHeaderSane(data, size, reason);
    }
    *reason = "not a BMP, GIF or JPEG image";
    return false;
}

// Pixels are fetched in strips, so a 4-byte intermediate format never needs
// a second picture-sized buffer.
const UINT STRIP_ROWS = 64;

// Converts frame 0 to 24-bit BGR, or else 32-bit BGRA (the one conversion
// every WIC version offers from every format), and stores it as RGB rows
// `rowBytes` apart, or with `bgr` as BGR (the order of an image bitmap).
// With `wanted`, each strip first asks whether the picture is still wanted:
// E_ABORT when it is not.
HRESULT CopyConverted(WicObjects* wic, const WICPixelFormatGUID& format, UINT pixelBytes, UINT width, UINT height,
                      uint8_t* rgb, size_t rowBytes, bool bgr, bool (*wanted)()) {
    ReleaseOne(&wic->converter);
    HRESULT hr = wic->factory->CreateFormatConverter(&wic->converter);
    if (FAILED(hr)) return hr;
    hr = wic->converter->Initialize(wic->frame, format, WICBitmapDitherTypeNone, nullptr, 0.0,
                                    WICBitmapPaletteTypeCustom);
    if (FAILED(hr)) return hr;
    std::vector<uint8_t> strip;
    try {
        if (pixelBytes != 3) strip.resize(size_t(width) * pixelBytes * STRIP_ROWS);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Within the size limits a strip is at most 4 MiB: the sizes fit a UINT.
    // Three bytes a pixel are fetched straight into the target, rows
    // rowBytes apart; four go through the strip.
    UINT stride = pixelBytes == 3 ? UINT(rowBytes) : width * pixelBytes;
    for (UINT y = 0; y < height; y += STRIP_ROWS) {
        if (wanted && !wanted()) return E_ABORT;
        UINT rows = std::min(STRIP_ROWS, height - y);
        WICRect rect = {0, INT(y), INT(width), INT(rows)};
        uint8_t* target = rgb + size_t(y) * rowBytes;
        uint8_t* buffer = pixelBytes == 3 ? target : strip.data();
        hr = wic->converter->CopyPixels(&rect, stride, stride * (rows - 1) + width * pixelBytes, buffer);
        if (FAILED(hr)) return hr;
        if (pixelBytes == 3 && bgr) continue;  // already in place and order
        for (UINT row = 0; row < rows; ++row) {
            const uint8_t* in = buffer + size_t(row) * stride;
            uint8_t* out = target + size_t(row) * rowBytes;
            for (UINT x = 0; x < width; ++x, in += pixelBytes, out += 3) {
                uint8_t blue = in[0], green = in[1], red = in[2];
                out[0] = bgr ? blue : red;
                out[1] = green;
                out[2] = bgr ? red : blue;
            }
        }
    }
    return S_OK;
}

// Where the pixels go: into `out` (RGB, its own size), or, with `bits` set,
// straight into an image bitmap (BGR) if the picture has its size;
// *otherSize then says that it had not, and nothing was decoded.
struct WicTarget {
    DecodedImage* out;
    uint8_t* bits;
    bool* otherSize;
    bool (*wanted)();
    bool* stopped;
};

// The decoder of the format the header named, made directly and given the
// stream; only if that fails the factory's search, which reads the
// registration of every decoder installed to find one that takes the
// stream (under Wine about a tenth of a built-in image's decode).
HRESULT MakeDecoder(WicObjects* wic, const CLSID& decoderClass) {
    HRESULT hr = ComCreateInstance(decoderClass, IID_IWICBitmapDecoder, reinterpret_cast<void**>(&wic->decoder));
    if (SUCCEEDED(hr)) hr = wic->decoder->Initialize(wic->stream, WICDecodeMetadataCacheOnDemand);
    if (SUCCEEDED(hr)) return hr;
    ReleaseOne(&wic->decoder);
    LARGE_INTEGER start{};
    hr = wic->stream->Seek(start, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr)) return hr;
    return wic->factory->CreateDecoderFromStream(wic->stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                 &wic->decoder);
}

bool DecodeWithWic(WicObjects* wic, const uint8_t* data, size_t size, const CLSID& decoderClass,
                   const WicTarget& target, std::string* reason) {
    HRESULT hr = ComCreateInstance(CLSID_WICImagingFactory, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&wic->factory));
    if (FAILED(hr)) {
        *reason = Failure("creating the imaging factory", hr);
        return false;
    }
    // A stream straight over the caller's bytes: nothing is copied, and WIC
    // only reads through it.
    hr = wic->factory->CreateStream(&wic->stream);
    if (SUCCEEDED(hr)) {
        hr = wic->stream->InitializeFromMemory(const_cast<BYTE*>(data), DWORD(size));
    }
    if (FAILED(hr)) {
        *reason = Failure("creating the stream", hr);
        return false;
    }
    hr = MakeDecoder(wic, decoderClass);
    if (FAILED(hr)) {
        *reason = Failure("reading the image", hr);
        return false;
    }
    hr = wic->decoder->GetFrame(0, &wic->frame);
    if (FAILED(hr)) {
        *reason = Failure("GetFrame", hr);
        return false;
    }
    UINT width = 0, height = 0;
    hr = wic->frame->GetSize(&width, &height);
    if (FAILED(hr)) {
        *reason = Failure("GetSize", hr);
        return false;
    }
    if (!ImageSizeAcceptable(width, height)) {
        *reason = "absurd size " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    uint8_t* pixels = target.bits;
    size_t rowBytes = IMAGE_STRIDE;
    if (target.bits && (width != IMAGE_WIDTH || height != IMAGE_HEIGHT)) {
        *target.otherSize = true;
        return true;
    }
    if (!target.bits) {
        try {
            target.out->rgb.resize(size_t(width) * height * 3);
        } catch (const std::bad_alloc&) {
            *reason = "no memory for the pixels";
            return false;
        }
        pixels = target.out->rgb.data();
        rowBytes = size_t(width) * 3;
    }
    const bool bgr = target.bits != nullptr;
    hr = CopyConverted(wic, GUID_WICPixelFormat24bppBGR, 3, width, height, pixels, rowBytes, bgr, target.wanted);
    if (FAILED(hr) && hr != E_ABORT) {
        hr = CopyConverted(wic, GUID_WICPixelFormat32bppBGRA, 4, width, height, pixels, rowBytes, bgr, target.wanted);
    }
    if (hr == E_ABORT) {
        *target.stopped = true;
        *reason = "no longer wanted";
        return false;
    }
    if (FAILED(hr)) {
        *reason = Failure("decoding the pixels", hr);
        return false;
    }
    if (target.out) {
        target.out->width = int32_t(width);
        target.out->height = int32_t(height);
    }
    return true;
}

}  // namespace

namespace {

bool DecodeTo(const uint8_t* data, size_t size, const WicTarget& target, std::string* reason) {
    reason->clear();
    if (data == nullptr || size == 0) {
        *reason = "no data";
        return false;
    }
    if (size > 0x7FFFFFFF) {
        *reason = "file too large";
        return false;
    }
    const CLSID* decoderClass = nullptr;
    if (!HeaderSane(data, size, &decoderClass, reason)) return false;
    // The render thread may or may not have joined COM, and in either
    // apartment. Joining again just counts up (S_FALSE) and must be undone;
    // a thread already in the other apartment (RPC_E_CHANGED_MODE) can use
    // WIC as it is.
    HRESULT joined = ComInitialize(COINIT_MULTITHREADED);
    if (FAILED(joined) && joined != RPC_E_CHANGED_MODE) {
        *reason = Failure("CoInitializeEx", joined);
        return false;
    }
    WicObjects wic;
    bool ok = DecodeWithWic(&wic, data, size, *decoderClass, target, reason);
    ReleaseAll(&wic);
    if (SUCCEEDED(joined)) ComUninitialize();
    return ok;
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* out, std::string* reason) {
    // Emptied, not freed: a caller that decodes image after image reuses
    // the pixel memory.
    ClearImage(out);
    bool ok = DecodeTo(data, size, WicTarget{out, nullptr, nullptr, nullptr, nullptr}, reason);
    if (!ok) ClearImage(out);
    return ok;
}

int DecodeImageDirect(const uint8_t* data, size_t size, uint8_t* bits, std::string* reason, bool (*wanted)()) {
    bool otherSize = false, stopped = false;
    if (!DecodeTo(data, size, WicTarget{nullptr, bits, &otherSize, wanted, &stopped}, reason)) {
        return stopped ? IMAGE_DIRECT_STOPPED : IMAGE_DIRECT_FAILED;
    }
    return otherSize ? IMAGE_DIRECT_OTHER_SIZE : IMAGE_DIRECT_DONE;
}

uint64_t ImageDecoderIdentity() {
    // The codecs come with the system and change with its updates, which
    // rewrite their library: its size and time stand for its version
    // without loading the version library.
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    const char name[] = "\\windowscodecs.dll";
    if (length == 0 || length + sizeof name > MAX_PATH) return 0;
    memcpy(path + length, name, sizeof name);
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &info)) return 0;
    const FILETIME& time = info.ftLastWriteTime;
    const uint64_t written = (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    return written ^ (uint64_t{info.nFileSizeLow} * 0x9E3779B97F4A7C15ull) ^ info.nFileSizeHigh;
}
