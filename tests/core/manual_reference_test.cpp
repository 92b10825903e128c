// The manual's command reference and the interpreter must not drift apart:
// every command, SET item and QUERY item the interpreter's tables hold is in
// the reference, and every one the reference's tables name is known to the
// interpreter.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "core/command_names.h"
#include "tests/fake/test_support.h"

namespace {
std::string Manual() { return ReadFile(QV_SOURCE_DIR "/docs/manual.md"); }

// The text of the section under the heading "## title", up to the next
// heading of the same or a higher level.
std::string Section(const std::string& manual, const std::string& title) {
    std::string heading = "\n## " + title + "\n";
    size_t start = manual.find(heading);
    if (start == std::string::npos) return "";
    start += heading.size();
    size_t end = manual.find("\n#", start);
    return manual.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The upper-case words in backquotes in the first cell of each table row;
// with firstWordOnly, only the first word of each such quote (a command's
// syntax begins with its command word).
std::vector<std::string> FirstCellWords(const std::string& section, bool firstWordOnly) {
    std::vector<std::string> words;
    const std::regex row("\n\\| ([^|]*) \\|");
    const std::regex quoted("`([A-Z][A-Z0-9]*)( [^`]*)?`");
    for (std::sregex_iterator r(section.begin(), section.end(), row), end; r != end; ++r) {
        std::string cell = (*r)[1];
        for (std::sregex_iterator q(cell.begin(), cell.end(), quoted); q != end; ++q) {
            if (!firstWordOnly && (*q)[2].matched) continue;
            words.push_back((*q)[1]);
        }
    }
    return words;
}

bool Contains(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

struct Part {
    const char* section;
    std::vector<std::string> (*known)();
    bool syntax;  // the first cells are commands with their syntax
};

const Part kParts[] = {
    {"Commands", CommandWords, true},
    {"SET items", SetItemWords, false},
    {"QUERY and EXTRACT items", QueryItemWords, false},
};

TEST(ManualReference, NamesEveryWordTheInterpreterKnows) {
    std::string manual = Manual();
    ASSERT_FALSE(manual.empty()) << "docs/manual.md cannot be read";
    for (const Part& part : kParts) {
        std::string section = Section(manual, part.section);
        ASSERT_FALSE(section.empty()) << "no section '" << part.section << "'";
        std::vector<std::string> listed = FirstCellWords(section, part.syntax);
        std::vector<std::string> known = part.known();
        ASSERT_FALSE(known.empty()) << part.section;
        for (const std::string& word : known) {
            EXPECT_TRUE(Contains(listed, word)) << part.section << ": " << word << " is missing from the manual";
        }
    }
}

TEST(ManualReference, NamesNothingTheInterpreterDoesNotKnow) {
    std::string manual = Manual();
    for (const Part& part : kParts) {
        std::vector<std::string> known = part.known();
        for (const std::string& word : FirstCellWords(Section(manual, part.section), part.syntax)) {
            EXPECT_TRUE(Contains(known, word))
                << part.section << ": the manual names " << word << ", which the interpreter does not know";
        }
    }
}
}  // namespace
