// The focus ring's look: a deep accent frame with a light inner edge, drawn over what it frames.
#include "src/layout/KeyRing.h"

#include "engine/ui/KeyFocus.h"
#include "src/layout/Ui.h"

namespace layout {

void BuildKeyFocus(engine::Scene& scene) {
  engine::Object& canvas = ui::Canvas(scene, "KeyFocusCanvas", 990);
  engine::Object& ring =
      ui::Sliced(canvas, "FocusRing", "Sprites/UI/FocusRing", {0, 0}, {96, 96}, 30, 0.7f);
  ring.SetActive(false);
  canvas.Add<engine::KeyFocus>().ring = &ring;
}

}  // namespace layout
