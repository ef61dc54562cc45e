// The invitation delays.
#include "src/services/rules/RetentionSchedule.h"

#include <cmath>

namespace rules {

// Works out the time of day, the seconds left in it and the two invitation delays, each result
// feeding the next.
double SecondsUntilEndOfDay(double localSecondsOfDay) {
  return (kSecondsPerDay - 1) - localSecondsOfDay;
}

double LocalSecondsOfDay(int64_t utcMs, int64_t offsetMinutes) {
  int64_t localMs = utcMs + offsetMinutes * 60000;
  constexpr int64_t kDayMs = int64_t(kSecondsPerDay) * 1000;
  int64_t ofDay = localMs % kDayMs;
  // The remainder takes the sign of localMs: -1 ms becomes 86399999, the end of the previous day.
  if (ofDay < 0) ofDay += kDayMs;
  return double(ofDay) / 1000.0;
}

RetentionDelays RetentionDelaysFrom(double untilEndOfDay, int timeToPush) {
  double first = untilEndOfDay + timeToPush;
  RetentionDelays d;
  d.firstMs = int64_t(std::trunc(first)) * 1000;
  d.secondMs = int64_t(std::trunc(first + kSecondInvitationAfter)) * 1000;
  return d;
}

}  // namespace rules
