#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Reading a user's file whole: images and command lists.
enum WholeFileResult {
    WHOLE_FILE_OK = 0,
    WHOLE_FILE_NOT_OPENED,  // missing, unreadable, or no regular file (a folder, a FIFO)
    WHOLE_FILE_BAD_SIZE,    // larger than the limit, or empty when that is not allowed
    WHOLE_FILE_NOT_READ,    // shorter than its size said, or the read failed
};

// The whole file into bytes, followed by `padding` zero bytes that are not
// part of it.  Files above limit bytes are refused before anything is
// allocated, so that a huge (or sparse) file costs nothing.
WholeFileResult ReadWholeFile(const char* path, uint64_t limit, bool allowEmpty, size_t padding,
                              std::vector<uint8_t>* bytes);
