// Days since a stamp, and the count-down text.
#include "src/dailyreward/rules/DailyClock.h"

#include <cstdio>

namespace dailyreward {

using std::chrono::duration_cast;
using std::chrono::hours;

ClaimAge AgeOfClaim(Instant now, hours shift, Instant lastClaim) {
  ClaimAge age;
  age.since = (now + shift) - lastClaim;
  age.hours = duration_cast<hours>(age.since).count();
  // Dividing one duration by another gives a whole count: 23 h 59 min is 0 days, 47 h 59 min is 1.
  // The sign is dropped first, so a clock 25 h before the stamp also counts 1.
  Ticks magnitude = age.since < Ticks::zero() ? -age.since : age.since;
  age.days = magnitude / hours(24);
  return age;
}

bool ShiftFitsTheClock(Instant now, hours shift) {
  const Instant first{date::sys_days(date::year{1} / 1 / 1)};
  const Instant end{date::sys_days(date::year{10000} / 1 / 1)};
  // Compared in hours first: a shift of billions of hours does not fit in the tick count at all.
  const hours before = duration_cast<hours>(now - first);
  const hours after = duration_cast<hours>(end - now);
  // Past this test the shift is within the span of the calendar, so turning it into ticks below
  // cannot overflow.
  if (shift < -before || shift >= after) return false;
  const Instant shifted = now + Ticks(shift);
  return shifted >= first && shifted < end;
}

Ticks TimeUntilNextGift(Instant now, hours shift, Instant lastClaim) {
  // This is 24 h less AgeOfClaim's `since`: a claim at 09:00 read at 15:00 with a shift of 2 h
  // gives -6 - 2 + 24 = 16 h.
  return (lastClaim - now) - Ticks(shift) + Ticks(hours(24));
}

std::string FormattedTime(Ticks span) {
  using namespace std::chrono;
  long long h = duration_cast<hours>(span).count() % 24;
  long long m = duration_cast<minutes>(span).count() % 60;
  long long s = duration_cast<seconds>(span).count() % 60;
  auto part = [](long long v) {
    char buf[24];
    // The minus is printed apart because %02lld counts it in the width: -5 would come out as "-5",
    // not "-05".
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
    return std::string(buf);
  };
  return part(h) + ":" + part(m) + ":" + part(s);
}

}  // namespace dailyreward
