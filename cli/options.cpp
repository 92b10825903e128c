/*
 * Turns the argument vector into a CliOptions, or a one-line reason for refusing it, and turns
 * frame patterns into file names. ParseCliOptions walks the arguments once and hands sizes,
 * durations and instants to small parsers that report success as a bool. Rules that join several
 * options wait until the walk is over, so their order on the command line does not matter.
 * FramePatternFits and FrameName both go through FindFrameNumber, so a pattern accepted at parsing
 * splits the same way when names are made.
 */
#include "cli/options.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cli/picture.h"
#include "core/values.h"

namespace {
// Days from 1970-01-01 to a Gregorian date. Years are taken to begin in March, which puts the leap
// day last and lets one formula give the days before each month. For 1970-01-01, y becomes 1969,
// era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is 0.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool CheckLiveOptions(CliOptions* options, std::string* error) {
    if (options->window && options->root) {
        *error = "--window and --root cannot be used together";
        return false;
    }
    // Zero means not given: the parsers of both options refuse a zero value, so the two tests
    // differ just when one option came alone.
    if ((options->frames > 0) != (options->stepSeconds > 0)) {
        *error = "--frames and --step go together";
        return false;
    }
    if (options->frames == 0) {
        if (options->everySeconds > 0 && !options->window && !options->root && options->outputFile.empty()) {
            *error = "--every needs -o FILE, --window or --root";
            return false;
        }
        return true;
    }
    if (options->everySeconds > 0 || options->window || options->root) {
        *error = "--frames cannot be used with --every, --window or --root";
        return false;
    }
    // A missing -o is caught here too, since an empty pattern holds no frame number.
    if (!FramePatternFits(options->outputFile, options->frames)) {
        *error = "--frames needs -o with one frame number wide enough for every frame, such as day%03d.png";
        return false;
    }
    // The last frame must be an instant the program's clock can hold.
    int64_t last = options->stepSeconds * (options->frames - 1);
    // The same end as in ParseUtcInstant, in Unix seconds: 2778635647.
    const int64_t kClockEnd = 2147483647LL + 631152000LL;
    if (options->timeGiven && options->startUnixMs / 1000 + last > kClockEnd) {
        *error = "--frames: the last frame falls after 2058-01-19T03:14:07Z";
        return false;
    }
    return true;
}

bool ParseSize(const char* text, int32_t* width, int32_t* height) {
    int w = 0, h = 0;
    char tail = 0;
    // The extra %c catches trailing text: "600x400" converts two items, "600x400a" three.
    if (sscanf(text, "%dx%d%c", &w, &h, &tail) != 2) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    *width = w;
    *height = h;
    return true;
}
}  // namespace

bool ParseDuration(const char* text, int64_t* seconds) {
    int64_t value = 0;
    const char* at = text;
    if (*at < '0' || *at > '9') return false;
    for (; *at >= '0' && *at <= '9'; ++at) {
        value = value * 10 + (*at - '0');
        // Testing after each digit keeps the next step, and the later product with the unit, well
        // inside 64 bits.
        if (value > INT32_MAX) return false;
    }
    int64_t unit = 1;
    if (*at == 's') {
        ++at;
    } else if (*at == 'm') {
        unit = 60, ++at;
    } else if (*at == 'h') {
        unit = 3600, ++at;
    } else if (*at == 'd') {
        unit = 86400, ++at;
    }
    // The limit applies to the product: "24855d" is 2147472000 seconds and passes, "24856d" is too
    // long. ParseCliOptions relies on it when it narrows --every to 32 bits.
    if (*at != 0 || value == 0 || value * unit > INT32_MAX) return false;
    *seconds = value * unit;
    return true;
}

namespace {
// The one frame-number conversion of a pattern: where it starts and ends
// and its width.  False when there is none, more than one or another kind.
bool FindFrameNumber(const std::string& pattern, size_t* start, size_t* end, int* width) {
    bool found = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // A doubled %% is stepped over as a pair, so its second half cannot start a number.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool zero = j < pattern.size() && pattern[j] == '0';
        int w = 0;
        for (; j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9'; ++j) w = w * 10 + (pattern[j] - '0');
        // A width above 1 needs the leading zero: "%03d" passes, "%3d" does not. In "day%03d.png"
        // the start is 3, the end 7 and the width 3. The outputs count only when the result is
        // true, as a second number fails after they are set.
        if (found || j >= pattern.size() || pattern[j] != 'd' || w > 9 || (w > 1 && !zero)) return false;
        found = true;
        *start = i;
        *end = j + 1;
        *width = w > 0 ? w : 1;
        i = j;
    }
    return found;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
    }
    return out;
}
}  // namespace

bool FramePatternFits(const std::string& pattern, int32_t frames) {
    size_t start, end;
    int width;
    if (!FindFrameNumber(pattern, &start, &end, &width)) return false;
    int digits = 1;
    // Frames count from 0, so 1000 frames end at 999 and fit %03d, while 1001 need four digits. A
    // plain %d has width 1 and serves at most 10 frames.
    for (int32_t last = frames - 1; last >= 10; last /= 10) ++digits;
    return digits <= width;
}

