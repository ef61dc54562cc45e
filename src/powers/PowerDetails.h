// What the power operations write into: the count on a power button, and the buttons and price of
// a buy panel.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

// On each power button: the units of its power the player holds.
class PowerDetails : public engine::ComponentOf<PowerDetails> {
 public:
  engine::Handle<engine::Label> powerCount;

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(powerCount); }
};

// On each buy panel.
class PowerPurchaseDetails : public engine::ComponentOf<PowerPurchaseDetails> {
 public:
  // One unit for watching a rewarded advert.
  engine::Handle<engine::Button> powerAd;
  // One unit for coins; dimmed when the balance is short of the price.
  engine::Handle<engine::Button> powerBuy;
  engine::Handle<engine::Label> powerPrice;

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(powerAd);
    map.Remap(powerBuy);
    map.Remap(powerPrice);
  }
};
