/*
 * Converts between command text and the fixed-point integers the settings use, and holds a few
 * helpers for file names. Angles and decimals are carried as thousandths, times as seconds. The
 * parsers take an optional sign, build the magnitude from a bounded number of digits so that it
 * cannot overflow, and apply the sign last. They reject a word as a whole instead of using its
 * valid beginning.
 */
#include "core/values.h"

#include <cstdio>
#include <cstring>

#include "core/settings.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The letter o stands in for the degree sign. The cast matters where char is signed, because 0xB0
// would otherwise compare as a negative number.
bool IsDegreeSign(char c) { return static_cast<unsigned char>(c) == 0xB0 || c == 'o' || c == 'O'; }
}  // namespace

// Accepts decimal degrees ("12.5" gives 12500), marked fields (12o30'15" gives 12504) or bare
// digits in groups of three ("012030" is 12 degrees 30 minutes, 12500). The scan stops at the
// first character that fits none of these, and the code after it decides whether that is a
// permitted hemisphere letter.
int32_t ParseDegrees(const char* word, int32_t kind) {
    const char* p = word;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    if (!IsDigit(*p)) return INVALID_VALUE;

    // fields: 0 degrees, 1 minutes, 2 seconds, 3 closed by the seconds mark
    int32_t fields[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int field = 0;
    bool decimal = false;
    int32_t decimals = 0;
    int decimalDigits = 0;

    for (; *p; ++p) {
        char c = *p;
        if (decimal) {
            if (IsDigit(c)) {
                if (++decimalDigits > 3) return INVALID_VALUE;
                decimals = decimals * 10 + (c - '0');
                continue;
            }
            break;
        }
        if (IsDigit(c)) {
            if (field < 3 && digits[field] == 3) ++field;  // a fourth digit begins the next field
            // Reached by a digit after the closing seconds mark or by a tenth bare digit; it also
            // keeps the index inside the arrays.
            if (field > 2) return INVALID_VALUE;
            fields[field] = fields[field] * 10 + (c - '0');
            ++digits[field];
        } else if (c == '.' && field == 0) {
            decimal = true;
        } else if (IsDegreeSign(c) && field == 0) {
            field = 1;
        } else if (c == '\'' && field == 1 && digits[1] > 0) {
            field = 2;
        } else if (c == '"' && field == 2 && digits[2] > 0) {
            field = 3;
        } else {
            break;
        }
    }

    if (*p) {
        // Only a hemisphere letter may remain, as the very last character.
        if (p[1] != '\0') return INVALID_VALUE;
        char h = Upper(*p);
        if (kind == DEGREES_LATITUDE && (h == 'N' || h == 'S')) {
            // The letter flips the sign instead of setting it, so "-10S" is the same as "10N".
            if (h == 'S') negative = !negative;
        } else if (kind == DEGREES_LONGITUDE && (h == 'E' || h == 'W')) {
            if (h == 'W') negative = !negative;
        } else {
            return INVALID_VALUE;
        }
    }

    int32_t value;
    if (decimal) {
        // Scales the decimals to thousandths by how many were typed: "12.05" has decimals 5 and
        // two digits, so 5 * 10 gives 12050.
        int32_t scale = decimalDigits == 0 ? 0 : (decimalDigits == 1 ? 100 : (decimalDigits == 2 ? 10 : 1));
        value = fields[0] * 1000 + decimals * scale;
    } else {
        if (fields[1] > 59 || fields[2] > 59) return INVALID_VALUE;
        // Minutes and seconds are joined before the division so that the fraction is truncated
        // once: 30'15" is 1815 * 1000 / 3600 = 504.
        value = fields[0] * 1000 + (fields[1] * 60 + fields[2]) * 1000 / 3600;
    }
    int32_t limit = kind == DEGREES_LATITUDE ? 90000 : (kind == DEGREES_LONGITUDE ? 180000 : kind);
    // Tested on the magnitude, before the sign, so the limit holds equally in both directions.
    if (value > limit) return INVALID_VALUE;
    return negative ? -value : value;
}

int32_t ParseInteger(const char* word) {
    const char* p = word;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    int32_t value = 0;
    int count = 0;
    for (; *p; ++p) {
        // Nine digits are the most that always fit in 32 bits; leading zeros count towards them.
        if (!IsDigit(*p) || ++count > 9) return INVALID_VALUE;
        value = value * 10 + (*p - '0');
    }
    if (count == 0) return INVALID_VALUE;
    return negative ? -value : value;
}

// "1.25" gives 1250 and "-.5" gives -500. Six whole digits and three decimals keep the largest
// result at 999999999, within 32 bits.
int32_t ParseThousandths(const char* word) {
    const char* p = word;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    if (*p == '\0') return INVALID_VALUE;
    int32_t whole = 0, fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    bool point = false;
    for (; *p; ++p) {
        char c = *p;
        if (c == '.') {
            if (point) return INVALID_VALUE;
            point = true;
        } else if (!IsDigit(c)) {
            return INVALID_VALUE;
        } else if (point) {
            if (++fractionDigits > 3) return INVALID_VALUE;
            fraction = fraction * 10 + (c - '0');
        } else {
            if (++wholeDigits > 6) return INVALID_VALUE;
            whole = whole * 10 + (c - '0');
        }
    }
    // Pads missing decimals: "1.5" has fraction 5 and one digit, which becomes 500.
    for (int i = fractionDigits; i < 3; ++i) fraction *= 10;
    int32_t value = whole * 1000 + fraction;
    return negative ? -value : value;
}

std::string FormatThousandths(int32_t value) {
    char text[32];
    // Widened first because negating INT32_MIN would overflow in 32 bits.
    int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    snprintf(text, sizeof text, "%s%lld.%03lld", value < 0 ? "-" : "",
             static_cast<long long>(magnitude / 1000), static_cast<long long>(magnitude % 1000));
    size_t length = strlen(text);
    while (text[length - 1] == '0') text[--length] = '\0';
    // The zeros were stripped back to the point at most, so 100000 went from "100.000" to "100."
    // and loses only the point here.
    if (text[length - 1] == '.') text[--length] = '\0';
    return text;
}

// Reads h[:m[:s]] with one or two digits a field: "1:30" is 5400 and "2" is 7200.
int32_t ParseTime(const char* word) {
    const char* p = word;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    int32_t fields[3] = {0, 0, 0};
    int field = 0;
    while (true) {
        if (!IsDigit(*p)) return INVALID_VALUE;  // every field begins with a digit
        int digits = 0;
        while (IsDigit(*p)) {
            if (++digits > 2) return INVALID_VALUE;
            fields[field] = fields[field] * 10 + (*p++ - '0');
        }
        if (*p == '\0') break;
        if (*p != ':' || field == 2) return INVALID_VALUE;
        ++field;
        ++p;
    }
    if (fields[1] > 59 || fields[2] > 59) return INVALID_VALUE;
    int32_t total = fields[0] * 3600 + fields[1] * 60 + fields[2];
    // Allows 24:00:00 itself, but nothing beyond it.
    if (total > 86400) return INVALID_VALUE;
    return negative ? -total : total;
}

const char* OnOffText(int value) { return value ? "ON" : "OFF"; }

std::string NarrowFromWide(const uint16_t* text) {
    std::string narrow;
    for (; *text; ++text) narrow.push_back(static_cast<char>(*text & 0xFF));
    return narrow;
}

int AddDefaultExtension(std::string& name, const char* extension) {
    if (name.find('.') != std::string::npos) return 0;
    // Counts the point as well: with a three-letter extension a name of 256 characters just fits.
    // When there is no room the name stays unchanged.
    if (name.size() + 1 + strlen(extension) > PATH_LIMIT) {
        ConsolePrintf("No room to add default extension .%s\n", extension);
        return -1;
    }
    name += '.';
    name += extension;
    return 1;
}

bool FileExists(const char* path) {
    while (*path == ' ') ++path;
    RegularFile file;
    if (!OpenRegularFile(path, &file)) return false;
    CloseRegularFile(&file);
    return true;
}

// "maps/day.bmp" becomes "maps", without a trailing separator.
void StripFileName(std::string& path) {
    size_t cut = path.find_last_of("\\/");
    path.erase(cut == std::string::npos ? 0 : cut);
}
