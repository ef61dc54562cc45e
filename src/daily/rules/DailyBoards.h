// The day's two puzzles, made from the date alone so that every player gets the same boards on
// the same day: a colour-flip picture with its start colours, and a light-out board the solver
// has proven solvable, with its fewest presses.
#pragma once

#include <vector>

#include "src/board/rules/BoardCode.h"

namespace daily {

// Taps a fair picture start needs, per tile, on average: a random start needs 3 with 7 colours.
inline constexpr double kDailyFewestTapsPerTile = 2.5;
inline constexpr double kDailyMostTapsPerTile = 3.5;
// The share of a light-out board's tiles its fewest presses may take to be fair: a handful of
// presses is a giveaway, pressing nearly every tile a chore.
inline constexpr double kDailyFewestPressShare = 0.25;
inline constexpr double kDailyMostPressShare = 0.75;

struct DailyBoards {
  boardcode::SharedBoard picture;
  int pictureTaps = 0;  // the taps that bring the picture's start to its targets
  boardcode::SharedBoard lightOut;
  long long lightOutFewest = 0;      // proven by the solver
  std::vector<int> lightOutPresses;  // the fewest presses, once each, by tile (c + cols * r)
};

// The boards of a local calendar day (days from 1970-01-01).
DailyBoards BoardsOfDay(long long day);

// The taps that bring a start to its targets on the colour cycle 1 .. lastColour.
int TapsToTargets(const std::vector<std::vector<int>>& start,
                  const std::vector<std::vector<int>>& targets, int lastColour);

}  // namespace daily
