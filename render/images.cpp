// The day and night images: loading the built-in pictures or image files
// into the 2048 x 1024 bitmaps, and keeping them current pass by pass.
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/interpreter.h"
#include "core/settings.h"
#include "core/whole_file.h"
#include "core/words.h"
#include "platform/builtin_images.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/image_decode.h"
#include "render/image_cache.h"
#include "render/image_scale.h"
#include "render/images.h"
#include "render/parallel.h"
#include "render/render_state.h"

namespace {
// A larger file is no picture we could show; refusing it keeps a stray
// path from exhausting memory before the decoder sees its header.
const long kLargestImageFile = 256L * 1024 * 1024;

struct ImageSlot {
    ImageSurface* surface;
    int state;  // 0 nothing, 1 the built-in image, 2 a file
    std::string loadedFile;
    uint64_t fileTime;
    int builtinId;
    const char* builtinName;
    const char* classicCommand;
    const char* createError;
    const char* allocated;
    const char* goodLoad;
};

ImageSlot daySlot = {&Bitmaps.day, 0, "", 0, 1, "DefaultDayImage", "set dayimage classic",
                     "Error trying to create day bitmap [GLE=%ld]", "Day bitmap allocated\n",
                     "Good day image %d, load time: %lims\n"};
ImageSlot nightSlot = {&Bitmaps.night, 0, "", 0, 2, "DefaultNightImage", "set nightimage classic",
                       "Error trying to create night bitmap [GLE=%ld]", "Night image map allocated\n",
                       "Good night image %d, load time: %lims\n"};

bool ReadImageFile(const std::string& path, std::vector<uint8_t>& bytes) {
    if (path.size() > 260) {
        RenderAlert("Error: name too long (%d)", static_cast<int>(path.size()));
        return false;
    }
    // Opened without waiting: a file that has become a FIFO must not stop
    // the RenderThread for good.
    switch (ReadWholeFile(path.c_str(), static_cast<uint64_t>(kLargestImageFile), false, 0, &bytes)) {
    case WHOLE_FILE_OK: return true;
    case WHOLE_FILE_NOT_OPENED: RenderAlert("Could not open file '%s'", path.c_str()); break;
    case WHOLE_FILE_BAD_SIZE: RenderAlert("Bad file size: '%s'", path.c_str()); break;
    case WHOLE_FILE_NOT_READ: RenderAlert("Could not read file '%s'", path.c_str()); break;
    }
    return false;
}
}  // namespace

