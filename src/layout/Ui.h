// Builders for the widgets every screen is made of: canvases, panels, labels, pictures and buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace ui {

// A full-screen canvas: children are placed relative to the screen's centre, in reference pixels.
engine::Object& Canvas(engine::Scene& scene, const std::string& name, int sortOrder);
// An empty screen object at a place, of a size.
engine::Object& Node(engine::Object& parent, const std::string& name, engine::Vec2 pos,
                     engine::Vec2 size);
engine::Object& Picture(engine::Object& parent, const std::string& name, const std::string& picture,
                        engine::Vec2 pos, engine::Vec2 size);
// A nine-sliced card or button face.
engine::Object& Sliced(engine::Object& parent, const std::string& name, const std::string& picture,
                       engine::Vec2 pos, engine::Vec2 size, float border = 32,
                       float borderScale = 0.75f);
engine::Object& Text(engine::Object& parent, const std::string& name, const std::string& text,
                     engine::Vec2 pos, engine::Vec2 size, float fontSize, engine::Color color,
                     bool bold = false, engine::HAlign align = engine::HAlign::Centre);
// A button with a face picture and a caption; the action is added as its first listener.
engine::Object& TextButton(engine::Object& parent, const std::string& name, const std::string& face,
                           const std::string& caption, engine::Vec2 pos, engine::Vec2 size,
                           std::function<void()> onClick,
                           engine::Color ink = engine::Color::Hex(0xFFFFFF));
// A round or square icon button.
engine::Object& IconButton(engine::Object& parent, const std::string& name, const std::string& icon,
                           engine::Vec2 pos, float size, std::function<void()> onClick,
                           const std::string& face = "Sprites/UI/ButtonLight");
// The linen background of a scene, under everything: a world object (screen canvases draw over the
// world). It repeats one seamless square of linen, kLinenTileSide reference pixels a side, from the
// screen's top left corner; the letterbox bars around the game's frame repeat it the same way.
inline constexpr const char* kLinenTile = "Sprites/UI/LinenTile";
inline constexpr float kLinenTileSide = 192;
engine::Object& LinenBackground(engine::Scene& scene);
struct IconAction {
  std::string name;
  std::string icon;
  std::function<void()> onClick;
};
// Icon buttons in a row (or a column) centred on `at`, `step` apart, in the order given.
void IconRow(engine::Object& parent, engine::Vec2 at, float step, bool vertical, float size,
             std::vector<IconAction> buttons);
// The coin balance of a top bar: a light pill ("CoinPill") with the coin and the number, which
// counts up when coins come in.
struct CoinPillParts {
  engine::Object& pill;
  engine::Label& text;
};
CoinPillParts CoinPill(engine::Object& parent, engine::Vec2 pos);
// A dark scrim that takes every tap, for dialogs.
engine::Object& Scrim(engine::Object& parent, const std::string& name);

engine::Label* LabelOf(engine::Object& o);
// Makes an existing label (a button's caption) follow the catalogue text `source`.
void Localise(engine::Object& labelObject, const std::string& source);
// A label that always shows the catalogue text `source` (one of the catalogue's class-wide
// strings).
engine::Object& LocalText(engine::Object& parent, const std::string& name,
                          const std::string& source, engine::Vec2 pos, engine::Vec2 size,
                          float fontSize, engine::Color color, bool bold = false,
                          engine::HAlign align = engine::HAlign::Centre);

}  // namespace ui
