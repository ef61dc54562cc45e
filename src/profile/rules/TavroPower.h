// Identifiers of the powers and of the kinds of reward, with the names the log writes.
#pragma once

#include <optional>
#include <string_view>

// The values are stored and compared as ints elsewhere: keep them.
enum class TavroPower {
  Default = 0,
  DragNextFlip = 1,
  MagicalTile = 2,
  PlusFlip = 3,
  DragTargetFlip = 4,
  HorizontalLine = 5,
  VerticalLine = 6,
  DirectionFlip = 7,  // the stock shared by PlusFlip and both lines
};

// A reward's power values are not those of TavroPower with the same name.
enum class RewardItem {
  Coins = 0,
  DragNextFlip = 1,
  MagicalTile = 2,
  DragTargetFlip = 3,
  DirectionFlip = 4,
};

const char* ToString(TavroPower power);
const char* ToString(RewardItem item);
// The reward kind of a name ToString gives; none for any other text.
std::optional<RewardItem> RewardItemByName(std::string_view name);
