#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct CliOptions {
    int32_t width = 600;
    int32_t height = 600;
    bool timeGiven = false;
    int64_t startUnixMs = 0;
    bool echoRc = false;
    std::string outputFile;
    // A viewer's settings file, read (never written) before the commands run.
    std::string iniFile;
    std::string iniSection = "Globe";
    std::vector<std::string> commands;
};

// False (with a reason) for arguments the program does not accept.
bool ParseCliOptions(int argc, char** argv, CliOptions* options, std::string* error);
// "YYYY-MM-DDTHH:MM:SSZ" to milliseconds since 1970; false when malformed.
bool ParseUtcInstant(const char* text, int64_t* unixMs);
