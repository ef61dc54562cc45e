// Shared helpers for the SDL backend tests: a scratch folder, picture fixtures drawn in code, and
// frames read back from the PNG the backend saved.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sdl/SdlRender.h"

#include "tests/support/TempFolder.h"

namespace sdltest {

// Tests start a renderer with these options, let WritePicture paint blocks into a PNG for it to
// load, then save the drawn frame under an OutputFile path and decode that into a Frame. Single
// pixels read with At are compared through Near, which allows a small rounding difference by
// default. At takes coordinates inside the frame, so tests check loaded() before probing.
inline engine::SdlRenderOptions Headless() {
  engine::SdlRenderOptions options;
  options.headless = true;
  return options;
}

using TempFolder = testsupport::TempFolder;

// Frames worth looking at by eye go next to the test binary's working folder.
inline std::string OutputFile(const std::string& name) {
  std::filesystem::path dir = std::filesystem::current_path() / "sdl-frames";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

struct Block {
  SDL_Rect rect;
  engine::Color color;
};

// Writes a PNG of the given size filled with blocks of colour.
inline void WritePicture(const std::string& file, int w, int h, const std::vector<Block>& blocks) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  // Blocks are painted in list order and replace what lies beneath, alpha included, without
  // blending. A full-size first block therefore serves as background, and pixels under no block
  // stay transparent black.
  for (const Block& b : blocks) {
    SDL_FillRect(s, &b.rect, SDL_MapRGBA(s->format, b.color.r, b.color.g, b.color.b, b.color.a));
  }
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
  SDL_FreeSurface(s);
}

inline void WriteBytes(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class Frame {
 public:
  explicit Frame(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    // A file that can't be decoded leaves the size at zero, which is what loaded() reports.
    if (!loaded) return;
    // Whatever format the PNG decodes to, this fixes the bytes as red, green, blue, alpha for the
    // copy below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return;
    w_ = rgba->w;
    h_ = rgba->h;
    pixels_.resize(size_t(w_) * size_t(h_));
    for (int y = 0; y < h_; ++y) {
      // Rows are stepped by pitch, since a surface may pad them beyond four bytes a pixel.
      auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < w_; ++x) {
        const uint8_t* p = row + x * 4;
        pixels_[size_t(y) * size_t(w_) + size_t(x)] = {p[0], p[1], p[2], p[3]};
      }
    }
    SDL_FreeSurface(rgba);
  }
  bool loaded() const { return w_ > 0; }
  int width() const { return w_; }
  int height() const { return h_; }
  engine::Color At(int x, int y) const { return pixels_[size_t(y) * size_t(w_) + size_t(x)]; }

 private:
  int w_ = 0;
  int h_ = 0;
  std::vector<engine::Color> pixels_;
};

// The largest difference in one colour channel, with alpha ignored: kLinen against kWhite differs
// by 11, 16 and 25, giving 25.
inline int Distance(engine::Color a, engine::Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The tolerance is inclusive: by default a distance of 4 passes and 5 fails.
inline ::testing::AssertionResult Near(engine::Color got, engine::Color want, int tolerance = 4) {
  if (Distance(got, want) <= tolerance) return ::testing::AssertionSuccess();
  char text[96];
  std::snprintf(text, sizeof text, "got #%02X%02X%02X, want #%02X%02X%02X", got.r, got.g, got.b,
                want.r, want.g, want.b);
  return ::testing::AssertionFailure() << text;
}

inline const engine::Color kLinen = engine::Color::Hex(0xF4EFE6);
inline const engine::Color kRed = engine::Color::Hex(0xD55E00);
inline const engine::Color kBlue = engine::Color::Hex(0x0072B2);
inline const engine::Color kGreen = engine::Color::Hex(0x009E73);
inline const engine::Color kWhite = engine::Color::Hex(0xFFFFFF);
inline const engine::Color kInk = engine::Color::Hex(0x2E2A26);

}  // namespace sdltest
