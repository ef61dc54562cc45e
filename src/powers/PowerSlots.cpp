// The slot table of the power bar and the small scene helpers of the power operations.
#include "src/powers/PowerSlots.h"

#include "engine/ui/Animator.h"
#include "src/profile/PlayerData.h"
#include "src/services/SoundManager.h"

namespace powers {

// Ties each slot number to its power, reward kind, preference key, count in memory and stock
// function, so that callers can work from one number. SlotSelling and SlotPaying search the same
// table the other way round, and Stock reads through a slot's key. The table is built on the first
// call and refers to PlayerData's static members, so it shows their current values. The index is
// not checked: it must lie between 0 and kSlots - 1, so a -1 from a search has to be caught before
// it is used here.
const Slot& SlotAt(int slot) {
  static const Slot slots[kSlots] = {
      {TavroPower::DragNextFlip, RewardItem::DragNextFlip, PlayerData::KeyDragNextPower,
       PlayerData::DragNextPower, PlayerData::AddDragNextPower},
      {TavroPower::DragTargetFlip, RewardItem::DragTargetFlip, PlayerData::KeyDragTargetPower,
       PlayerData::DragTargetPower, PlayerData::AddDragTargetPower},
      {TavroPower::DirectionFlip, RewardItem::DirectionFlip, PlayerData::KeyDirectionPower,
       PlayerData::DirectionPower, PlayerData::AddDirectionPower},
      {TavroPower::MagicalTile, RewardItem::MagicalTile, PlayerData::KeyMagicalTilePower,
       PlayerData::MagicalTilePower, PlayerData::AddMagicalTilePower},
  };
  return slots[slot];
}

int SlotSelling(TavroPower power) {
  for (int s = 0; s < kSlots; ++s) {
    if (SlotAt(s).sells == power) return s;
  }
  return -1;
}

// Compares enumerators, not numbers: DragTargetFlip is 3 as a reward and 4 as a power, yet both
// lead to slot 1. Coins belongs to no slot and gives -1.
int SlotPaying(RewardItem reward) {
  for (int s = 0; s < kSlots; ++s) {
    if (SlotAt(s).reward == reward) return s;
  }
  return -1;
}

int Stock(int slot) {
  const Slot& s = SlotAt(slot);
  // The count in memory serves as the default, so without a store the answer is the profile's
  // field.
  return PlayerData::LoadPref(s.key, s.stock);
}

void Show(const engine::Handle<engine::Object>& object, bool shown) {
  if (auto* o = object.get()) o->SetActive(shown);
}

bool Shown(const engine::Handle<engine::Object>& object) {
  return object && object->activeSelf();
}

void Open(engine::Object& panel) {
  panel.SetActive(true);
  if (auto* animator = panel.GetInChildren<engine::Animator>()) animator->SetTrigger("Open");
}

void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (auto* l = label.get()) l->text = text;
}

void ClickSound() {
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
}

}  // namespace powers
