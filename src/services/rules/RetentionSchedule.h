// When the come-back invitations fall due: plain arithmetic on the local time of day.
#pragma once

#include <cstdint>

namespace rules {

inline constexpr double kSecondsPerDay = 86400;
// The second invitation comes two days after the first.
inline constexpr double kSecondInvitationAfter = 172800;

// Seconds from a local time of day (seconds since local midnight, with fraction) to 23:59:59 of the
// same day; negative in the last second of the day.
double SecondsUntilEndOfDay(double localSecondsOfDay);

// Seconds since local midnight of a UTC instant (milliseconds since the epoch) seen with an offset
// (minutes of local time ahead of UTC).
double LocalSecondsOfDay(int64_t utcMs, int64_t offsetMinutes);

struct RetentionDelays {
  int64_t firstMs = 0;
  int64_t secondMs = 0;
};

// Both delays from the seconds left in the day and the push delay: whole seconds (the fraction is
// dropped) times 1000.
RetentionDelays RetentionDelaysFrom(double untilEndOfDay, int timeToPush);

}  // namespace rules
