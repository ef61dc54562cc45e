// The four power slots: which power each button selects and each panel sells, the stock behind it
// and the reward kind of its advert button. Shared by the power operations of the board.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "src/profile/rules/TavroPower.h"

namespace powers {

inline constexpr int kSlots = 4;
// The slot whose button opens the choice of plus, row and column.
inline constexpr int kDirectionSlot = 2;

struct Slot {
  TavroPower sells;   // DirectionFlip for the slot of plus and the lines
  RewardItem reward;  // what the panel's advert button pays
  const std::string& key;
  int& stock;        // the profile's count in memory
  void (*add)(int);  // the profile's stock operation
};

const Slot& SlotAt(int slot);
// The slot of a power that a panel sells, or -1 (plus and the lines have none of their own).
int SlotSelling(TavroPower power);
int SlotPaying(RewardItem reward);
// Units held: the stored count, which every stock change starts from.
int Stock(int slot);

void Show(const engine::Handle<engine::Object>& object, bool shown);
bool Shown(const engine::Handle<engine::Object>& object);
// Shows a panel and fires "Open" on its card's animator.
void Open(engine::Object& panel);
void SetText(const engine::Handle<engine::Label>& label, const std::string& text);
void ClickSound();

}  // namespace powers
