#pragma once
#include <cstdint>
#include <string>

#include "core/zone_rules.h"

// The text of a mark's clock: the time of day at now + offset + userOffset
// (now in program seconds, the others in seconds), as "%02li:%02li%s " or,
// with civil, "%li:%02li%s " with an am/pm suffix.  With day the time is
// followed by "+" when it falls on the next day or the byte 0x96 (an en
// dash in the Windows ANSI code page) when on the previous one.  With
// labels the label follows the blank.
std::string FormatClockText(int32_t now, int32_t offset, int32_t userOffset, bool civil, bool day,
                            bool labels, const char* label);

// The clock offset of a zone at the instant fileTime (100 ns ticks since
// 1601, UTC): its local time minus UTC, in seconds.
int32_t ZoneClockOffset(const ZoneTzi& zone, uint64_t fileTime);
