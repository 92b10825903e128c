// Opening the files a user names: only regular files count, and nothing
// may block or allocate without bound on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values.h"
#include "core/whole_file.h"
#include "tests/core/unusual_paths.h"
#include "tests/fake/test_support.h"

namespace {
struct FileCase {
    const char* what;
    std::string path;
    bool exists;           // FileExists
    WholeFileResult read;  // ReadWholeFile with a limit of 8 bytes, empty files refused
};

TEST(UserFiles, OnlyReadableRegularFilesCount) {
    const std::string plain = ScratchPath("uf-plain.txt");
    const std::string empty = ScratchPath("uf-empty.txt");
    const std::string large = ScratchPath("uf-large.txt");
    const std::string folder = ScratchPath("uf-folder.jpg");
    const std::string fifo = ScratchPath("uf-fifo.jpg");
    WriteFile(plain, "abc");
    WriteFile(empty, "");
    WriteFile(large, "123456789");
    ASSERT_TRUE(MakeFolder(folder));
    const bool haveFifo = MakeFifo(fifo);

    std::vector<FileCase> cases = {
        {"plain", plain, true, WHOLE_FILE_OK},
        {"leading spaces", "   " + plain, true, WHOLE_FILE_NOT_OPENED},  // only FileExists skips them
        {"empty", empty, true, WHOLE_FILE_BAD_SIZE},
        {"over the limit", large, true, WHOLE_FILE_BAD_SIZE},
        {"missing", ScratchPath("uf-missing.txt"), false, WHOLE_FILE_NOT_OPENED},
        {"folder", folder, false, WHOLE_FILE_NOT_OPENED},
        // A device: the one of either kind of system, the other's is missing.
        {"null device", "/dev/null", false, WHOLE_FILE_NOT_OPENED},
        {"NUL device", "NUL", false, WHOLE_FILE_NOT_OPENED},
    };
    // Without a writer, opening a FIFO for reading would wait for ever.
    if (haveFifo) cases.push_back({"fifo", fifo, false, WHOLE_FILE_NOT_OPENED});

    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FileExists(c.path.c_str()), c.exists);
        std::vector<uint8_t> bytes;
        EXPECT_EQ(ReadWholeFile(c.path.c_str(), 8, false, 1, &bytes), c.read);
    }
}

TEST(UserFiles, WholeFileHasItsPaddingAndMayBeEmptyWhenAllowed) {
    const std::string plain = ScratchPath("uf-padded.txt");
    WriteFile(plain, "abc");
    std::vector<uint8_t> bytes(3, 0xFF);
    ASSERT_EQ(ReadWholeFile(plain.c_str(), 3, false, 2, &bytes), WHOLE_FILE_OK);  // exactly the limit
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 'c', 0, 0}));

    const std::string empty = ScratchPath("uf-empty-allowed.txt");
    WriteFile(empty, "");
    ASSERT_EQ(ReadWholeFile(empty.c_str(), 3, true, 1, &bytes), WHOLE_FILE_OK);
    EXPECT_EQ(bytes, std::vector<uint8_t>{0});
}
}  // namespace
