// One entry of the daily gift's prize table, and the table's reader (Resources "Data/rewards").
#pragma once

#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Resources.h"
#include "src/profile/rules/TavroPower.h"

struct RewardData {
  RewardItem rewardItem = RewardItem::Coins;
  engine::PictureRef rewardIcon;
  int rewardCount = 0;
  float ProbabilityPercent = 0;

  // The weight as a fraction, in single precision.
  float Percent() const { return ProbabilityPercent / 100.f; }
  // -1, 0 or 1 as this entry's Percent is below, equal to or above the other's.
  int CompareTo(const RewardData& other) const {
    float a = Percent(), b = other.Percent();
    return a < b ? -1 : (a > b ? 1 : 0);
  }

  // The prize table of "Data/rewards": {"rewards": [{"item": "Coins", "icon": "Sprites/...",
  // "count": 50, "percent": 30}, ...]}. A missing or broken file gives an empty table and an error
  // line; a broken entry is left out with an error line naming it.
  static std::vector<RewardData> Load(engine::Resources& resources);
  static std::vector<RewardData> Parse(const std::string& text, engine::Resources* resources);
};
