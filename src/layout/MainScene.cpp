// The "Main" scene: the title over the linen, the quilt emblem and the tile palette.
#include <string>

#include "Scenes.h"
#include "Theme.h"
#include "Ui.h"

namespace layout {
namespace {

const char* kLanguages[] = {"English", "Français", "Deutsch", "Русский", "Tiếng Việt"};

}  // namespace

void BuildMain(engine::Scene& scene) {
  engine::Object& canvas = ui::Canvas(scene, "MainCanvas", 0);
  ui::Picture(canvas, "Background", "Sprites/UI/Background", {0, 0}, {720, 1280});
  ui::Picture(canvas, "Logo", "Sprites/UI/Logo", {0, -420}, {512, 160});
  ui::Text(canvas, "Title", "Quiltra", {0, -270}, {640, 110}, theme::kTitle, theme::kInk, true);
  ui::Text(canvas, "Tagline", "colour flip · light out", {0, -190}, {640, 50}, theme::kBody,
           theme::kInkSoft);
  engine::Object& card = ui::Sliced(canvas, "PaletteCard", "Sprites/UI/Card", {0, 80}, {624, 300});
  for (int i = 1; i <= 7; ++i) {
    float x = -234 + (i - 1) * 78.f;
    ui::Picture(card, "Tile" + std::to_string(i), "Sprites/Tiles/" + std::to_string(i), {x, -40},
                {72, 72});
  }
  float y = 40;
  for (const char* name : kLanguages) {
    (void)name;
  }
  std::string names;
  for (const char* name : kLanguages) names += std::string(names.empty() ? "" : "  ·  ") + name;
  ui::Text(card, "Languages", names, {0, y + 20}, {580, 40}, theme::kSmall, theme::kInkSoft);
  ui::Text(card, "Chinese", "简体中文", {0, y + 70}, {580, 40}, theme::kSmall, theme::kInkSoft);
}

void RegisterScenes(engine::Engine& engine) {
  engine.RegisterScene("Main", 0, BuildMain);
}

}  // namespace layout
