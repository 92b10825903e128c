// Image decoding with the Windows Imaging Component, which reads BMP, GIF,
// JPEG (and PNG, TIFF ...) from memory into plain RGB pixels.
#include "platform/image_decode.h"

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <cstdio>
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

// Converts frame 0 to 24-bit RGB. Some WIC versions cannot convert to RGB
// order, only to BGR; then the bytes are swapped afterwards.
bool ConvertFrame(WicObjects* wic, bool* swapped, std::string* reason) {
    HRESULT hr = wic->factory->CreateFormatConverter(&wic->converter);
    if (FAILED(hr)) {
        *reason = Failure("CreateFormatConverter", hr);
        return false;
    }
    const WICPixelFormatGUID* formats[2] = {&GUID_WICPixelFormat24bppRGB,
                                            &GUID_WICPixelFormat24bppBGR};
    for (int i = 0; i < 2; ++i) {
        hr = wic->converter->Initialize(wic->frame, *formats[i], WICBitmapDitherTypeNone, nullptr,
                                        0.0, WICBitmapPaletteTypeCustom);
        if (SUCCEEDED(hr)) {
            *swapped = i == 1;
            return true;
        }
    }
    *reason = Failure("format conversion", hr);
    return false;
}

bool DecodeWithWic(WicObjects* wic, const uint8_t* data, size_t size, DecodedImage* out,
                   std::string* reason) {
    if (size > 0x7FFFFFFF) {
        *reason = "file too large";
        return false;
    }
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(&wic->factory));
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
    hr = wic->factory->CreateDecoderFromStream(wic->stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                               &wic->decoder);
    if (FAILED(hr)) {
        *reason = Failure("recognising the image", hr);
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
    bool swapped = false;
    if (!ConvertFrame(wic, &swapped, reason)) return false;
    try {
        out->rgb.resize(size_t(width) * height * 3);
    } catch (const std::bad_alloc&) {
        *reason = "no memory for the pixels";
        return false;
    }
    // Within the limits above a stride is at most 49152 bytes and the
    // buffer at most 192 MiB, so both fit the UINT parameters.
    hr = wic->converter->CopyPixels(nullptr, width * 3, UINT(out->rgb.size()), out->rgb.data());
    if (FAILED(hr)) {
        *reason = Failure("decoding the pixels", hr);
        return false;
    }
    if (swapped) {
        for (size_t i = 0; i < out->rgb.size(); i += 3) std::swap(out->rgb[i], out->rgb[i + 2]);
    }
    out->width = int32_t(width);
    out->height = int32_t(height);
    return true;
}

}  // namespace

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage* out, std::string* reason) {
    *out = DecodedImage();
    reason->clear();
    if (data == nullptr || size == 0) {
        *reason = "no data";
        return false;
    }
    // The render thread may or may not have joined COM, and in either
    // apartment. Joining again just counts up (S_FALSE) and must be undone;
    // a thread already in the other apartment (RPC_E_CHANGED_MODE) can use
    // WIC as it is.
    HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(joined) && joined != RPC_E_CHANGED_MODE) {
        *reason = Failure("CoInitializeEx", joined);
        return false;
    }
    WicObjects wic;
    bool ok = DecodeWithWic(&wic, data, size, out, reason);
    ReleaseAll(&wic);
    if (SUCCEEDED(joined)) CoUninitialize();
    if (!ok) *out = DecodedImage();
    return ok;
}
