// Copies the catalogue text into the label of the same object.
#include "Localised.h"

#include "engine/ui/Label.h"

namespace layout {

void Localised::OnEnable() {
  if (!source_) return;
  if (auto* label = object().Get<engine::Label>()) label->text = *source_;
}

}  // namespace layout
