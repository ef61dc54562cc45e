// The once-a-day rule: how long ago the last claim was, and whether a gift is due.
#pragma once

#include <chrono>
#include <string>

#include "src/dailyreward/rules/StampForm.h"

namespace dailyreward {

struct ClaimAge {
  Ticks since{0};       // (now + shift) - last claim; negative when the clock is before the stamp
  long long hours = 0;  // `since` in whole hours, truncated toward zero
  long long days = 0;   // whole days of |since|
  bool due() const { return days != 0; }
};

// A gift is due once the shifted clock is a whole day away from the last claim, on either side: a
// clock set back a day or more offers one too. Missed days do not add up.
ClaimAge AgeOfClaim(Instant now, std::chrono::hours shift, Instant lastClaim);

// Whether `now` moved by `shift` (the stored debug hours) still reads as a date the stamp form can
// hold (years 0001 to 9999). A shift beyond that would wrap the clock's count or be written as a
// wrong stamp.
bool ShiftFitsTheClock(Instant now, std::chrono::hours shift);

// Time left until the next gift: (last claim - now) - shift + 24 h; negative once one is due.
Ticks TimeUntilNextGift(Instant now, std::chrono::hours shift, Instant lastClaim);

// HH:MM:SS of a span's hours (whole days dropped), minutes and seconds, each at least two digits;
// a negative span gives negative parts (-05:-07:-09).
std::string FormattedTime(Ticks span);

}  // namespace dailyreward
