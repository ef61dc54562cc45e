// How times read on the play screens, the result screens and the level lists,
// and which stored times are times at all. Plain values in, plain text out.
#pragma once

#include <optional>
#include <string>

namespace leveltexts {

// Thirty years of play: a longer stored time can only come from a damaged store.
inline constexpr float kLongestTime = 1e9f;

// A stored time is a real time when it is a finite number of seconds from 0 to kLongestTime; any
// other value (negative, infinite, not a number, absurdly long) counts as no time stored.
bool IsRealTime(float seconds);
// The stored value when it is a real time, none otherwise.
std::optional<float> RealTime(std::optional<float> stored);

// "01 : 07" for 67.9 s: whole minutes and whole seconds, each with at least two digits (123
// minutes stay "123"). A value that is not a real time reads as 0.
std::string ClockText(float seconds);
// "2:7" for 127 s: whole minutes and whole seconds without leading zeros, as the level lists show
// a best time. A value that is not a real time reads as 0.
std::string ListTime(float seconds);
// A Normal-list size card's best time: the clock text, or nothing when no real time is stored.
std::string SizeCardTime(std::optional<float> stored);

}  // namespace leveltexts