std::string FrameName(const std::string& pattern, int32_t index) {
    size_t start, end;
    int width;
    if (!FindFrameNumber(pattern, &start, &end, &width)) return pattern;
    std::string number = std::to_string(index);
    if (static_cast<int>(number.size()) < width) number.insert(0, width - number.size(), '0');
    // The pattern is cut before %% is undone, because start and end are offsets into the escaped
    // text. Index 7 of "day%03d.png" gives "day007.png".
    return Unescape(pattern.substr(0, start)) + number + Unescape(pattern.substr(end));
}

bool ParseUtcInstant(const char* text, int64_t* unixMs) {
    int y, mo, d, h, mi, s;
    char tail = 0;
    if (strlen(text) != 20 || sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2dZ%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
        return false;
    }
    static const int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes the table. February is allowed 29 days here; the leap
    // test below settles the rest.
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > kDaysInMonth[mo - 1] || h > 23 || mi > 59 || s > 59) {
        return false;
    }
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return false;
    int64_t seconds = ((DaysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60 + s;
    // The program counts signed 32-bit seconds from 1990-01-01: later
    // instants would wrap round to a sun of long ago.
    const int64_t kUnix1990 = 631152000;
    // 2058-01-19T03:14:07Z gives exactly INT32_MAX and passes; one second more is refused.
    // Instants before 1990 give a negative difference and pass.
    if (seconds - kUnix1990 > INT32_MAX) return false;
    *unixMs = seconds * 1000;
    return true;
}

bool ParseCliOptions(int argc, char** argv, CliOptions* options, std::string* error) {
    bool sectionGiven = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (strcmp(arg, "--size") == 0) {
            // The index moves on only when a value exists, as || stops at the first true test.
            if (!hasValue || !ParseSize(argv[++i], &options->width, &options->height)) {
                *error = "--size needs WIDTHxHEIGHT, each 1 to 16384";
                return false;
            }
            // Tells a given 600x600 from the default of the same size.
            options->sizeGiven = true;
        } else if (strcmp(arg, "--time") == 0) {
            if (!hasValue || !ParseUtcInstant(argv[++i], &options->startUnixMs)) {
                *error = "--time needs a UTC instant from 1970-01-01T00:00:00Z to 2058-01-19T03:14:07Z";
                return false;
            }
            options->timeGiven = true;
        } else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            options->help = true;
            // Returns at once, so later arguments and the joint checks are not looked at; a bad
            // argument before this one has already failed.
            return true;
        } else if (strcmp(arg, "--version") == 0) {
            options->version = true;
            return true;
        } else if (strcmp(arg, "--echo-rc") == 0) {
            options->echoRc = true;
        } else if (strcmp(arg, "-o") == 0) {
            if (!hasValue || !IsPictureName(argv[i + 1])) {
                *error = "-o needs a file name ending in .png or .bmp";
                return false;
            }
            options->outputFile = argv[++i];
        } else if (strcmp(arg, "--ini") == 0) {
            if (!hasValue || !FileExists(argv[i + 1])) {
                *error = hasValue ? std::string("--ini: cannot read the settings file ") + argv[i + 1]
                                  : "--ini needs the viewer's settings file";
                return false;
            }
            options->iniFile = argv[++i];
        } else if (strcmp(arg, "--section") == 0) {
            if (!hasValue || !*argv[i + 1]) {
                *error = "--section needs a section name such as Globe or Saver";
                return false;
            }
            options->iniSection = argv[++i];
            // iniSection has a default, so its value cannot show whether --section was given.
            sectionGiven = true;
        } else if (strcmp(arg, "--every") == 0 || strcmp(arg, "--step") == 0) {
            int64_t seconds = 0;
            if (!hasValue || !ParseDuration(argv[++i], &seconds)) {
                *error = std::string(arg) + " needs a duration such as 90s, 10m or 1h";
                return false;
            }
            // The third character tells --every from --step.
            if (arg[2] == 'e') {
                options->everySeconds = static_cast<int32_t>(seconds);
            } else {
                options->stepSeconds = seconds;
            }
        } else if (strcmp(arg, "--frames") == 0) {
            int count = 0;
            char tail = 0;
            if (!hasValue || sscanf(argv[++i], "%d%c", &count, &tail) != 1 || count < 1 || count > 100000) {
                *error = "--frames needs a count from 1 to 100000";
                return false;
            }
            options->frames = count;
        } else if (strcmp(arg, "--window") == 0) {
            options->window = true;
        } else if (strcmp(arg, "--root") == 0) {
            options->root = true;
        } else if (strcmp(arg, "--") == 0) {
            // Everything after -- is a command, even when it starts with dashes; this uses up the
            // arguments and so ends the outer loop too.
            for (++i; i < argc; ++i) options->commands.push_back(argv[i]);
        } else if (arg[0] == '-' && arg[1] == '-') {
            *error = std::string("unknown option ") + arg;
            return false;
        } else {
            // A word with a single dash other than -h and -o also lands here and is taken as a
            // command.
            options->commands.push_back(arg);
        }
    }
    if (sectionGiven && options->iniFile.empty()) {
        *error = "--section needs --ini FILE";
        return false;
    }
    return CheckLiveOptions(options, error);
}
