// Widget builders over the platform's components.
#include "src/layout/Ui.h"

#include "engine/core/Scene.h"
#include "src/layout/CountUp.h"
#include "src/layout/Localised.h"
#include "src/layout/Theme.h"

using engine::Object;
using engine::Vec2;

namespace ui {

// The root sits at half the reference width and height, so a child at {0, 0} lands in the middle
// of the screen and a negative y moves it up.
Object& Canvas(engine::Scene& scene, const std::string& name, int sortOrder) {
  Object& root = scene.CreateRoot(name, engine::Space::Screen);
  root.transform.position = {engine::kReferenceWidth / 2, engine::kReferenceHeight / 2};
  root.transform.size = {engine::kReferenceWidth, engine::kReferenceHeight};
  root.Add<engine::Canvas>().sortOrder = sortOrder;
  return root;
}

// Position is the centre of the box, measured from the parent's centre. Picture, Sliced, Text and
// Scrim all place themselves through here, so a change to this rule moves every widget.
Object& Node(Object& parent, const std::string& name, Vec2 pos, Vec2 size) {
  Object& o = parent.CreateChild(name);
  o.transform.position = pos;
  o.transform.size = size;
  return o;
}

// The size is a box to fit into rather than the drawn size: with preserveAspect set, a picture of
// another shape keeps its proportions.
Object& Picture(Object& parent, const std::string& name, const std::string& picture, Vec2 pos,
                Vec2 size) {
  Object& o = Node(parent, name, pos, size);
  engine::Image& image = o.Add<engine::Image>();
  image.picture = parent.engine().resources().LoadPicture(picture);
  image.preserveAspect = true;
  return o;
}

Object& Sliced(Object& parent, const std::string& name, const std::string& picture, Vec2 pos,
               Vec2 size, float border, float borderScale) {
  Object& o = Node(parent, name, pos, size);
  engine::Image& image = o.Add<engine::Image>();
  image.picture = parent.engine().resources().LoadPicture(picture);
  image.slice = border;
  image.sliceScale = borderScale;
  return o;
}

Object& Text(Object& parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
             float fontSize, engine::Color color, bool bold, engine::HAlign align) {
  Object& o = Node(parent, name, pos, size);
  engine::TextStyle style;
  style.size = fontSize;
  style.color = color;
  style.bold = bold;
  style.halign = align;
  o.Add<engine::Label>(text, style);
  return o;
}

Object& TextButton(Object& parent, const std::string& name, const std::string& face,
                   const std::string& caption, Vec2 pos, Vec2 size, std::function<void()> onClick,
                   engine::Color ink) {
  Object& o = Sliced(parent, name, face, pos, size);
  o.Add<engine::Button>().AddListener(std::move(onClick));
  // The child must be called "Label", because Localise finds a button's caption by that name. The
  // caption box is 40 narrower and 16 lower than the face, so a 300 by 96 button leaves 260 by 80
  // for the text.
  Text(o, "Label", caption, {0, -2}, {size.x - 40, size.y - 16}, theme::kButton, ink, true);
  return o;
}

Object& IconButton(Object& parent, const std::string& name, const std::string& icon, Vec2 pos,
                   float size, std::function<void()> onClick, const std::string& face) {
  Object& o = Sliced(parent, name, face, pos, {size, size});
  o.Add<engine::Button>().AddListener(std::move(onClick));
  // The icon takes 0.62 of the side, about 60 on a button of 96, which leaves the face visible
  // around it.
  Picture(o, "Icon", icon, {0, 0}, {size * 0.62f, size * 0.62f});
  return o;
}

Object& LinenBackground(engine::Scene& scene) {
  // One small seamless square of linen repeated over the screen: far less to decode at start-up
  // than a full-screen picture. The pattern keeps its reference-pixel size.
  constexpr float kPixelsPerUnit = 72;
  // This root is made without Space::Screen and is measured in world units, so reference pixels
  // are divided by 72. One linen tile of 192 pixels becomes about 2.67 units.
  Object& linen = scene.CreateRoot("Background");
  linen.transform.size = {engine::kReferenceWidth / kPixelsPerUnit,
                          engine::kReferenceHeight / kPixelsPerUnit};
  engine::Image& image =
      linen.Add<engine::Image>(scene.engine().resources().LoadPicture(kLinenTile));
  image.tile = kLinenTileSide / kPixelsPerUnit;
  return linen;
}

void IconRow(Object& parent, Vec2 at, float step, bool vertical, float size,
             std::vector<IconAction> buttons) {
  // Half the total span lies before the centre: three buttons 100 apart stand at -100, 0 and 100,
  // two at -50 and 50. With an empty list the unsigned subtraction wraps, but the loop then never
  // runs and the value goes unused.
  float first = -0.5f * step * float(buttons.size() - 1);
  for (size_t i = 0; i < buttons.size(); ++i) {
    float along = first + step * float(i);
    Vec2 pos = vertical ? Vec2{at.x, at.y + along} : Vec2{at.x + along, at.y};
    IconButton(parent, buttons[i].name, buttons[i].icon, pos, size, std::move(buttons[i].onClick));
  }
}

Object& Scrim(Object& parent, const std::string& name) {
  // The scrim is centred on its parent, so it covers the whole screen only under a parent that is
  // itself centred there, such as a canvas.
  Object& o = Node(parent, name, {0, 0}, {engine::kReferenceWidth, engine::kReferenceHeight});
  o.Add<engine::Fill>(theme::kScrim, true);
  return o;
}

engine::Label* LabelOf(Object& o) {
  return o.GetInChildren<engine::Label>();
}

void Localise(Object& labelObject, const std::string& source) {
  // Accepts either the label's own object or a button whose caption is a child named "Label". If
  // neither is found, nothing is added.
  Object* target = labelObject.Get<engine::Label>() ? &labelObject : labelObject.Find("Label");
  if (target) target->Add<layout::Localised>(&source);
}

Object& LocalText(Object& parent, const std::string& name, const std::string& source, Vec2 pos,
                  Vec2 size, float fontSize, engine::Color color, bool bold, engine::HAlign align) {
  Object& o = Text(parent, name, source, pos, size, fontSize, color, bold, align);
  // The component receives the address of the string, not a copy, so pass a long-lived catalogue
  // string and not a temporary.
  o.Add<layout::Localised>(&source);
  return o;
}

CoinPillParts CoinPill(engine::Object& parent, engine::Vec2 pos) {
  engine::Object& pill =
      Sliced(parent, "CoinPill", "Sprites/UI/ButtonLight", pos, {200, 72}, 32, 0.6f);
  // The coin spans -86 to -38 across the pill, and the text box starts at -38, so the left-aligned
  // number begins right beside the coin however many digits it has.
  Picture(pill, "Coin", "Sprites/Icons/Coin", {-62, 0}, {48, 48});
  engine::Object& text = Text(pill, "CoinText", "", {22, 0}, {120, 56}, theme::kButton, theme::kInk,
                              true, engine::HAlign::Left);
  text.Add<layout::CountUp>();
  return {pill, *text.Get<engine::Label>()};
}

}  // namespace ui
