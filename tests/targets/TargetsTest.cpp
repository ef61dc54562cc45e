// The target pictures the game ships against the level editor's own captures of the same levels:
// the same size and, tile by tile, the same colours, so the two never drift apart.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "src/board/levelfile/LevelFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Runs the game's binary once for the whole suite, capturing target pictures into a scratch
// folder, then compares captured and shipped pictures tile by tile. A level's text file gives the
// rows and columns, from which the square of each tile is worked out, and the mean colour of the
// square's middle decides whether the tile differs. A second test pairs pictures of two unlike
// levels to show that the comparison is able to fail.
const fs::path kResources = QUILTRA_RESOURCES;
constexpr int kSize = 512;
// Mean colours of a tile's middle may differ this much per channel: the shipped pictures are
// drawn at each tile's size, the captures scale the tile pictures.
constexpr double kTolerance = 4;

struct Image {
  int w = 0;
  int h = 0;
  std::vector<std::uint8_t> rgba;
};

// A picture that cannot be loaded or converted comes back with width and height 0, which the size
// assertions of the first test turn into a failure.
Image Load(const fs::path& path) {
  Image image;
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) return image;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return image;
  image.w = rgba->w;
  image.h = rgba->h;
  image.rgba.resize(size_t(image.w) * size_t(image.h) * 4);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  // Rows are copied one at a time because a surface's pitch may be larger than width times four;
  // the result is tightly packed, as Mean's indexing expects.
  for (int y = 0; y < image.h; ++y) {
    std::copy_n(src + size_t(y) * size_t(rgba->pitch), size_t(image.w) * 4,
                image.rgba.begin() + std::ptrdiff_t(y) * image.w * 4);
  }
  SDL_FreeSurface(rgba);
  return image;
}

// The mean colour of the middle half of a square.
std::array<double, 3> Mean(const Image& image, int x0, int y0, int side) {
  std::array<double, 3> sum{};
  int n = 0;
  // Leaving out a quarter on each side keeps tile edges out of the mean: a side of 64 starting at
  // 0 uses pixels 16 to 47.
  for (int y = y0 + side / 4; y < y0 + side - side / 4; ++y) {
    for (int x = x0 + side / 4; x < x0 + side - side / 4; ++x) {
      const std::uint8_t* p = &image.rgba[(size_t(y) * size_t(image.w) + size_t(x)) * 4];
      for (int c = 0; c < 3; ++c) sum[size_t(c)] += p[c];
      ++n;
    }
  }
  for (double& s : sum) s /= std::max(n, 1);
  return sum;
}

// The tiles (row, column) whose colours differ between the two pictures of a level's grid,
// laid out as the target pictures are: square cells of whole pixels, centred.
std::vector<std::string> DifferingTiles(const LevelData& level, const Image& a, const Image& b) {
  std::vector<std::string> differing;
  // Five rows by three columns give a side of 512 / 5 = 102, x0 = (512 - 306) / 2 = 103 and y0 =
  // (512 - 510) / 2 = 1. Both pictures must be kSize square, since Mean does not check bounds.
  int side = kSize / std::max(level.rows, level.cols);
  int x0 = (kSize - level.cols * side) / 2;
  int y0 = (kSize - level.rows * side) / 2;
  for (int r = 0; r < level.rows; ++r) {
    for (int c = 0; c < level.cols; ++c) {
      std::array<double, 3> ma = Mean(a, x0 + c * side, y0 + r * side, side);
      std::array<double, 3> mb = Mean(b, x0 + c * side, y0 + r * side, side);
      for (size_t k = 0; k < 3; ++k) {
        if (std::abs(ma[k] - mb[k]) > kTolerance) {
          differing.push_back("row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1));
          // One channel out of tolerance is enough, and stopping here lists the tile once.
          break;
        }
      }
    }
  }
  return differing;
}

LevelData ReadLevel(int n) {
  std::ifstream in(kResources / "TextFiles" / "PatternFlip" / (std::to_string(n) + ".txt"),
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  LevelReadResult read = ParseLevelText(text.str());
  // A fatal assertion needs a void function, so a parse failure is recorded here and the caller
  // carries on with the level returned.
  EXPECT_TRUE(read.ok) << "level " << n << ": " << read.error;
  return read.level;
}

int ShippedLevelCount() {
  int n = 0;
  // Counting stops at the first gap: with files 1, 2 and 4 the result is 2.
  while (fs::exists(kResources / "TextFiles" / "PatternFlip" / (std::to_string(n + 1) + ".txt"))) {
    ++n;
  }
  return n;
}

class TargetPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testsupport::TempFolder("targets");
    // The quotes keep paths with spaces whole in the shell. Both output streams go to run.txt,
    // which the first test prints when the run fails.
    std::string command = std::string("'") + QUILTRA_BINARY + "' --capture-targets '" +
                          folder_->File("out") + "' --data-dir '" + folder_->File("data") +
                          "' --fresh > '" + folder_->File("run.txt") + "' 2>&1";
    status_ = std::system(command.c_str());
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static fs::path Captured(int n) {
    return folder_->Path() / "out" / "PatternFlip" / (std::to_string(n) + ".png");
  }
  static fs::path Shipped(int n) {
    return kResources / "Sprites" / "PatternFlip" / (std::to_string(n) + ".png");
  }

  static inline testsupport::TempFolder* folder_ = nullptr;
  // Starts nonzero so that a run that never happened does not pass for a success.
  static inline int status_ = -1;
};

TEST_F(TargetPictures, EveryShippedPictureMatchesTheEditorsCapture) {
  ASSERT_EQ(status_, 0) << testsupport::ReadBytes(folder_->File("run.txt"));
  int count = ShippedLevelCount();
  ASSERT_GT(count, 0);
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    Image captured = Load(Captured(n));
    Image shipped = Load(Shipped(n));
    // These must hold before the tiles are compared, because the tile positions are computed from
    // kSize.
    ASSERT_EQ(captured.w, kSize);
    ASSERT_EQ(captured.h, kSize);
    ASSERT_EQ(shipped.w, kSize);
    ASSERT_EQ(shipped.h, kSize);
    std::vector<std::string> differing = DifferingTiles(ReadLevel(n), captured, shipped);
    // The streamed message is evaluated only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(differing.empty())
        << differing.size() << " tiles differ, first at " << differing.front();
  }
}

TEST_F(TargetPictures, ThePictureOfAnotherLevelOfTheSameSizeIsCaught) {
  ASSERT_EQ(status_, 0);
  int count = ShippedLevelCount();
  for (int a = 1; a <= count; ++a) {
    LevelData first = ReadLevel(a);
    for (int b = a + 1; b <= count; ++b) {
      LevelData second = ReadLevel(b);
      // The first level's grid is laid over both pictures, so the sizes must agree, while equal
      // values would give nothing to tell apart.
      if (second.rows != first.rows || second.cols != first.cols) continue;
      if (second.values == first.values) continue;
      EXPECT_FALSE(DifferingTiles(first, Load(Captured(a)), Load(Shipped(b))).empty())
          << "levels " << a << " and " << b;
      // One such pair is enough; leaving here also skips the failure below.
      return;
    }
  }
  GTEST_FAIL() << "no two shipped levels share a size";
}

}  // namespace
