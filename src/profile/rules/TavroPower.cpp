// Names of the power and reward identifiers, as log lines show them.
#include "src/profile/rules/TavroPower.h"

// Turns power and reward identifiers into fixed names through switches, and finds a reward by name
// by comparing the text with each kind's own ToString result, so both directions share one set of
// names.
const char* ToString(TavroPower power) {
  switch (power) {
    case TavroPower::Default:
      return "Default";
    case TavroPower::DragNextFlip:
      return "DragNextFlip";
    case TavroPower::MagicalTile:
      return "MagicalTile";
    case TavroPower::PlusFlip:
      return "PlusFlip";
    case TavroPower::DragTargetFlip:
      return "DragTargetFlip";
    case TavroPower::HorizontalLine:
      return "HorizontalLine";
    case TavroPower::VerticalLine:
      return "VerticalLine";
    case TavroPower::DirectionFlip:
      return "DirectionFlip";
  }
  return "Unknown";
}

const char* ToString(RewardItem item) {
  switch (item) {
    case RewardItem::Coins:
      return "Coins";
    case RewardItem::DragNextFlip:
      return "DragNextFlip";
    case RewardItem::MagicalTile:
      return "MagicalTile";
    case RewardItem::DragTargetFlip:
      return "DragTargetFlip";
    case RewardItem::DirectionFlip:
      return "DirectionFlip";
  }
  return "Unknown";
}

std::optional<RewardItem> RewardItemByName(std::string_view name) {
  // The bound 4 is DirectionFlip, the last kind: one added after it needs a higher bound to be
  // found. "Coins" matches at v = 0; "PlusFlip" matches no reward and gives nullopt.
  for (int v = 0; v <= 4; ++v) {
    if (name == ToString(RewardItem(v))) return RewardItem(v);
  }
  return std::nullopt;
}
