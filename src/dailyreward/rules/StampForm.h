// The text form of the daily clock's stamp: 2024-05-01T09:30:00.0000000+02:00, the offset only
// when the time is local.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <date/date.h>

namespace dailyreward {

// The stamp keeps seven fractional digits: one tick is 100 ns.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using Instant = std::chrono::time_point<std::chrono::system_clock, Ticks>;

struct Stamp {
  date::local_time<Ticks> wall;  // the date and time as written
  // The wall time minus UTC; none for a date-time of no stated zone.
  std::optional<std::chrono::minutes> offset;

  // The instant of a local stamp, or of a zoneless one read at `assumed` offset.
  Instant ToInstant(std::chrono::minutes assumed) const;
};

// A local stamp of the instant `utc` shown at `offset` from UTC.
Stamp LocalStamp(Instant utc, std::chrono::minutes offset);

// yyyy-MM-ddTHH:mm:ss.fffffff, then +hh:mm or -hh:mm for a local stamp. Years outside 0001..9999
// cannot be written in four digits: they are held at the nearest end.
std::string FormatStamp(const Stamp& stamp);

// Reads exactly the form FormatStamp writes, with or without the offset; none for anything else
// (another digit count, a 'Z', spaces, a date that does not exist, an offset beyond +-14:00).
std::optional<Stamp> ParseStamp(std::string_view text);

}  // namespace dailyreward
