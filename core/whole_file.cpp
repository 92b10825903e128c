/*
 * Checks a file's size before allocating, then reads it in one go and closes it on each path after
 * a successful open.
 */
#include "core/whole_file.h"

#include "platform/files.h"

WholeFileResult ReadWholeFile(const char* path, uint64_t limit, bool allowEmpty, size_t padding,
                              std::vector<uint8_t>* bytes) {
    RegularFile file;
    if (!OpenRegularFile(path, &file)) return WHOLE_FILE_NOT_OPENED;
    if (file.size > limit || (file.size == 0 && !allowEmpty)) {
        CloseRegularFile(&file);
        return WHOLE_FILE_BAD_SIZE;
    }
    const size_t size = static_cast<size_t>(file.size);
    // Zero-filled in advance, so the padding stays zero; a short read leaves this buffer behind.
    bytes->assign(size + padding, 0);
    const size_t got = ReadRegularFile(&file, bytes->data(), size);
    CloseRegularFile(&file);
    return got == size ? WHOLE_FILE_OK : WHOLE_FILE_NOT_READ;
}
