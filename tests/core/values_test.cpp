/*
 * Feeds tables of words to the readers of degrees, integers, decimals and times and compares each
 * result with a value worked out by hand. The constant X stands in the tables for a refused word,
 * so good and bad input share one loop. The remaining tests cover the way back from number to
 * text, colour names, file names and wide text. Those on file names also read the captured console
 * output, which has to be emptied before the call whose message is compared.
 */
#include <gtest/gtest.h>

#include "core/palette.h"
#include "core/values.h"
#include "tests/fake/recorder.h"

namespace {
const int32_t X = INVALID_VALUE;

struct DegreesCase {
    const char* word;
    // Either one of the two axis constants or a plain limit in thousandths: with 18000 the word
    // "18" passes, "18.001" is refused, and so is a compass letter.
    int32_t kind;
    int32_t expected;
};

// Fractions are cut, not rounded: 12 degrees 30'15" is 12504.16 thousandths and gives 12504.
// Without a separator, digits after the third are minutes, so "1234" is 123 degrees 4 minutes,
// 123066. A minus and a southern letter cancel out: "-10S" is 10000.
TEST(ParseDegrees, AcceptsOnlyTheStatedForms) {
    // Literals are split after \xB0 because a hex escape would run on into the digits that follow
    // it.
    const DegreesCase cases[] = {
        {"51.5N", DEGREES_LATITUDE, 51500},     {"51.5N", DEGREES_LONGITUDE, X},
        {"0\xB0" "30'", DEGREES_LATITUDE, 500}, {"12\xB0" "30'15\"", DEGREES_LATITUDE, 12504},
        {"10o30", DEGREES_LATITUDE, 10500},     {"10O30", DEGREES_LATITUDE, 10500},
        {"-10S", DEGREES_LATITUDE, 10000},      {"10s", DEGREES_LATITUDE, -10000},
        {"90.001", DEGREES_LATITUDE, X},        {"90", DEGREES_LATITUDE, 90000},
        {"180", DEGREES_LONGITUDE, 180000},     {"180.001", DEGREES_LONGITUDE, X},
        {"170W", DEGREES_LONGITUDE, -170000},   {"1.2345", DEGREES_LATITUDE, X},
        {"12\xB0" "60'", DEGREES_LATITUDE, X},  {"1234", DEGREES_LONGITUDE, 123066},
        {"N", DEGREES_LATITUDE, X},             {"", DEGREES_LATITUDE, X},
        {"-", DEGREES_LATITUDE, X},             {"-5", 18000, -5000},
        {"18", 18000, 18000},                   {"18.001", 18000, X},
        {"5N", 18000, X},                       {".5", DEGREES_LATITUDE, X},
        {".", DEGREES_LATITUDE, X},             {"7.", DEGREES_LATITUDE, 7000},
        {".05", DEGREES_LATITUDE, X},           {"1.05", DEGREES_LATITUDE, 1050},
        {"45.5S", DEGREES_LATITUDE, -45500},    {"1.5NN", DEGREES_LATITUDE, X},
        {"1N5", DEGREES_LATITUDE, X},           {"12\xB0" "30'15\"1", DEGREES_LONGITUDE, X},
        {"1234567890", DEGREES_LONGITUDE, X},   {"+5", DEGREES_LATITUDE, 5000},
        {"0o50'", 18000, 833},                  {"12\xB0", DEGREES_LATITUDE, 12000},
        {"1 2", DEGREES_LATITUDE, X},
    };
    for (const DegreesCase& c : cases) {
        EXPECT_EQ(ParseDegrees(c.word, c.kind), c.expected) << "'" << c.word << "' kind " << c.kind;
    }
}

struct NumberCase {
    const char* word;
    // The unit depends on the test: whole numbers, thousandths or seconds.
    int32_t expected;
};

// Nine digits fit an int32_t whatever they are, so the digit count alone rules out overflow;
// "1234567890" is refused although it would fit.
TEST(ParseInteger, NineDigitsAndASign) {
    const NumberCase cases[] = {{"+7", 7},       {"-7", -7}, {"123456789", 123456789}, {"1234567890", X},
                                {"12a", X},      {"1 2", X}, {"", X},                  {" ", X},
                                {"+", X},        {"0", 0},   {"-0", 0},                {"007", 7}};
    for (const NumberCase& c : cases) EXPECT_EQ(ParseInteger(c.word), c.expected) << "'" << c.word << "'";
}

// A lone point reads as 0 here, and ".5" is accepted, while ParseDegrees refuses both.
TEST(ParseThousandths, SixDigitsPointThree) {
    const NumberCase cases[] = {{"49.999", 49999}, {"123456.789", 123456789}, {"1234567", X}, {"1.2345", X},
                                {"12.5", 12500},   {".5", 500},               {"7.", 7000},   {".", 0},
                                {"-2.5", -2500},   {"+", X},                  {"", X},        {"1.2.3", X},
                                {"1e3", X}};
    for (const NumberCase& c : cases) EXPECT_EQ(ParseThousandths(c.word), c.expected) << "'" << c.word << "'";
}

TEST(FormatThousandths, DropsTrailingZeros) {
    EXPECT_EQ(FormatThousandths(15000), "15");
    EXPECT_EQ(FormatThousandths(833), "0.833");
    EXPECT_EQ(FormatThousandths(-500), "-0.5");
    EXPECT_EQ(FormatThousandths(0), "0");
    // The lowest value whose negation still fits an int32_t.
    EXPECT_EQ(FormatThousandths(INT32_MIN + 1), "-2147483.647");
}

TEST(FormatThousandths, RoundTripsThroughTheReader) {
    // The whole range the reader accepts, sampled densely at both ends.
    for (int64_t v = -999999999; v <= 999999999; v += (v > -2000 && v < 2000) ? 1 : 9973) {
        int32_t value = static_cast<int32_t>(v);
        // ASSERT ends the test at the first mismatch instead of reporting thousands.
        ASSERT_EQ(ParseThousandths(FormatThousandths(value).c_str()), value) << value;
    }
    // The last stride of 9973 ends short of the upper limit, so that value gets its own check.
    EXPECT_EQ(ParseThousandths(FormatThousandths(999999999).c_str()), 999999999);
}

// Missing parts count as zero from the right: "5" is five hours, 18000 seconds, and "1:5:3" is
// 3600 + 300 + 3 = 3903. The day's end, 24:00:00, is still accepted, one second more is not.
TEST(ParseTime, HoursMinutesSeconds) {
    const NumberCase cases[] = {{"+1:30", 5400}, {"1:5:3", 3903}, {"12:60", X},   {"123", X},     {"1::2", X},
                                {"5", 18000},    {"0:5", 300},    {"0:0:5", 5},   {"24", 86400},  {"24:00:00", 86400},
                                {"24:00:01", X}, {"-1", -3600},   {"1:2:3:4", X}, {"1:", X},      {"", X},
                                {"a", X},        {"00:59:59", 3599}};
    for (const NumberCase& c : cases) EXPECT_EQ(ParseTime(c.word), c.expected) << "'" << c.word << "'";
}

TEST(Colours, NamesAndThresholds) {
    EXPECT_EQ(ColourFromName("PALEGREY", 15), X);
    EXPECT_EQ(ColourFromName("palegrey", 16), 7);
    EXPECT_EQ(ColourFromName("Black", 15), 0);
    EXPECT_EQ(ColourFromName("Black", 8), X);
    EXPECT_EQ(ColourFromName("darkturquoise", 10), 3);
    EXPECT_EQ(ColourFromName("darkblue", 9), X);
    EXPECT_EQ(ColourFromName("magenta", 1), 13);
    EXPECT_EQ(ColourFromName("colour", 16), X);
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(ColourFromName(ColourName(i), 16), i);
    // An index out of range yields empty text rather than a null pointer.
    EXPECT_STREQ(ColourName(16), "");
    EXPECT_STREQ(ColourName(-1), "");
}

TEST(FileNames, DefaultExtensionAndStripping) {
    std::string name = "demo";
    EXPECT_EQ(AddDefaultExtension(name, "qvm"), 1);
    EXPECT_EQ(name, "demo.qvm");
    name = "my.dir\\demo";
    // The dot in the folder name is enough for the name to be left alone.
    EXPECT_EQ(AddDefaultExtension(name, "qvm"), 0);
    EXPECT_EQ(name, "my.dir\\demo");

    // Drops earlier console text, so the comparison below sees this call's message only.
    TakeConsoleOutput();
    name = std::string(257, 'a');
    EXPECT_EQ(AddDefaultExtension(name, "qvm"), -1);
    EXPECT_EQ(name.size(), 257u);
    EXPECT_EQ(TakeConsoleOutput(), "No room to add default extension .qvm\n");
    // With ".qvm" this makes 260 characters, the longest result accepted; 257 would make 261.
    name = std::string(256, 'a');
    EXPECT_EQ(AddDefaultExtension(name, "qvm"), 1);

    std::string path = "C:\\Quorvel\\Quorvel.exe";
    StripFileName(path);
    EXPECT_EQ(path, "C:\\Quorvel");
    path = "/opt/quorvel/quorvel-cli";
    StripFileName(path);
    EXPECT_EQ(path, "/opt/quorvel");
    // Without a separator the whole text is the file name, and nothing remains.
    path = "quorvel.exe";
    StripFileName(path);
    EXPECT_EQ(path, "");
}

TEST(FileNames, NarrowFromWideKeepsLowBytes) {
    // 0x20AC does not fit a byte: its high half is dropped and 0xAC stays.
    const uint16_t wide[] = {'G', 'M', 'T', 0x20AC, 0};
    EXPECT_EQ(NarrowFromWide(wide), std::string("GMT\xAC"));
    EXPECT_STREQ(OnOffText(2), "ON");
    EXPECT_STREQ(OnOffText(0), "OFF");
}
}  // namespace
