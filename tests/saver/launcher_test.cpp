/*
 * Checks how the launcher finds and accepts the viewer's path, recognises a preview request and
 * cuts a path down to its directory. The three registry functions are defined here over one shared
 * record, which a test fills before calling ReadViewerPath and reads afterwards to see what was
 * asked for. Because that record outlives each test, it has to be reset before every use. The
 * remaining tests are tables of inputs and expected answers that do not touch the registry.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "saver/exe_path.h"
#include "saver/launch_args.h"
#include "saver/registry_seam.h"

// A recording registry in place of the real one: one key holding one value.
namespace {
// The first four fields are what a test sets up; the last three are what the calls leave behind.
// openKeys is a balance of opens and closes: a forgotten close leaves 1, and closing a key that
// was never opened leaves -1.
struct FakeRegistry {
    bool keyPresent = true;
    bool valuePresent = true;
    uint32_t type = kRegSz;
    std::string data;
    std::string openedKey;
    uint32_t openedAccess = 0;
    int openKeys = 0;
} registry;
}  // namespace

bool OpenMachineKey(const char* subkey, uint32_t access, uintptr_t* key) {
    // Recorded before the refusal below, so the request can be seen even when the key is missing.
    // The open count rises only on success.
    registry.openedKey = subkey;
    registry.openedAccess = access;
    if (!registry.keyPresent) return false;
    ++registry.openKeys;
    *key = 42;
    return true;
}

// On entry size is the room in the buffer, on success the number of bytes stored. The data is
// copied as it stands, with no zero added, so the caller has to cope with a string that was stored
// without one.
bool QueryKeyValue(uintptr_t key, const char* name, uint32_t* type, unsigned char* data, uint32_t* size) {
    if (key != 42 || !registry.valuePresent || std::strcmp(name, "exePath") != 0) return false;
    // As Windows does: a value larger than the room is not read at all.
    if (registry.data.size() > *size) return false;
    std::memcpy(data, registry.data.data(), registry.data.size());
    *size = static_cast<uint32_t>(registry.data.size());
    *type = registry.type;
    return true;
}

void CloseMachineKey(uintptr_t key) {
    if (key == 42) --registry.openKeys;
}

namespace {

// Wine runs every program as administrator, so a launcher asking for full
// access would still read the key there: only this test can catch it.
TEST(ViewerPath, OpensTheKeyForReadingOnly) {
    registry = FakeRegistry{};
    // The path has 22 characters; the length of 23 takes in the closing zero, as a registry string
    // is normally stored.
    registry.data = std::string("C:\\Quorvel\\Quorvel.exe", 23);
    char path[kViewerPathSize];
    ASSERT_TRUE(ReadViewerPath(path));
    EXPECT_EQ(registry.openedKey, "Software\\Quorvel\\Quorvel");
    EXPECT_EQ(registry.openedAccess, kKeyQueryValue);
    EXPECT_EQ(registry.openKeys, 0) << "the key is closed again";
}

TEST(ViewerPath, AcceptsOnlyAPlainStringThatFits) {
    // Has to outlive the table, whose expected values point into it.
    const std::string p255(255, 'x');
    struct Case {
        const char* name;
        bool keyPresent, valuePresent;
        uint32_t type;
        std::string data;
        const char* expected;  // null: refused
    } cases[] = {
        {"terminated", true, true, kRegSz, std::string("C:\\Q\\Quorvel.exe\0", 17), "C:\\Q\\Quorvel.exe"},
        {"written without its zero", true, true, kRegSz, "C:\\Q\\Quorvel.exe", "C:\\Q\\Quorvel.exe"},
        {"longest that fits", true, true, kRegSz, p255 + std::string(1, '\0'), p255.c_str()},
        {"255 characters, no zero", true, true, kRegSz, p255, p255.c_str()},
        {"256 characters, no room for the zero", true, true, kRegSz, std::string(256, 'x'), nullptr},
        {"larger than the buffer", true, true, kRegSz, std::string(300, 'x'), nullptr},
        {"empty", true, true, kRegSz, std::string("\0", 1), nullptr},
        {"no bytes", true, true, kRegSz, "", nullptr},
        {"expandable string", true, true, 2, std::string("C:\\Q.exe\0", 9), nullptr},
        {"binary", true, true, 3, "C:\\Q.exe", nullptr},
        {"number", true, true, 4, std::string("\1\0\0\0", 4), nullptr},
        {"no value", true, false, kRegSz, "", nullptr},
        {"no key", false, false, kRegSz, "", nullptr},
    };
    for (const Case& c : cases) {
        // Starts each case from the defaults, so no count or data is carried over from the one
        // before.
        registry = FakeRegistry{};
        registry.keyPresent = c.keyPresent;
        registry.valuePresent = c.valuePresent;
        registry.type = c.type;
        registry.data = c.data;
        char path[kViewerPathSize];
        // With the buffer full of 'g', a path returned without its closing zero would run on into
        // the filler and fail the comparison, where a buffer that happened to hold zeros would
        // hide it.
        std::memset(path, 'g', sizeof path);
        bool ok = ReadViewerPath(path);
        EXPECT_EQ(ok, c.expected != nullptr) << c.name;
        // A wrong verdict has already been reported above; the text is compared only when there is
        // both a path and something to compare it with.
        if (ok && c.expected) {
            EXPECT_STREQ(path, c.expected) << c.name;
        }
        // Holds for the refused cases too: a key that was opened is closed on each way out, and
        // one that failed to open is not closed.
        EXPECT_EQ(registry.openKeys, 0) << c.name;
    }
}

// The accepted paths end in ".exe" in either case with a name before it. The launcher's own path
// is refused however it is spelt, with other case or forward slashes, since starting it would have
// the launcher start itself again.
TEST(ViewerPath, OnlyAProgramOtherThanTheLauncherIsStarted) {
    const char own[] = "C:\\Windows\\System32\\QuorvelSaver.exe";
    const struct {
        const char* path;
        bool allowed;
    } cases[] = {
        {"C:\\Quorvel\\Quorvel.exe", true},
        {"C:\\Quorvel\\QUORVEL.EXE", true},
        {"C:\\Windows\\System32\\QuorvelSaver.exe", false},
        {"c:/windows/system32/quorvelsaver.EXE", false},
        {"C:\\Quorvel\\start.bat", false},
        {"C:\\Quorvel\\start.cmd", false},
        {"C:\\Windows\\System32\\QuorvelSaver.scr", false},
        {"C:\\Quorvel\\Quorvel.exe.lnk", false},
        {"C:\\Quorvel\\.exe", false},
        {"exe", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ViewerPathAllowed(c.path, own), c.allowed) << c.path;
}

TEST(LaunchArgs, PreviewDetection) {
    // 253 letters and " /p" make 256 characters; cut to 255, the tail ends in " /" and the switch
    // letter is gone. With 250 letters the whole is 253 characters long and the switch survives.
    const std::string farAway = std::string(253, 'a') + " /p";  // the cut leaves only the "/"
    struct Case {
        std::string tail;
        bool preview;
    } cases[] = {
        {"/p 1234", true},
        {"-P 1234", true},
        {"/P:1234", true},
        {"/preview", true},
        {"FULLSCREEN  /p 99", true},
        {"/s", false},
        {"/c:1234", false},
        {"/c 1234", false},
        {"", false},
        {"p 5", false},
        {"x/p 5", false},
        {"/s/p", false},
        {"/", false},
        {farAway, false},
        {std::string(250, 'a') + " /p", true},
    };
    // The switch has to begin a word, so "x/p" and "/s/p" do not count, but what follows the
    // letter does not matter: "/P:1234" and "/preview" both do.
    for (const Case& c : cases) EXPECT_EQ(IsPreviewRequest(c.tail.c_str()), c.preview) << c.tail;
    EXPECT_FALSE(IsPreviewRequest(nullptr));
    EXPECT_EQ(CopyCommandTail(std::string(300, 'a').c_str()).size(), 255u);
}

// The root of a drive keeps its backslash, since "C:" alone would mean the current directory on
// that drive. A name without any backslash is cut to its first three characters, the length of
// "C:\", which is how "Quo" comes about; "C:" and the empty string are shorter and stay as they
// are.
TEST(LaunchArgs, StripToDirectory) {
    struct Case {
        const char* path;
        const char* directory;
    } cases[] = {
        {"C:\\Programs\\Quorvel.exe", "C:\\Programs"},
        {"C:\\Quorvel.exe", "C:\\"},
        {"C:\\A\\B\\", "C:\\A\\B"},
        {"\\\\server\\share\\Quorvel.exe", "\\\\server\\share"},
        {"Quorvel.exe", "Quo"},
        {"C:\\", "C:\\"},
        {"C:", "C:"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char buffer[kViewerPathSize];
        // The path is shortened in place, so each case needs a writable copy.
        std::strcpy(buffer, c.path);
        StripToDirectory(buffer);
        EXPECT_STREQ(buffer, c.directory) << c.path;
    }
}

}  // namespace
