#pragma once
#include <cstdint>
#include <string>

// The calculator's distance texts and the commands that draw its track.

// "%li km" or "%li miles".
std::string DistanceText(int32_t distance, bool miles);

// The total above which a track total stops counting: it is pinned just
// past it and reads "lots of", so that no number of clicks overflows it.
const int32_t TRACK_TOTAL_LIMIT = 1000000;
const int32_t TRACK_TOTAL_PINNED = 10000001;

// Adds one segment to a running total.
void AddToTrackTotal(int32_t* total, int32_t segment);
// "lots of miles", "one mile " (the blank is part of the text), "%li miles";
// the same for km.
std::string TrackTotalText(int32_t total, bool miles);

// "gmove LAT LON track" and "gline LAT LON track" in decimal degrees.
std::string TrackMoveCommand(int32_t latitude, int32_t longitude);
std::string TrackLineCommand(int32_t latitude, int32_t longitude);
