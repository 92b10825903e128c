#include "render/image_cache.h"

#include <cstring>
#include <string>

#include "platform/cache_folder.h"
#include "platform/files.h"
#include "platform/image_decode.h"
#include "platform/profile.h"
#include "platform/surface.h"

namespace {
const char kMagic[8] = {'Q', 'V', 'I', 'M', 'A', 'G', 'E', '1'};
const size_t kHeaderSize = 16;  // the magic, then the key, little-endian
const size_t kPixelBytes = static_cast<size_t>(IMAGE_STRIDE) * IMAGE_HEIGHT;

// Never destroyed: a decode thread may still ask for it while the process
// runs its exit.
std::string& chosenFolder = *new std::string;
bool folderChosen = false;

uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

// The decoder, the image and the bitmap's size, then the encoded bytes
// eight at a time: this tells a changed built-in image from the one an
// entry was made from, and runs on every start, so it must cost next to
// nothing beside the read it saves.  No defence against a forged entry is
// needed: whoever can write the user's cache folder can change far more.
uint64_t KeyOf(int id, const uint8_t* encoded, size_t size) {
    uint64_t h = Mix(ImageDecoderIdentity() ^ (uint64_t(id) << 48) ^ (uint64_t(IMAGE_WIDTH) << 32) ^
                     (uint64_t(IMAGE_HEIGHT) << 16));
    h = Mix(h ^ size);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, encoded + i, 8);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    uint64_t tail = 0;
    if (size > i) std::memcpy(&tail, encoded + i, size - i);
    return Mix(h ^ tail);
}

void Header(uint64_t key, uint8_t* header) {
    std::memcpy(header, kMagic, sizeof kMagic);
    for (int i = 0; i < 8; ++i) header[8 + i] = static_cast<uint8_t>(key >> (8 * i));
}

bool EntryPath(int id, bool make, std::string* path) {
    std::string folder;
    if (folderChosen) {
        folder = chosenFolder;
        if (folder.empty()) return false;
    } else if (!UserCacheFolder(&folder, make)) {
        return false;
    }
    *path = folder + (id == 1 ? "/day-image.bin" : "/night-image.bin");
    return true;
}
}  // namespace

void UseImageCacheFolder(const char* folder) {
    folderChosen = folder != nullptr;
    chosenFolder = folder ? folder : "";
}

bool LoadCachedImage(int id, const uint8_t* encoded, size_t size, ImageSurface* surface) {
    std::string path;
    if (!EntryPath(id, false, &path)) return false;
    RegularFile file;
    if (!OpenRegularFile(path.c_str(), &file)) return false;
    uint8_t expected[kHeaderSize], found[kHeaderSize];
    Header(KeyOf(id, encoded, size), expected);
    const bool ok =
        file.size == kHeaderSize + kPixelBytes && ReadRegularFile(&file, found, kHeaderSize) == kHeaderSize &&
        std::memcmp(found, expected, kHeaderSize) == 0 && FillImageFromFile(surface, &file, kHeaderSize);
    CloseRegularFile(&file);
    return ok;
}

void StoreCachedImage(int id, const uint8_t* encoded, size_t size, const uint8_t* bits) {
    std::string path;
    if (!EntryPath(id, true, &path)) return;
    uint8_t header[kHeaderSize];
    Header(KeyOf(id, encoded, size), header);
    std::string bytes;
    bytes.reserve(kHeaderSize + kPixelBytes);
    bytes.append(reinterpret_cast<const char*>(header), kHeaderSize);
    bytes.append(reinterpret_cast<const char*>(bits), kPixelBytes);
    ReplaceProfileFile(path.c_str(), bytes);
}
