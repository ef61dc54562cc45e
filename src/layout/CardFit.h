// A card that takes the height of the screen it shows, keeping its children where they stand
// below its top edge.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace layout {

class CardFit : public engine::ComponentOf<CardFit> {
 public:
  // While `when` is shown (in effect), the card is `height` tall; the first shown stop wins, and
  // with none shown the card keeps its height.
  struct Stop {
    engine::Handle<engine::Object> when;
    float height = 0;
  };
  std::vector<Stop> stops;
  // How long a change of height glides; a card being shown takes its height at once.
  float seconds = 0.25f;

  void OnEnable() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  float Wanted() const;
  void Apply(float height);
  // The children's distances below the top edge, read once from where the layout put them.
  void Anchor();
  std::vector<float> belowTop_;
  bool anchored_ = false;
  float from_ = 0;
  float to_ = 0;
  float t_ = 0;
};

}  // namespace layout
