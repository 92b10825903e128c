/*
 * Runs a time-lapse as a pool of process copies, one per frame and at most one per processor at a
 * time. The original settles the start instant and the command lines first, so that each copy
 * begins with the same ones, then starts copies while there is room and otherwise waits for one to
 * end. A copy leaves the loop at once, its options narrowed to its own frame.
 */
#include "cli/frames.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "cli/input_line.h"
#include "core/clock.h"
#include "platform/png_encoder.h"
#include "platform/process_copies.h"

namespace {
const int kExitFailed = 1, kExitUsage = 2;

// Standard input is read once, here: every frame runs the same lines.
void ReadCommandLines(std::vector<std::string>* commands) {
    std::string line;
    bool complete;
    do {
        complete = ReadInputLine(&line, std::string::npos);
        // A last line without a newline still counts; an empty remainder does not.
        if (complete || !line.empty()) commands->push_back(line);
    } while (complete);
}
}  // namespace

bool SplitIntoFrames(CliOptions* options, int* status) {
    *status = 0;
    if (!options->timeGiven) {
        options->startUnixMs = NowUnixMs() / 1000 * 1000;
        options->timeGiven = true;
    }
    const int64_t kClockEnd = 2147483647LL + 631152000LL;
    // The last frame lies frames - 1 steps after the first: 10 frames 60 seconds apart span 540
    // seconds.
    if (options->startUnixMs / 1000 + options->stepSeconds * (options->frames - 1) > kClockEnd) {
        fprintf(stderr, "quorvel-cli: --frames: the last frame falls after 2058-01-19T03:14:07Z\n");
        *status = kExitUsage;
        return false;
    }
    if (options->commands.empty()) ReadCommandLines(&options->commands);
    // Text still buffered here would be carried into the copies and could be printed again by
    // each.
    fflush(stdout);
    fflush(stderr);
    // The renderer already shares a pass among the cores; a copy per core
    // also overlaps the decoding and the writing that it does alone.
    int parallel = ProcessorCount();
    int running = 0;
    int32_t next = 0;
    const int32_t count = options->frames;
    const int64_t start = options->startUnixMs;
    const std::string pattern = options->outputFile;
    while (next < count || running > 0) {
        if (next < count && running < parallel) {
            long id = StartProcessCopy();
            if (id == 0) {
                // The other copies have the rest of the cores.
                const int copies = count < parallel ? count : parallel;
                // With 8 processors and 3 frames, each copy gets 8 / 3 = 2 bands; with 8 frames or
                // more, 1.
                SetPngBands(parallel / copies > 1 ? parallel / copies : 1);
                options->frames = 0;
                options->startUnixMs = start + static_cast<int64_t>(next) * options->stepSeconds * 1000;
                options->outputFile = FrameName(pattern, next);
                return true;
            }
            if (id < 0) {
                if (running == 0 && next == 0) {
                    fprintf(stderr, "quorvel-cli: --frames is not available on this system\n");
                    *status = kExitUsage;
                    return false;
                }
                fprintf(stderr, "quorvel-cli: cannot start frame %d\n", static_cast<int>(next));
                *status = kExitFailed;
                // Starts no further frames, while the loop still waits for the copies already
                // running.
                next = count;
                continue;
            }
            ++next;
            ++running;
            continue;
        }
        long id = 0;
        int frameStatus = 0;
        if (!WaitForProcessCopy(&id, &frameStatus)) break;
        --running;
        // The highest status wins, so a later success cannot hide a failed frame.
        if (frameStatus > *status) *status = frameStatus;
    }
    return false;
}
