// Every text of the game's screens reads on the surface it is drawn on, at the size it is drawn:
// each label of the built scenes, with the colour and size its layout gives it, against the face
// of the card, button or strip it lies on (the linen when it lies on none).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/layout/Theme.h"
#include "tests/support/GameScene.h"

namespace {

using engine::Color;
using engine::Object;

double Channel(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Color c) {
  return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b);
}

double Contrast(Color a, Color b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string Hex(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

// The lightest solid pixel down the middle of a shaded face, inside its stitched seam: text on it
// must read there too.
std::optional<Color> LightestOfFace(const std::string& resource) {
  const std::filesystem::path file = std::filesystem::path(QUILTRA_RESOURCES) / (resource + ".png");
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;
  std::optional<Color> best;
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = rgba->h / 5; y < rgba->h * 4 / 5; ++y) {
    const std::uint8_t* p = pixels + y * rgba->pitch + (rgba->w / 2) * 4;
    const Color c{p[0], p[1], p[2], p[3]};
    if (c.a == 255 && (!best || Luminance(c) > Luminance(*best))) best = c;
  }
  SDL_FreeSurface(rgba);
  return best;
}

// Small type needs 4.5 : 1; headings and button captions (bold, 34 px and up, or any type of 44 px
// and up) are large text, which needs 3 : 1.
double Least(const engine::TextStyle& style) {
  const bool large = (style.bold && style.size >= 34) || style.size >= 44;
  return large ? 3.0 : 4.5;
}

class TextContrastTest : public testsupport::GameScene {
 protected:
  TextContrastTest() : GameScene("contrast") {}

  // The surfaces text lies on: sliced faces by their picture.
  void SetUp() override {
    GameScene::SetUp();
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
    faces_["Sprites/UI/Card"] = theme::kCard;
    for (const char* face :
         {"Sprites/UI/Button", "Sprites/UI/ButtonGreen", "Sprites/UI/ButtonLight",
          "Sprites/UI/LevelButton", "Sprites/UI/Toast"}) {
      std::optional<Color> c = LightestOfFace(face);
      ASSERT_TRUE(c) << face;
      faces_[face] = *c;
    }
  }

  // The face under `o`: the nearest sliced picture above it (itself included); the linen when
  // there is none; none when that picture is no surface of ours (text on a tag, a pill).
  std::optional<Color> GroundOf(const Object& o, std::string& what) const {
    for (const Object* at = &o; at; at = at->parent()) {
      const auto* image = at->Get<engine::Image>();
      if (!image || !image->picture || image->slice <= 0) continue;
      what = image->picture->name;
      auto face = faces_.find(what);
      if (face == faces_.end()) return std::nullopt;
      return face->second;
    }
    what = "the linen";
    return theme::kLinen;
  }

  // Checks every label under `o`; counts those checked.
  void CheckTree(const Object& o, const std::string& path, int& checked) {
    if (const auto* label = o.Get<engine::Label>()) {
      std::string ground;
      if (std::optional<Color> face = GroundOf(o, ground)) {
        const double ratio = Contrast(label->style.color, *face);
        EXPECT_GE(ratio, Least(label->style))
            << path << ": " << Hex(label->style.color) << " at " << label->style.size << " px"
            << (label->style.bold ? " bold" : "") << " on " << ground << " (" << Hex(*face)
            << ") is " << ratio << " : 1";
        ++checked;
      } else {
        unchecked_.insert(ground);
      }
    }
    for (const auto& child : o.children()) CheckTree(*child, path + "/" + child->name, checked);
  }

  std::map<std::string, Color> faces_;
  std::set<std::string> unchecked_;  // pictures under text that are no surface of ours
};

TEST_F(TextContrastTest, EveryLabelReadsOnItsSurfaceAtItsSize) {
  for (const char* scene : {"Main", "tavro", "Invert"}) {
    SCOPED_TRACE(scene);
    Launch();
    engine_->LoadSceneNow(scene);
    Frames(1);
    int checked = 0;
    for (engine::Scene* s : engine_->loadedScenes()) {
      for (const auto& root : s->roots()) CheckTree(*root, root->name, checked);
    }
    EXPECT_GT(checked, 10) << "the walk reached the scene's texts";
  }
  // Text on anything else stands on a picture of its own, drawn with its ink in mind; a new
  // surface under text belongs in faces_.
  EXPECT_EQ(unchecked_, std::set<std::string>{});
}

}  // namespace
