// The power catalogue: per power its icon, the units a new player starts with, its countdown and
// its price.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "src/profile/rules/TavroPower.h"

namespace engine {
class Resources;
}

struct PowerProperty {
  TavroPower Id = TavroPower::Default;
  engine::PictureRef Icon;
  int PowerCount = 0;
  float PowerTime = 0;  // seconds of a drag power's countdown
  int powerPrice = 0;   // coins for one unit
};

class PowerData {
 public:
  std::vector<PowerProperty> _PowerProperties;
  // Coins for one light-out hint ("lightOutHint": {"price": N}); below 0 when the catalogue has no
  // usable price, and then no hint is offered.
  int lightOutHintPrice = -1;

  // Reads the catalogue asset "Data/powers". A missing or malformed asset gives an empty catalogue
  // and an error line: every lookup then answers 0 and none.
  static PowerData Load(engine::Resources& resources);
  // Parses the asset's text; pictures are looked up through `resources` when given.
  static PowerData Parse(const std::string& text, engine::Resources* resources);

  const PowerProperty* Find(TavroPower power) const;
  int GetPowerNo(TavroPower power) const;
  float GetPowerTime(TavroPower power) const;
  int GetPowerPrice(TavroPower power) const;
  engine::PictureRef GetIcon(TavroPower power) const;
};
