// The toast's look: an ink pill with light text, above every dialog.
#include "src/layout/Toast.h"

#include "engine/ui/Toast.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"

namespace layout {

void BuildToast(engine::Scene& scene) {
  engine::Object& canvas = ui::Canvas(scene, "ToastCanvas", 1000);
  engine::Object& pill =
      ui::Sliced(canvas, "Toast", "Sprites/UI/Toast", {0, kToastY}, {656, 100}, 40, 0.7f);
  engine::Object& text =
      ui::Text(pill, "Text", "", {0, 0}, {596, 72}, theme::kBody, theme::kCard, true);
  pill.Add<engine::Toast>().label = text.Get<engine::Label>();
  pill.SetActive(false);
}

}  // namespace layout
