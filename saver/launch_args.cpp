/*
 * The preview test scans a bounded copy of the tail word by word, while the directory cut edits
 * the caller's buffer in place.
 */
#include "saver/launch_args.h"

#include <cstring>

#include "core/words.h"

namespace {
const size_t kTailLimit = 255;
}

std::string CopyCommandTail(const char* tail) {
    // Building a std::string from a null pointer is undefined, so null becomes empty text.
    std::string copy = tail ? tail : "";
    if (copy.size() > kTailLimit) copy.resize(kTailLimit);
    return copy;
}

bool IsPreviewRequest(const char* tail) {
    std::string copy = CopyCommandTail(tail);
    WordCursor cursor{copy.c_str()};
    for (;;) {
        std::string word = NextWord(cursor);
        if (word.empty()) return false;
        if ((word[0] == '/' || word[0] == '-') && word.size() > 1 && (word[1] == 'p' || word[1] == 'P')) return true;
    }
}

void StripToDirectory(char* path) {
    size_t length = std::strlen(path);
    // "C:\Apps\Q.exe" is cut at index 7, leaving "C:\Apps".
    for (size_t i = length; i > 3; --i) {
        if (path[i - 1] == '\\') {
            path[i - 1] = 0;
            return;
        }
    }
    // Shorter text stays whole; index 3 could lie past its terminator.
    if (length > 3) path[3] = 0;
}
