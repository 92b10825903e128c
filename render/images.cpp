// The day and night images: loading the built-in pictures or image files
// into the 2048 x 1024 bitmaps, and keeping them current pass by pass.
#include <cstdio>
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
#include "render/image_scale.h"
#include "render/images.h"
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

bool LoadImageBitmap(int id, ImageSurface* surface, const char* name) {
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::vector<uint8_t> fileBytes;
    if (id == 1 || id == 2) {
        if (!BuiltinImageBytes(id, &data, &size)) {
            ConsolePrintf("Cannot find resource image %s\n", name);
            return false;
        }
        if (size == 0) {
            RenderAlert("Size 0 for '%s'", name);
            return false;
        }
    } else if (id == 3) {
        if (!ReadImageFile(name, fileBytes)) return false;
        data = fileBytes.data();
        size = fileBytes.size();
    } else {
        RenderAlert("Unknown image ID: %d\n", id);
        return false;
    }
    // Kept from load to load (only the RenderThread loads): fresh pixel
    // memory costs more than decoding into memory already there.
    static DecodedImage image;
    std::string reason;
    if (!DecodeImage(data, size, &image, &reason)) {
        if (GlobeSettings.diag) ConsolePrintf("Decoding '%s' failed: %s\n", name, reason.c_str());
        RenderAlert("Cannot create picture for '%s'", name);
        return false;
    }
    ScaleIntoImageBitmap(image, surface->bits);
    return true;
}

namespace {
// One image, day or night, for the pass.  The switches are the pass's copies.
void PrepareImage(ImageSlot& slot, uint8_t& classic, uint8_t& wantDefault, uint8_t& wantFile, const SharedText& path,
                  WorkFlags& work) {
    if (!wantDefault && !wantFile) return;
    auto fallBack = [&]() {
        wantDefault = wantFile = 0;
        classic = 1;
        ExecuteCommand(slot.classicCommand);
    };
    if (!slot.surface->bits) {
        if (int32_t code = CreateImageSurface(slot.surface)) {
            RenderAlert(slot.createError, static_cast<long>(code));
            fallBack();
            return;
        }
        if (GlobeSettings.diag) ConsolePrintf("%s", slot.allocated);
    }
    std::string wanted = wantFile ? path.Get() : std::string();
    if (wantFile) {
        if (!KeywordEquals(wanted.c_str(), slot.loadedFile.c_str())) {
            slot.state = 0;
        } else {
            // A file rewritten since it was loaded is loaded again.
            uint64_t written;
            if (FileLastWriteTime(wanted.c_str(), &written) && written != slot.fileTime) slot.state = 0;
        }
    }
    if ((wantDefault && slot.state == 1) || (wantFile && slot.state == 2)) return;

    slot.state = 0;
    int64_t started = MonotonicMs();
    if (wantDefault) {
        if (LoadImageBitmap(slot.builtinId, slot.surface, slot.builtinName)) slot.state = 1;
    } else if (LoadImageBitmap(3, slot.surface, wanted.c_str())) {
        slot.state = 2;
        slot.loadedFile = wanted;
        if (!FileLastWriteTime(wanted.c_str(), &slot.fileTime)) slot.fileTime = 0;
    }
    if (slot.state == 0) {
        fallBack();
        return;
    }
    work.surfaceDue = true;
    work.resumeRows = 0;
    if (GlobeSettings.diag) ConsolePrintf(slot.goodLoad, slot.state, static_cast<long>(MonotonicMs() - started));
}
}  // namespace

void PrepareSurfaceImages(PassInputs& in, WorkFlags& work) {
    PrepareImage(daySlot, in.dayImageClassic, in.dayImageDefault, in.dayImageFile, GlobeSettings.dayImagePath, work);
    PrepareImage(nightSlot, in.nightImageClassic, in.nightImageDefault, in.nightImageFile,
                 GlobeSettings.nightImagePath, work);
}

void ForgetLoadedImages() {
    daySlot.state = nightSlot.state = 0;
    daySlot.loadedFile.clear();
    nightSlot.loadedFile.clear();
}