namespace {

// The encoded bytes of an image: ids 1 and 2 the built-in ones, 3 the file
// `name`, read into fileBytes.  False after the console line or alert.
bool EncodedImage(int id, const char* name, std::vector<uint8_t>& fileBytes, const uint8_t** data, size_t* size) {
    if (id == 1 || id == 2) {
        if (!BuiltinImageBytes(id, data, size)) {
            ConsolePrintf("Cannot find resource image %s\n", name);
            return false;
        }
        if (*size == 0) {
            RenderAlert("Size 0 for '%s'", name);
            return false;
        }
        return true;
    }
    if (id == 3) {
        if (!ReadImageFile(name, fileBytes)) return false;
        *data = fileBytes.data();
        *size = fileBytes.size();
        return true;
    }
    RenderAlert("Unknown image ID: %d\n", id);
    return false;
}

// Decodes into an image bitmap: straight into it when the picture has the
// bitmap's size, as the built-in maps have (no picture-sized buffer of
// fresh memory, no copy), else through a picture of its own size, scaled.
// Touches nothing but its arguments, so the day and the night image can be
// decoded on two threads at once.
// With `wanted` (a decode made in advance) it gives up once that says no.
bool DecodeIntoBitmap(const uint8_t* data, size_t size, uint8_t* bits, std::string* reason,
                      bool (*wanted)() = nullptr) {
    const int direct = DecodeImageDirect(data, size, bits, reason, wanted);
    if (direct != IMAGE_DIRECT_OTHER_SIZE) return direct == IMAGE_DIRECT_DONE;
    DecodedImage image;
    if (!DecodeImage(data, size, &image, reason)) return false;
    ScaleIntoImageBitmap(image, bits);
    return true;
}

// Fills an image bitmap from the encoded picture: a built-in one (cacheId
// 1 or 2) from the cache when an entry there was made from the same bytes,
// else decoded, and then kept in the cache for the next run.  An image no
// longer wanted is not read from the cache either: its decode gives up.
bool FillBitmap(int cacheId, const uint8_t* data, size_t size, ImageSurface* surface, std::string* reason,
                bool (*wanted)() = nullptr) {
    if (cacheId && (!wanted || wanted()) && LoadCachedImage(cacheId, data, size, surface)) return true;
    if (!DecodeIntoBitmap(data, size, surface->bits, reason, wanted)) return false;
    if (cacheId) StoreCachedImage(cacheId, data, size, surface->bits);
    return true;
}

void ReportDecodeFailure(const char* name, const std::string& reason) {
    if (GlobeSettings.diag) ConsolePrintf("Decoding '%s' failed: %s\n", name, reason.c_str());
    RenderAlert("Cannot create picture for '%s'", name);
}

// One decode in hand, for a thread of its own.
struct Decode {
    const uint8_t* data = nullptr;
    size_t size = 0;
    ImageSurface* surface = nullptr;  // exists; the cache may give it other memory
    bool ok = false;
    std::string reason;
    void (*then)() = nullptr;    // further work for the same thread, or null
    bool (*wanted)() = nullptr;  // for a decode made in advance, or null
    int cacheId = 0;             // the built-in image's id, or 0 for a file
};

void RunDecode(void* argument, int part) {
    Decode& decode = static_cast<Decode*>(argument)[part];
    if (decode.data) {
        decode.ok =
            FillBitmap(decode.cacheId, decode.data, decode.size, decode.surface, &decode.reason, decode.wanted);
    }
    if (decode.then) decode.then();
}

// Decodes one or two images, side by side when there are cores for it.
void DecodeAll(Decode* decodes, int count) {
    if (count == 2 && ParallelWidth() >= 2) {
        RunInParallel(RunDecode, decodes, 2);
        return;
    }
    for (int i = 0; i < count; ++i) RunDecode(decodes, i);
}

// Fills an image bitmap: id 1 the built-in day image, 2 the night image,
// 3 the file named by name.  False after its alert or console line.
bool LoadImageBitmap(int id, ImageSurface* surface, const char* name) {
    std::vector<uint8_t> fileBytes;
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!EncodedImage(id, name, fileBytes, &data, &size)) return false;
    std::string reason;
    if (FillBitmap(id == 3 ? 0 : id, data, size, surface, &reason)) return true;
    ReportDecodeFailure(name, reason);
    return false;
}

void FallBack(ImageSlot& slot, uint8_t& classic, uint8_t& wantDefault, uint8_t& wantFile) {
    wantDefault = wantFile = 0;
    classic = 1;
    ExecuteCommand(slot.classicCommand);
}

// Steps 1 to 4 for one image: true when it must be loaded (*wanted then
// names the file, if a file is wanted).  The switches are the pass's copies.
bool NeedsLoad(ImageSlot& slot, uint8_t& classic, uint8_t& wantDefault, uint8_t& wantFile, const SharedText& path,
               std::string* wanted) {
    if (!wantDefault && !wantFile) return false;
    if (!slot.surface->bits) {
        if (int32_t code = CreateImageSurface(slot.surface)) {
            RenderAlert(slot.createError, static_cast<long>(code));
            FallBack(slot, classic, wantDefault, wantFile);
            return false;
        }
        if (GlobeSettings.diag) ConsolePrintf("%s", slot.allocated);
    }
    *wanted = wantFile ? path.Get() : std::string();
    if (wantFile) {
        if (!KeywordEquals(wanted->c_str(), slot.loadedFile.c_str())) {
            slot.state = 0;
        } else {
            // A file rewritten since it was loaded is loaded again.
            uint64_t written;
            if (FileLastWriteTime(wanted->c_str(), &written) && written != slot.fileTime) slot.state = 0;
        }
    }
    if ((wantDefault && slot.state == 1) || (wantFile && slot.state == 2)) return false;
    slot.state = 0;
    return true;
}

