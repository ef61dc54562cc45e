// Swapping a coloured button's face while it cannot act.
#include "src/layout/DimmedFace.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace layout {

void DimmedFace::Update() {
  const auto* button = object().Get<engine::Button>();
  const int lit_ = !button || button->interactable ? 1 : 0;
  if (lit_ == shown_) return;
  shown_ = lit_;
  if (auto* image = object().Get<engine::Image>()) image->picture = lit_ ? lit : dimmed;
  for (const auto& label : labels) {
    if (engine::Label* l = label.get()) l->style.color = lit_ ? litText : dimmedText;
  }
}

}  // namespace layout
