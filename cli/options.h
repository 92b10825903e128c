#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CliOptions {
    int32_t width = 600;
    int32_t height = 600;
    bool sizeGiven = false;
    bool timeGiven = false;
    int64_t startUnixMs = 0;
    bool echoRc = false;
    // --help or -h, --version: print that and end, whatever else is given.
    bool help = false;
    bool version = false;
    std::string outputFile;
    // A viewer's settings file, read (never written) before the commands run.
    std::string iniFile;
    std::string iniSection = "Globe";
    std::vector<std::string> commands;
    // Live modes: keep drawing at the refresh interval.
    int32_t everySeconds = 0;  // --every; 0 = not given
    bool window = false;       // --window: an X11 window
    bool root = false;         // --root: the X root window's background
    // Time-lapse: frames pictures, stepSeconds apart, named by a pattern.
    int32_t frames = 0;
    int64_t stepSeconds = 0;
};

// "90s", "10m", "1h", "2d" or plain seconds, 1 second to 68 years; false
// when malformed.
bool ParseDuration(const char* text, int64_t* seconds);
// Whether a -o pattern holds exactly one frame number (%d, %3d or %03d;
// %% is a plain %) wide enough to give frames names that sort in order.
bool FramePatternFits(const std::string& pattern, int32_t frames);
// The name of frame index under the pattern.
std::string FrameName(const std::string& pattern, int32_t index);

// False (with a reason) for arguments the program does not accept.
bool ParseCliOptions(int argc, char** argv, CliOptions* options, std::string* error);
// "YYYY-MM-DDTHH:MM:SSZ" to milliseconds since 1970; false when malformed.
bool ParseUtcInstant(const char* text, int64_t* unixMs);
