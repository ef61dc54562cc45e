// The caption's text width decides where the row starts; a label's text decides whether its
// pictures show.
#include "src/layout/CaptionRow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Label.h"

namespace layout {

void CaptionRow::Update() {
  engine::Object& o = object();
  engine::Label* label = o.Get<engine::Label>();
  if (!label) return;
  const float box = o.transform.size.x;
  const engine::TextStyle& style = label->style;
  float text = label->text.empty()
                   ? 0
                   : engine().render().MeasureText(label->text, style.size, style.bold, 0).x;
  // A caption wider than its box is shrunk into it when drawn.
  text = std::min(text, box);
  engine::Object* picture = nullptr;
  for (auto& b : beside) {
    if (b && b->activeSelf()) {
      picture = b.get();
      break;
    }
  }
  float pictureWidth = picture ? picture->transform.size.x : 0;
  float row = text + (picture ? gap + pictureWidth : 0);
  float left = centreX - row / 2;
  // The caption keeps its box, placed so that its right-aligned text ends where the row needs it.
  o.transform.position.x = left + text - box / 2;
  if (picture) picture->transform.position.x = left + text + gap + pictureWidth / 2;
}

void ShownWithText::Update() {
  engine::Label* label = object().Get<engine::Label>();
  const bool shown = label && !label->text.empty();
  auto follow = [shown](engine::Object& o) {
    if (o.activeSelf() != shown) o.SetActive(shown);
  };
  if (only.empty()) {
    for (const auto& child : object().children()) follow(*child);
  }
  for (const auto& o : only) {
    if (engine::Object* obj = o.get()) follow(*obj);
  }
  for (const Shift& shift : shifts) {
    if (engine::Object* o = shift.object.get()) {
      o->transform.position.y = shown ? shift.withText : shift.without;
    }
  }
}

void HeightBy::Start() {
  const engine::Object* b = beside.get();
  object().transform.position.y = b && b->activeSelf() ? shownY : hiddenY;
}

}  // namespace layout
