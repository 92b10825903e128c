// The viewer's resource script against the code that relies on it: the
// colour items must carry the ids the menu setters check, every help item
// needs its title and text, and the zone strings must match the zones that
// quorvel-cli defines.  The script is read as text, one entry per line, the
// way resources/quorvel.rc and the files it includes are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/builtin_zones.h"
#include "core/palette.h"
#include "core/values.h"
#include "shell/menu_state.h"
#include "tests/fake/test_support.h"

namespace {
// QV_SOURCE_DIR comes from the build, so the scripts are read from the source tree whatever the
// current directory is.
const std::string kResources = std::string(QV_SOURCE_DIR) + "/resources/";

// The script with its quoted .rc includes expanded in place.
std::vector<std::string> ScriptLines(const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(kResources + name));
    // Matches only quoted names that end in .rc. An include of a header or in angle brackets stays
    // in the result as an ordinary line.
    static const std::regex include("^#include \"([A-Za-z_]+\\.rc)\"");
    std::string line;
    while (std::getline(in, line)) {
        // getline leaves the CR of a CRLF file in place, and with it neither the comparison with
        // "END" nor the patterns ending in a quote would match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::smatch m;
        if (std::regex_search(line, m, include)) {
            // The call goes as deep as the includes do, and the inner lines take the place of the
            // include line, so the order is that of the full script.
            std::vector<std::string> inner = ScriptLines(m[1]);
            lines.insert(lines.end(), inner.begin(), inner.end());
        } else {
            lines.push_back(line);
        }
    }
    return lines;
}

// The #define lines of the ids header, for the names the script uses.
std::map<std::string, std::string> IdDefines() {
    std::map<std::string, std::string> defines;
    std::istringstream in(ReadFile(kResources + "resource_ids.h"));
    // Takes a name followed by a plain word or number. A value in quotes or parentheses does not
    // match and is left out, so a script line using such a name fails in Evaluate.
    static const std::regex define("^#define (\\w+) (\\w+)");
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, define)) defines[m[1]] = m[2];
    }
    return defines;
}

// An id as the script writes it: numbers and names joined by '+'.
int Evaluate(const std::string& expression, const std::map<std::string, std::string>& defines) {
    int total = 0;
    std::istringstream terms(expression);
    std::string term;
    while (std::getline(terms, term, '+')) {
        // For a term of blanks alone the first erase empties it, and the second then gets npos +
        // 1, which is 0, and is harmless. The empty name is reported as unknown.
        term.erase(0, term.find_first_not_of(' '));
        term.erase(term.find_last_not_of(' ') + 1);
        if (!term.empty() && isdigit(static_cast<unsigned char>(term[0]))) {
            total += std::atoi(term.c_str());
        } else {
            auto it = defines.find(term);
            if (it == defines.end()) {
                // The reported failure is what fails the test. The -1 may still be added into an
                // outer sum, so the number returned means nothing after it.
                ADD_FAILURE() << "unknown name " << term;
                return -1;
            }
            // A name may stand for another name, so its value is evaluated in turn: with BASE
            // defined as 240, BASE+3 gives 243.
            total += Evaluate(it->second, defines);
        }
    }
    return total;
}

