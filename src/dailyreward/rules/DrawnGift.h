// The prize drawn for the gift that is due, as the store keeps it from the draw to the claim, so
// that leaving and coming back shows the same prize instead of a new draw.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/profile/rules/TavroPower.h"

namespace dailyreward {

// The most of one kind a prize may give (as the prize table allows).
constexpr int kMostPerPrize = 1'000'000;

struct DrawnGift {
  RewardItem item = RewardItem::Coins;
  int count = 0;
  // The stored "LastRewardTime" text the gift was due from: a draw kept for another stamp belongs
  // to a gift already claimed (by this copy or another one) and is not shown again.
  std::string stamp;

  bool operator==(const DrawnGift&) const = default;
};

// "Coins 50 2026-12-20T09:00:00.0000000+00:00": kind, count, then the stamp text as it was stored
// (it may be empty).
std::string FormatDrawnGift(const DrawnGift& gift);

// Reads what FormatDrawnGift writes; none for anything else (an unknown kind, a count outside
// 1..kMostPerPrize, a missing part).
std::optional<DrawnGift> ParseDrawnGift(std::string_view text);

}  // namespace dailyreward
