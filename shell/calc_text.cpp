/*
 * Words the calculator's distances and builds its track-drawing commands. The caller owns the
 * running total: AddToTrackTotal grows it, and TrackTotalText turns it, pinned or not, into words.
 */
#include "shell/calc_text.h"

#include <cstdio>

#include "core/values.h"

std::string DistanceText(int32_t distance, bool miles) {
    char text[32];
    snprintf(text, sizeof text, miles ? "%li miles" : "%li km", static_cast<long>(distance));
    return text;
}

void AddToTrackTotal(int32_t* total, int32_t segment) {
    // Summed in 64 bits because two int32_t values can overflow 32; 999999 + 1 still counts as
    // 1000000, and one more pins it.
    int64_t sum = static_cast<int64_t>(*total) + segment;
    *total = sum > TRACK_TOTAL_LIMIT ? TRACK_TOTAL_PINNED : static_cast<int32_t>(sum);
}

std::string TrackTotalText(int32_t total, bool miles) {
    if (total > TRACK_TOTAL_LIMIT) return miles ? "lots of miles" : "lots of km";
    if (total == 1) return miles ? "one mile " : "one km";
    return DistanceText(total, miles);
}

std::string TrackMoveCommand(int32_t latitude, int32_t longitude) {
    return "gmove " + FormatThousandths(latitude) + " " + FormatThousandths(longitude) + " track";
}

std::string TrackLineCommand(int32_t latitude, int32_t longitude) {
    return "gline " + FormatThousandths(latitude) + " " + FormatThousandths(longitude) + " track";
}
