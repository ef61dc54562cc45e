// The records carried by the buttons of the level lists.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"

// A Patterns level button.
class FlipLevelSelection : public engine::ComponentOf<FlipLevelSelection> {
 public:
  int levelNo = 0;
  int unlocked = 0;
  engine::Handle<engine::Label> leveltxt;
  engine::Handle<engine::Object> lockImg;
  engine::Handle<engine::Label> levelBestTime;
  std::vector<engine::Handle<engine::Object>> stars;

  void RemapReferences(const engine::CloneMap& map) override;
  void Dump(std::ostream& out) const override;
};

// A light-out level button: the same without stars.
class InvertLevelSelection : public engine::ComponentOf<InvertLevelSelection> {
 public:
  int levelNo = 0;
  int unlocked = 0;
  engine::Handle<engine::Label> leveltxt;
  engine::Handle<engine::Object> lockImg;
  engine::Handle<engine::Label> levelBestTime;

  void RemapReferences(const engine::CloneMap& map) override;
  void Dump(std::ostream& out) const override;
};
