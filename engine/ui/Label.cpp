// Label drawing and dump.
#include "engine/ui/Label.h"

#include "engine/ui/Image.h"

namespace engine {

// Draws the label's text in a box centred on the object's screen origin, with the same dimming and
// fading as pictures. Dump writes the text the game set, even while drawnText stands in for it on
// screen.
void Label::Draw(DrawContext& ctx) {
  const std::string& shown = drawnText.empty() ? text : drawnText;
  if (shown.empty()) return;
  Vec2 scale = ctx.toScreen.Scale();
  Vec2 c = ctx.toScreen.Origin();
  Vec2 size = object().transform.size;
  float w = size.x * scale.x, h = size.y * scale.y;
  TextStyle s = style;
  s.color = DrawTint(style.color, ctx);
  if (s.color.a == 0) return;
  ctx.render.DrawText(shown, s, {c.x - w / 2, c.y - h / 2, w, h}, scale.y);
}

void Label::Dump(std::ostream& out) const {
  out << " text=\"";
  // Line breaks and quotes are escaped to keep the dumped text on one line inside its quotes.
  for (char ch : text) {
    if (ch == '\n') {
      out << "\\n";
    } else if (ch == '"') {
      out << "\\\"";
    } else {
      out << ch;
    }
  }
  out << "\"";
}

}  // namespace engine