// Steps 5 to 7 once the image has been decoded (ok) or has failed.
void FinishLoad(ImageSlot& slot, bool ok, uint8_t& classic, uint8_t& wantDefault, uint8_t& wantFile,
                const std::string& wanted, int64_t started, WorkFlags& work) {
    if (ok && wantDefault) {
        slot.state = 1;
    } else if (ok) {
        slot.state = 2;
        slot.loadedFile = wanted;
        if (!FileLastWriteTime(wanted.c_str(), &slot.fileTime)) slot.fileTime = 0;
    }
    if (slot.state == 0) {
        FallBack(slot, classic, wantDefault, wantFile);
        return;
    }
    work.surfaceDue = true;
    work.resumeRows = 0;
    if (GlobeSettings.diag) ConsolePrintf(slot.goodLoad, slot.state, static_cast<long>(MonotonicMs() - started));
}

// Whether the night image will be the built-in one, loaded into a bitmap
// that exists, without a message on the way: then its decode can run beside
// the day's without changing the order of anything the user sees.
bool QuietBuiltinNight(const PassInputs& in, Decode* decode) {
    if (!in.nightImageDefault || in.nightImageFile || !nightSlot.surface->bits || nightSlot.state == 1) return false;
    decode->surface = nightSlot.surface;
    return BuiltinImageBytes(nightSlot.builtinId, &decode->data, &decode->size) && decode->size > 0;
}

}  // namespace

void PrepareSurfaceImages(PassInputs& in, WorkFlags& work) {
    std::string dayWanted;
    if (NeedsLoad(daySlot, in.dayImageClassic, in.dayImageDefault, in.dayImageFile, GlobeSettings.dayImagePath,
                  &dayWanted)) {
        const int64_t started = MonotonicMs();
        const char* name = in.dayImageDefault ? daySlot.builtinName : dayWanted.c_str();
        std::vector<uint8_t> fileBytes;
        Decode decodes[2];
        decodes[0].surface = daySlot.surface;
        decodes[0].cacheId = in.dayImageDefault ? daySlot.builtinId : 0;
        decodes[1].cacheId = nightSlot.builtinId;
        bool ok = EncodedImage(in.dayImageDefault ? daySlot.builtinId : 3, name, fileBytes, &decodes[0].data,
                               &decodes[0].size);
        const bool withNight = ok && QuietBuiltinNight(in, &decodes[1]);
        if (ok) {
            DecodeAll(decodes, withNight ? 2 : 1);
            ok = decodes[0].ok;
            if (!ok) ReportDecodeFailure(name, decodes[0].reason);
        }
        FinishLoad(daySlot, ok, in.dayImageClassic, in.dayImageDefault, in.dayImageFile, dayWanted, started, work);
        if (withNight) {
            std::string nightWanted;
            NeedsLoad(nightSlot, in.nightImageClassic, in.nightImageDefault, in.nightImageFile,
                      GlobeSettings.nightImagePath, &nightWanted);
            if (!decodes[1].ok) ReportDecodeFailure(nightSlot.builtinName, decodes[1].reason);
            FinishLoad(nightSlot, decodes[1].ok, in.nightImageClassic, in.nightImageDefault, in.nightImageFile,
                       nightWanted, started, work);
            return;
        }
    }
    std::string nightWanted;
    if (NeedsLoad(nightSlot, in.nightImageClassic, in.nightImageDefault, in.nightImageFile,
                  GlobeSettings.nightImagePath, &nightWanted)) {
        const int64_t started = MonotonicMs();
        const bool ok = in.nightImageDefault
                            ? LoadImageBitmap(nightSlot.builtinId, nightSlot.surface, nightSlot.builtinName)
                            : LoadImageBitmap(3, nightSlot.surface, nightWanted.c_str());
        FinishLoad(nightSlot, ok, in.nightImageClassic, in.nightImageDefault, in.nightImageFile, nightWanted,
                   started, work);
    }
}

