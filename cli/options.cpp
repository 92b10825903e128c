#include "cli/options.h"

#include <cstdio>
#include <cstring>

#include "cli/picture.h"
#include "core/values.h"

namespace {
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool ParseSize(const char* text, int32_t* width, int32_t* height) {
    int w = 0, h = 0;
    char tail = 0;
    if (sscanf(text, "%dx%d%c", &w, &h, &tail) != 2) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    *width = w;
    *height = h;
    return true;
}
}  // namespace

bool ParseUtcInstant(const char* text, int64_t* unixMs) {
    int y, mo, d, h, mi, s;
    char tail = 0;
    if (strlen(text) != 20 || sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2dZ%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
        return false;
    }
    static const int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > kDaysInMonth[mo - 1] || h > 23 || mi > 59 || s > 59) {
        return false;
    }
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo == 2 && d == 29 && !leap) return false;
    int64_t seconds = ((DaysFromCivil(y, mo, d) * 24 + h) * 60 + mi) * 60 + s;
    // The program counts signed 32-bit seconds from 1990-01-01: later
    // instants would wrap round to a sun of long ago.
    const int64_t kUnix1990 = 631152000;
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
            if (!hasValue || !ParseSize(argv[++i], &options->width, &options->height)) {
                *error = "--size needs WIDTHxHEIGHT, each 1 to 16384";
                return false;
            }
        } else if (strcmp(arg, "--time") == 0) {
            if (!hasValue || !ParseUtcInstant(argv[++i], &options->startUnixMs)) {
                *error = "--time needs a UTC instant from 1970-01-01T00:00:00Z to 2058-01-19T03:14:07Z";
                return false;
            }
            options->timeGiven = true;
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
            sectionGiven = true;
        } else if (strcmp(arg, "--") == 0) {
            for (++i; i < argc; ++i) options->commands.push_back(argv[i]);
        } else if (arg[0] == '-' && arg[1] == '-') {
            *error = std::string("unknown option ") + arg;
            return false;
        } else {
            options->commands.push_back(arg);
        }
    }
    if (sectionGiven && options->iniFile.empty()) {
        *error = "--section needs --ini FILE";
        return false;
    }
    return true;
}
