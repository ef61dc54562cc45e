// Captions and the pictures that go with them: a caption and its picture centred as one row
// whatever the caption's length in the current language, and pictures shown only with their text.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace layout {

// On a right-aligned caption's object: each frame the caption's text is measured and the caption
// and the first shown picture of `beside` are placed side by side, `gap` apart, the pair centred
// on `centreX` (the parent's coordinates).
class CaptionRow : public engine::ComponentOf<CaptionRow> {
 public:
  std::vector<engine::Handle<engine::Object>> beside;
  float gap = 32;
  float centreX = 0;

  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override {
    for (auto& b : beside) map.Remap(b);
  }
};

// On a label's object: its children (a clock beside a best time), or only those in `only` when it
// names any, are shown only while the label has text. Objects in `shifts` stand at one height
// beside the text and at another without it (a size's caption comes down to the middle of its
// button while no best time is under it).
class ShownWithText : public engine::ComponentOf<ShownWithText> {
 public:
  struct Shift {
    engine::Handle<engine::Object> object;
    float withText = 0;
    float without = 0;
  };
  std::vector<Shift> shifts;
  std::vector<engine::Handle<engine::Object>> only;

  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override {
    for (auto& shift : shifts) map.Remap(shift.object);
    for (auto& o : only) map.Remap(o);
  }
};

// On a caption: when it starts, it stands at `shownY` if `beside` is shown and at `hiddenY` if not.
// A level list builds its buttons afresh each time it opens, so once is enough: a locked level's
// caption comes down to the middle of its button, an open one's stays over its best time.
class HeightBy : public engine::ComponentOf<HeightBy> {
 public:
  engine::Handle<engine::Object> beside;
  float shownY = 0;
  float hiddenY = 0;

  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(beside); }
};

}  // namespace layout
