// Where a radial menu's buttons go: a quarter circle from due right counter-clockwise to due up,
// in whole-degree steps; and the exponential glide of each button towards its goal.
#pragma once

#include <vector>

namespace rules {

struct FanPoint {
  float x = 0;
  float y = 0;
  bool operator==(const FanPoint&) const = default;
};

inline constexpr float kDegreesToRadians = 0.017453292f;

// 90 div (count - 1) whole degrees (4 buttons: 30, 5 buttons: 22). A menu of one button (or none)
// has no step: its button goes due right.
int FanStepDegrees(int count);

// Goal of each of count buttons around centre at distance (y up); when closed, every goal is the
// centre itself.
std::vector<FanPoint> FanGoals(FanPoint centre, int count, float distance, bool open);

// How many times the goals are handed out: once for each loops = 0, 1, ... with
// loops <= distance / speed (a float division). None for a speed that is not positive or a
// ratio that does not end.
int HandOuts(float distance, float speed);

// One frame of an exponential approach: from moves the fraction factor (clamped to 0..1) of the
// way to to.
float Approach(float from, float to, float factor);
FanPoint Approach(FanPoint from, FanPoint to, float factor);

}  // namespace rules