namespace {
// A decode made in advance is worth finishing only if the first pass will
// show the image: once the settings choose another source (the classic
// map, a file, or for the night none), the decode stops within a few dozen
// rows instead of paying for it, and taking a core from the start-up.
// While the settings are still being made no source is chosen, which
// keeps it going; so does a drawing asked for with the built-in image.  A
// later choice of the built-in image decodes it in its pass.
bool BuiltinDayWanted() {
    const GlobeSettingsRecord& s = GlobeSettings;
    return s.dayImageDefault || !(s.dayImageClassic || s.dayImageFile);
}
bool BuiltinNightWanted() {
    const GlobeSettingsRecord& s = GlobeSettings;
    return s.nightImageDefault || !(s.nightImageClassic || s.nightImageFile || s.nightImageHalfDay ||
                                    s.nightImageDarkDay || s.nightImageBlack);
}

bool skipEarly[2] = {false, false};  // day, night; set before the RenderThread starts
}  // namespace

void SkipEarlyDecodes(bool day, bool night) {
    skipEarly[0] = day;
    skipEarly[1] = night;
}

void DecodeBuiltinImagesEarly(void (*alongside)()) {
    // Most runs show the built-in maps, and nothing is drawn before the
    // settings are complete: decoding them now overlaps the rest of the
    // program's start-up.  Anything that fails or is given up here stays
    // quiet and is left to the first pass, which tries again if it needs
    // the image and reports what fails.
    ImageSlot* slots[2] = {&daySlot, &nightSlot};
    bool (*const wanted[2])() = {BuiltinDayWanted, BuiltinNightWanted};
    Decode decodes[2];
    ImageSlot* decoding[2];
    bool created[2] = {false, false};
    int count = 0;
    const int64_t started = MonotonicMs();
    for (int i = 0; i < 2; ++i) {
        ImageSlot& slot = *slots[i];
        // Not even the bitmap: fresh memory costs as much as a good part of
        // the decode, and the pass may never need it.
        if (skipEarly[i]) continue;
        if (!slot.surface->bits) {
            if (CreateImageSurface(slot.surface) != 0) continue;
            created[i] = true;
        }
        slot.state = 0;
        Decode& decode = decodes[count];
        decode = Decode{};
        decode.surface = slot.surface;
        decode.wanted = wanted[i];
        decode.cacheId = slot.builtinId;
        if (BuiltinImageBytes(slot.builtinId, &decode.data, &decode.size) && decode.size > 0) {
            decoding[count++] = &slot;
        }
    }
    // The night map is the smaller file: its thread takes the other job.
    // With one image or none to decode, the other job has a thread to
    // itself, which then starts on the first pass's rows already warm.
    if (alongside && ParallelWidth() >= 2) {
        for (int i = count; i < 2; ++i) decodes[i] = Decode{};
        decodes[1].then = alongside;
        DecodeAll(decodes, 2);
    } else {
        DecodeAll(decodes, count);
        if (alongside) alongside();
    }
    for (int i = 0; i < count; ++i) {
        if (decodes[i].ok) decoding[i]->state = 1;
    }
    if (!GlobeSettings.diag) return;
    const long took = static_cast<long>(MonotonicMs() - started);
    for (int i = 0; i < 2; ++i) {
        if (created[i]) ConsolePrintf("%s", slots[i]->allocated);
        if (slots[i]->state == 1) ConsolePrintf(slots[i]->goodLoad, 1, took);
    }
}

void ForgetLoadedImages() {
    daySlot.state = nightSlot.state = 0;
    daySlot.loadedFile.clear();
    nightSlot.loadedFile.clear();
}
