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
// A best time as the level lists and the Normal list's size cards show it: the clock text, or
// nothing for a level never solved (or whose stored time is damaged).
std::string BestTimeText(std::optional<float> stored);

}  // namespace leveltexts
