#pragma once
#include <cstdint>

// The sub-solar point from the clock, and the program's own seconds count:
// whole seconds since 1990-01-01 00:00 UTC ("program seconds"), positive
// until 2058.

// One entry per day at 00:00 UTC, index 0 = 1990-01-01 .. 366 = 1991-01-02.
// Equation of time (apparent minus mean solar time) in whole seconds.
extern const int16_t EquationOfTimeTable[367];
// The sun's declination in millidegrees (whole arcminutes), except the June
// solstice (index 172), which holds the obliquity 23443.
extern const int16_t DeclinationTable[367];

// The length of the cycle the tables are folded into: 365.2422 days.
enum { TROPICAL_YEAR_SECONDS = 31556925 };

// A Win32 FILETIME (100 ns ticks since 1601-01-01 UTC) as program seconds.
int32_t SecondsSince1990(uint64_t filetime);

// Declination and sub-solar longitude (millidegrees) at program second t.
void SunPositionAt(int32_t t, int32_t* declination, int32_t* subSolarLon);

// The same for the moment now - offset seconds.
void SunPosition(int32_t offset, int32_t* declination, int32_t* subSolarLon);

// The sunOffset (-43200..43200 s) that keeps the view centre at newViewLon
// while spinning with the real-time sun.
int32_t SunOffsetForViewLon(int32_t newViewLon);