// Turns a quoted script string into the characters the program sees: a doubled quote becomes one,
// \n and \t become control characters, up to three octal digits become one byte, and any other
// escaped character stands for itself.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
            out += '"';
            ++i;
        } else if (c == '\\' && i + 1 < text.size()) {
            char e = text[++i];
            if (e == 'n') {
                out += '\n';
            } else if (e == 't') {
                out += '\t';
            } else if (e >= '0' && e <= '7') {
                int value = 0;
                // At most three digits belong to the escape: in \2601 the value is 2 * 64 + 6 * 8
                // + 0 = 176 and the 1 is ordinary text.
                for (int n = 0; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++n, ++i) {
                    value = value * 8 + (text[i] - '0');
                }
                // The loop stopped one past the last digit and the outer loop will step on again,
                // so without this a character would be lost.
                --i;
                out += static_cast<char>(value);
            } else {
                out += e;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// One menu line that has a text and an id; separators have neither and are not kept.
struct MenuItem {
    std::string text;        // as the menu shows it, mnemonic marks removed
    std::string expression;  // the id as written
    int id;
};

// Items stay in a list so that two with the same id both remain to be checked, while strings are
// looked up by id.
struct Script {
    std::vector<MenuItem> items;
    std::map<int, std::string> strings;
};

Script ReadScript(const std::string& name) {
    Script script;
    std::map<std::string, std::string> defines = IdDefines();
    // The first group runs to the last quote that a comma follows, so doubled quotes inside a text
    // stay in it.
    static const std::regex item("^\\s*MENUITEM \"(.*)\", (.+)$");
    static const std::regex entry("^\\s+(\\w+) \"(.*)\"$");
    // Other resources can hold lines shaped like a string entry, so these count only between
    // STRINGTABLE and the next unindented END.
    bool inStrings = false;
    for (const std::string& line : ScriptLines(name)) {
        std::smatch m;
        if (line == "STRINGTABLE") inStrings = true;
        if (line == "END") inStrings = false;
        if (std::regex_match(line, m, item)) {
            std::string text = Unescape(m[1]);
            // The & marks the letter to underline and is not part of the words, which the colour
            // test compares.
            text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
            script.items.push_back({text, m[2], Evaluate(m[2], defines)});
        } else if (inStrings && std::regex_match(line, m, entry)) {
            int id = Evaluate(m[1], defines);
            // A repeated id would otherwise pass unseen, as the later text simply replaces the
            // earlier one in the map.
            EXPECT_EQ(script.strings.count(id), 0u) << "string " << id << " twice";
            script.strings[id] = Unescape(m[2]);
        }
    }
    return script;
}

class ResourceScript : public ::testing::Test {
protected:
    // The script is parsed once and shared by the tests of this suite, so they must leave it
    // unchanged.
    static void SetUpTestSuite() { viewer = new Script(ReadScript("quorvel.rc")); }
    static void TearDownTestSuite() {
        delete viewer;
        viewer = nullptr;
    }
    static Script* viewer;
};
Script* ResourceScript::viewer = nullptr;

TEST_F(ResourceScript, ColourItemsCarryTheIdsTheSettersCheck) {
    struct ColourMenu {
        int base;
        const char* suffix;
        int items;
    };
    // The count holds for ids from base + 1 on. The grid menu has 15 items, 241 to 255, the others
    // 16.
    const ColourMenu menus[] = {
        {240, " grid lines", 15},
        {380, " land", 16},
        {400, " water", 16},
        {420, " background", 16},
    };
    // An empty or barely read script stops here with a clear message instead of failing later on
    // each colour.
    ASSERT_GT(viewer->items.size(), 150u) << "the menu was not read";
    for (const ColourMenu& menu : menus) {
        std::set<int> seen;
        for (const MenuItem& item : viewer->items) {
            // The range is 16 wide for the grid menu too, so an item wrongly given id 256 is seen
            // and spoils the count of 15.
            if (item.id <= menu.base || item.id > menu.base + 16) continue;
            size_t at = item.text.size() - strlen(menu.suffix);
            // The length is tested first: for a text shorter than the suffix, at has wrapped round
            // to a huge number and compare would throw.
            ASSERT_TRUE(item.text.size() > strlen(menu.suffix) && item.text.compare(at, std::string::npos, menu.suffix) == 0)
                << item.text << " has id " << item.id;
            std::string colour = item.text.substr(0, at);
            // Colour names are single words such as DARKBLUE, while the menu writes them with
            // blanks.
            colour.erase(std::remove(colour.begin(), colour.end(), ' '), colour.end());
            int32_t index = ColourFromName(colour.c_str(), 16);
            ASSERT_NE(index, INVALID_VALUE) << item.text;
            EXPECT_EQ(item.id, menu.base + ColourMenuPosition(index)) << item.text;
            EXPECT_TRUE(seen.insert(item.id).second) << item.text << " twice";
        }
        EXPECT_EQ(static_cast<int>(seen.size()), menu.items) << menu.suffix;
    }
}

TEST_F(ResourceScript, DefaultCheckMarksFallOnMenuItems) {
    std::set<int> ids;
    for (const MenuItem& item : viewer->items) ids.insert(item.id);
    ResetMenuGroups();
    for (int group = 0; group < GROUP_COUNT; ++group) {
        // 0 means that the group starts with no mark, so there is no item to look for.
        if (checkedItem[group] != 0) {
            EXPECT_EQ(ids.count(checkedItem[group]), 1u) << checkedItem[group];
        }
    }
}

TEST_F(ResourceScript, EveryHelpIdHasATitleAndAText) {
    std::set<int> helpIds;
    // These even ids must have help even where no menu item carries them; the loop below adds the
    // ones that the menu uses.
    for (int id = 512; id <= 540; id += 2) helpIds.insert(id);
    for (const MenuItem& item : viewer->items) {
        if (item.id >= 500 && item.id < 600 && item.id != 501) helpIds.insert(item.id);
    }
    for (int id : helpIds) {
        EXPECT_EQ(id % 2, 0) << id;  // the text is the next string
        // Checked before any [] on the map, which would add an empty string for a missing id to
        // the shared script.
        ASSERT_EQ(viewer->strings.count(id), 1u) << "title " << id;
        ASSERT_EQ(viewer->strings.count(id + 1), 1u) << "text " << id + 1;
        // The help box reads titles into 256 characters and texts into 998.
        EXPECT_LE(viewer->strings[id].size(), 256u) << id;
        EXPECT_LE(viewer->strings[id + 1].size(), 998u) << id + 1;
        EXPECT_FALSE(viewer->strings[id + 1].empty()) << id + 1;
    }
}

TEST_F(ResourceScript, ZoneStringsAreTheBuiltinZones) {
    for (int i = 0; i < kBuiltinZoneCount; ++i) {
        // Zone number i is string 600 + i, so the order of the strings must follow the order of
        // the built-in table.
        ASSERT_EQ(viewer->strings.count(600 + i), 1u) << 600 + i;
        EXPECT_EQ(viewer->strings[600 + i], kBuiltinZoneLines[i]) << 600 + i;
        // Start-up reads each line into 193 characters behind "zoneq ".
        EXPECT_LE(viewer->strings[600 + i].size(), 193u) << 600 + i;
    }
    // Start-up stops at the first missing id.
    EXPECT_EQ(viewer->strings.count(600 + kBuiltinZoneCount), 0u);
}

TEST(LauncherResourceScript, NamesTheProgram) {
    // The second script goes through the same reader, so the layout rules of one entry per line
    // hold for it as well.
    Script saver = ReadScript("saver.rc");
    ASSERT_EQ(saver.strings.count(1), 1u);
    EXPECT_EQ(saver.strings[1], "Quorvel");
}
}  // namespace
