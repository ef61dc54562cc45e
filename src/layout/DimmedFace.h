// A coloured button that reads as dimmed while it cannot act: the engine's dimming greys a light
// face well but leaves a deep accent face looking lit, so such a button takes a light face and
// soft ink while it is not interactable (a Buy the coins do not pay for).
#pragma once

#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

namespace layout {

// On the button's object, beside its Button and its sliced Image.
class DimmedFace : public engine::ComponentOf<DimmedFace> {
 public:
  engine::PictureRef lit;
  engine::PictureRef dimmed;
  std::vector<engine::Handle<engine::Label>> labels;
  engine::Color litText;
  engine::Color dimmedText;

  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override {
    for (auto& label : labels) map.Remap(label);
  }

 private:
  int shown_ = -1;  // 1 lit, 0 dimmed, -1 not yet drawn
};

}  // namespace layout
