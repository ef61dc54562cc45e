// Checks the shipped pictures: sizes, the look's colours, and target pictures in step with levels.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "src/layout/Theme.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Decodes the shipped pictures into plain RGBA arrays and checks them by sampling pixels. Load
// gives a Picture and ReadPictureLevel a PictureLevel, and Mismatches compares the two cell by
// cell. Neither reader stops a test by itself: a failed load leaves an empty Picture and a bad
// level file an error text, so a test checks these before it samples anything. Further tests
// measure tile glyphs, contrast ratios, the sizes of the whole set and the colours of the panels,
// on the same Picture type.
const fs::path kResources = QUILTRA_RESOURCES;
const fs::path kSprites = kResources / "Sprites";
const fs::path kPictureLevels = kResources / "TextFiles" / "PatternFlip";
const fs::path kTargets = kSprites / "PatternFlip";

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

struct Rgba {
  int r = 0;
  int g = 0;
  int b = 0;
  int a = 0;
};

// The tile colour table; tiles take 1..7, 0 is the blank patch.
constexpr std::array<Rgb, 8> kPalette = {{{0xE8, 0xE0, 0xD2},
                                          {0xF6, 0xF0, 0xE4},
                                          {0xF0, 0xE4, 0x42},
                                          {0xE6, 0x9F, 0x00},
                                          {0xD5, 0x5E, 0x00},
                                          {0x00, 0x9E, 0x73},
                                          {0x56, 0xB4, 0xE9},
                                          {0x1F, 0x3B, 0x5A}}};
// The highest tile value and the last index of kPalette; the two must change together.
constexpr int kTopColour = 7;
// A quarter of the way into a tile, between its stitching and its glyph, the cloth is plain.
constexpr double kPlainSpot = 0.25;
// The largest difference allowed in one channel. The tile colours are tested to lie more than
// twice this apart, so one sampled pixel cannot match two of them.
constexpr int kTolerance = 6;
constexpr int kTargetSize = 512;

struct Picture {
  int w = 0;
  int h = 0;
  // Four bytes a pixel in the order red, green, blue, alpha, rows from the top with no padding
  // between them.
  std::vector<std::uint8_t> rgba;

  // Both sizes stay 0 when loading fails, so this tells a failed load from a picture.
  bool Loaded() const { return w > 0 && h > 0; }
  // Does no bounds check: x must be in 0..w-1 and y in 0..h-1. In a picture 128 wide, (64, 1) is
  // pixel 192 and starts at byte 768.
  Rgba At(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// Returns an empty Picture when the file cannot be read or converted; it reports nothing itself,
// so the caller has to ask Loaded().
Picture Load(const fs::path& path) {
  Picture pic;
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (loaded == nullptr) return pic;
  // Files may hold other pixel layouts. RGBA32 fixes the byte order in memory on every platform,
  // which is what At relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the conversion is checked, so the original surface is released on both ways out.
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return pic;
  pic.w = rgba->w;
  pic.h = rgba->h;
  pic.rgba.resize(static_cast<std::size_t>(pic.w) * pic.h * 4);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < pic.h; ++y) {
    // Copied row by row, because a surface's pitch may be larger than width times four and the
    // padding must not get into the array.
    std::copy_n(src + static_cast<std::size_t>(y) * rgba->pitch, pic.w * 4,
                pic.rgba.begin() + static_cast<std::ptrdiff_t>(y) * pic.w * 4);
  }
  SDL_FreeSurface(rgba);
  return pic;
}

Picture LoadSprite(const std::string& name) {
  return Load(kSprites / (name + ".png"));
}

// The largest difference in any one channel, not a sum: #E69F00 against #D55E00 differs by 17, 65
// and 0, so the result is 65. Alpha is left out, and callers who care check it themselves.
int Distance(const Rgba& a, const Rgb& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string Hex(const Rgba& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X/%d", c.r, c.g, c.b, c.a);
  return buf;
}

// Expects 0xRRGGBB with nothing above the low 24 bits, as the red part is not masked. 0xC9B59B
// gives 201, 181, 155.
Rgb FromHex(unsigned v) {
  return {static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

// ---------------------------------------------------------------- level files

struct PictureLevel {
  int rows = 0;
  int cols = 0;
  std::vector<std::vector<int>> values;  // file order: the first row is the top of the picture
  // Empty after a good read. While it is set, the other fields may be half filled and should not
  // be used.
  std::string error;
};

// Also strips the carriage return that getline leaves at the end of a line from a file with
// Windows line ends.
std::string Trim(std::string s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The line must already be known to start with the key. Accepts one to six digits and nothing
// else, so std::stoi can neither throw nor overflow: "99999999999" is refused for its length.
std::optional<int> ParseCount(const std::string& line, const std::string& key) {
  const std::string rest = Trim(line.substr(key.size()));
  if (rest.empty() || rest.size() > 6 || rest.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(rest);
}

// Reads the size and values of a picture level; the star limits do not show in the picture.
PictureLevel ReadPictureLevel(const fs::path& path) {
  PictureLevel level;
  // Binary, so that carriage returns reach the parser on every platform and the error cases behave
  // alike.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    level.error = "cannot open";
    return level;
  }
  std::stringstream text;
  text << in.rdbuf();
  bool haveTable = false;
  std::size_t nextRow = 0;
  std::string line;
  while (std::getline(text, line, '\n')) {
    if (line.empty()) continue;
    // rfind with position 0 matches only at the start of the line, which makes it a prefix test.
    if (line.rfind("ROWS", 0) == 0) {
      const auto n = ParseCount(line, "ROWS");
      if (!n) level.error = "bad ROWS line";
      // A bad count is noted and reading goes on with 0 rows; the next table then has no room for
      // a value row.
      level.rows = n.value_or(0);
    } else if (line.rfind("COLS", 0) == 0) {
      const auto n = ParseCount(line, "COLS");
      if (!n) level.error = "bad COLS line";
      level.cols = n.value_or(0);
      // The table is built here from the rows known so far, so ROWS has to come before COLS. With
      // the order reversed the table has no rows, and the first value row is one too many.
      level.values.assign(level.rows, std::vector<int>(level.cols, 0));
      haveTable = true;
      nextRow = 0;
    } else if (line.rfind("STARS", 0) != 0) {
      if (!haveTable) {
        level.error = "value row before COLS";
        return level;
      }
      if (nextRow >= level.values.size()) {
        level.error = "more value rows than ROWS";
        return level;
      }
      std::vector<int> row;
      std::stringstream pieces(line);
      std::string piece;
      while (std::getline(pieces, piece, ',')) {
        // An empty piece, as between two commas, is skipped and takes up no column.
        if (piece.empty()) continue;
        // A comma at the end of a line with a carriage return leaves a last piece holding only
        // that character, which ends up here.
        if (piece[0] < '0' || piece[0] > '9') {
          level.error = "a value does not start with a digit";
          return level;
        }
        // Only the first character counts: "13" reads as 1, and "2 " with a trailing blank as 2.
        row.push_back(piece[0] - '0');
      }
      // Has to come before the copy, which would otherwise write past the end of the table's row.
      if (row.size() > static_cast<std::size_t>(level.cols)) {
        level.error = "a value row is longer than COLS";
        return level;
      }
      // A short row leaves zeros behind it: "1,2" in three columns becomes 1, 2, 0. Mismatches
      // later reports such a zero, as it is no tile colour.
      std::copy(row.begin(), row.end(), level.values[nextRow].begin());
      ++nextRow;
    }
  }
  // The closing checks speak only when nothing was wrong before, so the earlier and more exact
  // message is kept.
  if (level.error.empty() && !haveTable) level.error = "no COLS line";
  if (level.error.empty() && (level.rows < 1 || level.cols < 1)) level.error = "empty board";
  return level;
}

// One to five digits without a leading zero. This keeps std::stoi in range and gives each number a
// single spelling, so "5" is a level and "05" is not.
bool IsLevelNumber(const std::string& stem) {
  return !stem.empty() && stem.size() < 6 && stem[0] != '0' &&
         stem.find_first_not_of("0123456789") == std::string::npos;
}

// Level number to file, for every level file of the picture levels.
std::map<int, fs::path> PictureLevelFiles() {
  // Ordered by number, so the first and last entries are the lowest and highest levels, which one
  // of the tests picks out.
  std::map<int, fs::path> files;
  // A directory iterator throws on a missing folder; an empty map lets the test report it instead.
  if (!fs::is_directory(kPictureLevels)) return files;
  for (const auto& entry : fs::directory_iterator(kPictureLevels)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".txt" && IsLevelNumber(stem))
      files[std::stoi(stem)] = entry.path();
  }
  return files;
}

struct Spot {
  int x = 0;
  int y = 0;
};

// Where a target picture `size` pixels square shows plain cloth of the tile at (row, col): square
// cells of whole pixels, the grid centred in the square.
Spot PlainSpot(int size, int rows, int cols, int row, int col) {
  // The longer side decides the cell size. For 512 pixels, 5 rows and 4 columns: side is 102, the
  // grid starts at (52, 1) and the step into the cell is 25, so the first tile is sampled at (77,
  // 26). Rows and columns must be at least 1, which a level read without error ensures.
  const int side = size / std::max(rows, cols);
  const int x0 = (size - cols * side) / 2;
  const int y0 = (size - rows * side) / 2;
  const int in = static_cast<int>(side * kPlainSpot);
  return {x0 + col * side + in, y0 + row * side + in};
}

// Every cell whose plain cloth is not the colour its value names; empty when the picture shows
// the level.
std::vector<std::string> Mismatches(const Picture& pic, const PictureLevel& level) {
  std::vector<std::string> out;
  for (int r = 0; r < level.rows; ++r) {
    for (int c = 0; c < level.cols; ++c) {
      const int v = level.values[r][c];
      // Uses the width alone for the size, so the picture has to be square.
      const Spot at = PlainSpot(pic.w, level.rows, level.cols, r, c);
      const Rgba seen = pic.At(at.x, at.y);
      const std::string where = "row " + std::to_string(r + 1) + " col " + std::to_string(c + 1);
      // Caught before the palette is indexed: a file may hold 8 or 9, which lie past its end, and
      // 0, which is the blank patch and no tile.
      if (v < 1 || v > kTopColour) {
        out.push_back(where + ": value " + std::to_string(v) + " is no tile colour");
      } else if (Distance(seen, kPalette[v]) > kTolerance || seen.a != 255) {
        out.push_back(where + ": value " + std::to_string(v) + " but the picture shows " +
                      Hex(seen));
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------- target pictures

TEST(TargetPictures, EveryLevelHasItsPicture) {
  const auto files = PictureLevelFiles();
  // Without this, an empty folder would pass with nothing checked.
  ASSERT_FALSE(files.empty()) << "no picture levels in " << kPictureLevels;
  for (const auto& [number, path] : files) {
    const PictureLevel level = ReadPictureLevel(path);
    if (!level.error.empty()) {
      // Reported without ending the test, so that one run names each level that is out of order.
      ADD_FAILURE() << path << ": " << level.error;
      continue;
    }
    const Picture pic = Load(kTargets / (std::to_string(number) + ".png"));
    if (!pic.Loaded()) {
      ADD_FAILURE() << "no target picture Sprites/PatternFlip/" << number
                    << " (scripts/make_targets.py draws it)";
      continue;
    }
    // Checked before the cells, because their sampling points are worked out from the size of the
    // picture.
    if (pic.w != kTargetSize || pic.h != kTargetSize) {
      ADD_FAILURE() << "Sprites/PatternFlip/" << number << " is " << pic.w << " x " << pic.h;
      continue;
    }
    const auto wrong = Mismatches(pic, level);
    if (!wrong.empty()) {
      std::string shown;
      // At most four cells are listed; the message gives the full count as well.
      for (std::size_t i = 0; i < std::min<std::size_t>(wrong.size(), 4); ++i)
        shown += "\n  " + wrong[i];
      ADD_FAILURE() << "Sprites/PatternFlip/" << number << " is out of step with its level file in "
                    << wrong.size() << " of " << level.rows * level.cols
                    << " cells (scripts/make_targets.py redraws it):" << shown;
    }
  }
}

// The how-to-play page shows level 5's target from a small copy drawn with it.
TEST(TargetPictures, TheHowToPlayCopyShowsItsLevel) {
  const PictureLevel level = ReadPictureLevel(kPictureLevels / "5.txt");
  ASSERT_TRUE(level.error.empty()) << level.error;
  // The copy is smaller than the full target, but PlainSpot works from the picture's own width, so
  // the same comparison serves both.
  const Picture pic = Load(kSprites / "HowToPlay" / "Pattern.png");
  ASSERT_TRUE(pic.Loaded()) << "no Sprites/HowToPlay/Pattern (scripts/make_targets.py draws it)";
  EXPECT_EQ(pic.w, 256);
  EXPECT_EQ(pic.h, 256);
  const auto wrong = Mismatches(pic, level);
  EXPECT_TRUE(wrong.empty()) << "Sprites/HowToPlay/Pattern is out of step with level 5 in "
                             << wrong.size() << " cells (scripts/make_targets.py redraws it)";
}

TEST(TargetPictures, NoPictureWithoutItsLevel) {
  const auto files = PictureLevelFiles();
  ASSERT_TRUE(fs::is_directory(kTargets));
  for (const auto& entry : fs::directory_iterator(kTargets)) {
    const std::string stem = entry.path().stem().string();
    // The order matters: std::stoi runs only on a name that IsLevelNumber has accepted, as it
    // would throw on other text. A stray file of another type in the folder fails here too.
    EXPECT_TRUE(entry.path().extension() == ".png" && IsLevelNumber(stem) &&
                files.count(std::stoi(stem)) == 1)
        << entry.path() << " belongs to no level file (make_targets.py --prune removes it)";
  }
}

// The check tells a picture from the same picture one colour on: the sampled spot is plain
// cloth, and the table's colours lie further apart than the tolerance.
TEST(TargetPictures, CheckCatchesAPictureOfOtherColours) {
  // Starts at 1, because the blank patch's colour does not appear as a value in a picture level.
  for (std::size_t i = 1; i < kPalette.size(); ++i) {
    for (std::size_t j = i + 1; j < kPalette.size(); ++j) {
      const Rgba a{kPalette[i].r, kPalette[i].g, kPalette[i].b, 255};
      EXPECT_GT(Distance(a, kPalette[j]), 2 * kTolerance) << "colours " << i << " and " << j;
    }
  }
  const auto files = PictureLevelFiles();
  ASSERT_FALSE(files.empty());
  // The lowest and highest levels stand for the set.
  for (const auto& [number, path] : {*files.begin(), *files.rbegin()}) {
    PictureLevel level = ReadPictureLevel(path);
    ASSERT_EQ(level.error, "") << path;
    const Picture pic = Load(kTargets / (std::to_string(number) + ".png"));
    ASSERT_TRUE(pic.Loaded());
    // The picture must match first; otherwise the count below could come from faults that were
    // there already.
    ASSERT_TRUE(Mismatches(pic, level).empty());
    for (auto& row : level.values) {
      // Moves each value to the next colour and wraps at the top: 1 becomes 2 and 7 becomes 1. No
      // value keeps its colour, so every cell has to be reported.
      for (int& v : row) v = v % kTopColour + 1;
    }
    EXPECT_EQ(Mismatches(pic, level).size(), static_cast<std::size_t>(level.rows * level.cols));
  }
}

// The check reads level files the way the game does, in the forms the tools write them.
TEST(TargetPictures, CheckReadsLevelFilesLikeTheGame) {
  using Table = std::vector<std::vector<int>>;
  struct Case {
    const char* text;
    const char* error;
    // Left empty for the failing rows, where the table is not compared.
    Table values;
  };
  const Case cases[] = {
      {"ROWS 2\r\nCOLS 2\r\nSTARS 1/2/3\r\n1,2 \r\n3,4 \r\n", "", {{1, 2}, {3, 4}}},
      {"ROWS 2\n\nCOLS 3\n1,2\n7,2,13\n\n", "", {{1, 2, 0}, {7, 2, 1}}},
      {"COLS 2\nROWS 2\n1,2\n", "more value rows than ROWS", {}},
      {"ROWS 2\nCOLS 2\n1,2,3\n", "a value row is longer than COLS", {}},
      {"ROWS 2\nCOLS 2\n1,2,\r\n", "a value does not start with a digit", {}},
      {"ROWS 99999999999\nCOLS 2\n", "bad ROWS line", {}},
  };
  const testsupport::TempFolder folder("art");
  const fs::path file = folder.File("level.txt");
  for (const auto& c : cases) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read back. Truncating keeps the tail of a longer earlier case out.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    const PictureLevel level = ReadPictureLevel(file);
    EXPECT_EQ(level.error, c.error) << c.text;
    if (level.error.empty()) {
      EXPECT_EQ(level.values, c.values) << c.text;
    }
  }
}

// ---------------------------------------------------------------- tile faces

// The pixels of a tile face's middle that differ clearly from its cloth: its glyph.
std::set<int> GlyphPixels(const Picture& pic, const Rgb& base) {
  std::set<int> out;
  // Looks at the middle half in both directions, 32 to 95 in a face of 128, which leaves out the
  // stitching and the transparent margin.
  for (int y = pic.h / 4; y < pic.h * 3 / 4; ++y) {
    for (int x = pic.w / 4; x < pic.w * 3 / 4; ++x) {
      // Pixels are kept as y * width + x, so sets from pictures of the same width can be compared
      // directly. A reader gets the point back with remainder and division by the width.
      if (Distance(pic.At(x, y), base) > 40) out.insert(y * pic.w + x);
    }
  }
  return out;
}

TEST(TilePictures, FacesShowTheirColourAndGlyph) {
  std::vector<std::set<int>> glyphs;
  for (int v = 0; v <= kTopColour; ++v) {
    SCOPED_TRACE("tile " + std::to_string(v));
    const Picture pic = LoadSprite("Tiles/" + std::to_string(v));
    ASSERT_TRUE(pic.Loaded());
    ASSERT_EQ(pic.w, 128);
    ASSERT_EQ(pic.h, 128);
    // The quarter points from both sides: the plain cloth in all four corners of the tile, clear
    // of the glyph.
    for (const int x : {32, 96}) {
      for (const int y : {32, 96}) {
        const Rgba seen = pic.At(x, y);
        EXPECT_LE(Distance(seen, kPalette[v]), kTolerance) << Hex(seen) << " at " << x << "," << y;
        EXPECT_EQ(seen.a, 255);
      }
    }
    EXPECT_EQ(pic.At(0, 0).a, 0) << "the corner outside the patch is see-through";
    EXPECT_EQ(pic.At(64, 0).a, 0) << "a margin above the patch leaves a seam to the next tile";
    const auto glyph = GlyphPixels(pic, kPalette[v]);
    if (v == 0) {
      EXPECT_TRUE(glyph.empty()) << "the blank patch has no glyph";
    } else {
      EXPECT_GT(glyph.size(), 150u) << "the glyph is missing or too faint";
    }
    // Added once per value from 0 upwards, so the index in this list is the tile value. A fatal
    // check above leaves the test, never a gap in the list.
    glyphs.push_back(glyph);
    // The level editor shows the same face under "Sprites/" + value.
    const Picture editor = LoadSprite(std::to_string(v));
    ASSERT_TRUE(editor.Loaded());
    // Byte for byte equal, so redrawing one of the two copies alone fails.
    EXPECT_EQ(editor.rgba, pic.rgba);
  }
  // Colour is never the only cue: no two glyphs share most of their shape.
  for (int i = 1; i <= kTopColour; ++i) {
    for (int j = i + 1; j <= kTopColour; ++j) {
      std::size_t common = 0;
      for (const int p : glyphs[i]) common += glyphs[j].count(p);
      // Pixels in either glyph, with the shared ones counted once. Two glyphs of 400 pixels
      // sharing 300 cover 500 together, and their overlap of 0.6 passes the limit of 0.7.
      const std::size_t either = glyphs[i].size() + glyphs[j].size() - common;
      EXPECT_LT(static_cast<double>(common) / static_cast<double>(either), 0.7)
          << "glyphs of " << i << " and " << j << " look alike";
    }
  }
}

// Weighted by alpha, so see-through margins do not pull the mean towards black. The result runs
// from 0 to 255, and a fully transparent picture gives 0 instead of a division by zero.
double MeanLightness(const Picture& pic) {
  double sum = 0;
  double weight = 0;
  for (int y = 0; y < pic.h; ++y) {
    for (int x = 0; x < pic.w; ++x) {
      const Rgba c = pic.At(x, y);
      sum += (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) * c.a;
      weight += c.a;
    }
  }
  return weight > 0 ? sum / weight : 0;
}

TEST(TilePictures, LightOutStatesDifferInLightness) {
  const Picture off = LoadSprite("LightOut/Off");
  const Picture on = LoadSprite("LightOut/On");
  ASSERT_TRUE(off.Loaded());
  ASSERT_TRUE(on.Loaded());
  EXPECT_EQ(off.w, on.w);
  EXPECT_EQ(off.h, on.h);
  // The two states must be told apart without colour, so the gap asked for is large: 100 of a
  // possible 255.
  EXPECT_GT(MeanLightness(on) - MeanLightness(off), 100.0);
}

// ---------------------------------------------------------------- contrast

// Relative luminance and contrast ratio as WCAG 2 defines them.
double Luminance(const Rgba& c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    // For whole channel values the limit falls between 10 (0.0392) and 11 (0.0431).
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// Gives the same result for either order of arguments, from 1 for equal colours to 1.05 / 0.05 =
// 21 for white and black. Alpha is not read, so both colours should be opaque.
double Contrast(const Rgba& a, const Rgba& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgba Opaque(const Rgb& c) {
  return {c.r, c.g, c.b, 255};
}

Rgba Opaque(engine::Color c) {
  return {c.r, c.g, c.b, 255};
}

TEST(Contrast, TheFormulaMatchesKnownPairs) {
  EXPECT_NEAR(Contrast(Opaque(FromHex(0xFFFFFF)), Opaque(FromHex(0x000000))), 21.0, 1e-9);
  // This grey misses the 4.5 asked of small text by a hair, so it shows that the formula is exact
  // enough near the limit.
  EXPECT_NEAR(Contrast(Opaque(FromHex(0x777777)), Opaque(FromHex(0xFFFFFF))), 4.48, 0.01);
  EXPECT_NEAR(Contrast(Opaque(FromHex(0xD9822B)), Opaque(FromHex(0xFFFFFF))), 2.93, 0.01);
}

// Glyphs on tile faces are graphics: the body of each glyph (its median pixel, so not only
// its darkest edge) stands at least 3 : 1 from the cloth around it.
TEST(Contrast, GlyphsStandOutFromTheirCloth) {
  for (int v = 1; v <= kTopColour; ++v) {
    SCOPED_TRACE("tile " + std::to_string(v));
    const Picture pic = LoadSprite("Tiles/" + std::to_string(v));
    ASSERT_TRUE(pic.Loaded());
    const Rgba cloth = Opaque(kPalette[v]);
    std::vector<double> ratios;
    for (const int p : GlyphPixels(pic, kPalette[v]))
      ratios.push_back(Contrast(pic.At(p % pic.w, p / pic.w), cloth));
    // Fatal, because the median below needs at least one element.
    ASSERT_FALSE(ratios.empty());
    // Only the middle element has to be in its sorted place, so a full sort is not needed. With an
    // even count this is the upper of the two middle ones: of four ratios, the third smallest.
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    EXPECT_GE(ratios[ratios.size() / 2], 3.0);
  }
}

// The edge arrows are controls: their rim stands 3 : 1 from the linen and the board's backing
// they lie on, along every side the finger may come from.
TEST(Contrast, EdgeArrowsStandOutFromWhatTheyLieOn) {
  const Picture arrow = LoadSprite("Tiles/Arrow");
  ASSERT_TRUE(arrow.Loaded());
  const Rgba grounds[] = {Opaque(theme::kLinen), Opaque(FromHex(0xC9B59B))};
  // From the middle of each side inwards, the first solid pixel is the rim.
  struct Walk {
    int x, y, dx, dy;
  };
  // The walks from the top and the bottom go down and up the column at a quarter of the width, not
  // the centre column.
  const Walk walks[] = {{0, arrow.h / 2, 1, 0},
                        {arrow.w / 4, 0, 0, 1},
                        {arrow.w / 4, arrow.h - 1, 0, -1},
                        {arrow.w - 1, arrow.h / 2, -1, 0}};
  for (const Walk& w : walks) {
    int x = w.x, y = w.y;
    // The bounds are tested before the pixel, since At does not check them. Partly transparent
    // pixels are passed over, so the rim is measured at its first fully opaque pixel.
    while (x >= 0 && y >= 0 && x < arrow.w && y < arrow.h && arrow.At(x, y).a < 255) {
      x += w.dx;
      y += w.dy;
    }
    // Having walked off the picture means that no solid pixel was found, and the samples below
    // would read outside the array.
    ASSERT_TRUE(x >= 0 && y >= 0 && x < arrow.w && y < arrow.h)
        << "no rim from " << w.x << "," << w.y;
    for (const Rgba& ground : grounds) {
      EXPECT_GE(Contrast(arrow.At(x, y), ground), 3.0)
          << "rim " << Hex(arrow.At(x, y)) << " at " << x << "," << y << " on " << Hex(ground);
    }
  }
}

// Type on the look's surfaces: small text needs 4.5 : 1; headings and button captions (bold,
// 34 px and up) are large text, which needs 3 : 1.
TEST(Contrast, TypeReadsOnEverySurface) {
  const Picture button = LoadSprite("UI/Button");
  const Picture green = LoadSprite("UI/ButtonGreen");
  ASSERT_TRUE(button.Loaded());
  ASSERT_TRUE(green.Loaded());
  // The faces are shaded top to bottom: their lightest point inside the stitched seam counts.
  auto lightest = [](const Picture& pic) {
    Rgba best = pic.At(pic.w / 2, pic.h / 2);
    // Covers the middle three fifths of the height, rows 19 to 75 in a face of 96. White type
    // reads worst on the lightest ground, so passing there covers the rest of the sampled column.
    for (int y = pic.h / 5; y < pic.h * 4 / 5; ++y) {
      const Rgba c = pic.At(pic.w / 2, y);
      if (c.a == 255 && Luminance(c) > Luminance(best)) best = c;
    }
    return best;
  };
  struct Pair {
    const char* what;
    Rgba ink;
    Rgba ground;
    double least;
  };
  const Rgba white = Opaque(theme::kWhite);
  const Pair pairs[] = {
      {"ink on a card", Opaque(theme::kInk), Opaque(theme::kCard), 4.5},
      {"soft ink on a card", Opaque(theme::kInkSoft), Opaque(theme::kCard), 4.5},
      {"soft ink on linen", Opaque(theme::kInkSoft), Opaque(theme::kLinen), 4.5},
      {"accent type on a card", Opaque(theme::kAccentText), Opaque(theme::kCard), 4.5},
      {"accent type on linen", Opaque(theme::kAccentText), Opaque(theme::kLinen), 4.5},
      {"white on the accent button", white, lightest(button), 4.5},
      {"white on the green button", white, lightest(green), 3.0},
      {"success heading on a card", Opaque(theme::kSuccess), Opaque(theme::kCard), 3.0},
  };
  for (const Pair& p : pairs) {
    EXPECT_GE(Contrast(p.ink, p.ground), p.least)
        << p.what << ": " << Hex(p.ink) << " on " << Hex(p.ground);
  }
}

// ---------------------------------------------------------------- the whole set

TEST(Sprites, EveryPictureTheScreensUseIsThere) {
  struct Expected {
    std::string name;
    int w;
    int h;
  };
  std::vector<Expected> expected = {
      {"Tiles/Arrow", 96, 96},    {"Tiles/Outline", 128, 128},   {"LightOut/Off", 128, 128},
      {"LightOut/On", 128, 128},  {"UI/Background", 720, 1280},  {"UI/Board", 192, 192},
      {"UI/Card", 96, 96},        {"UI/Button", 96, 96},         {"UI/ButtonLight", 96, 96},
      {"UI/ButtonGreen", 96, 96}, {"UI/LevelButton", 96, 96},    {"UI/LevelButtonLocked", 96, 96},
      {"UI/Logo", 512, 160},      {"Icons/Coin", 96, 96},        {"Icons/Hand", 96, 96},
      {"Icons/Clock", 128, 128},  {"Icons/ClockHand", 128, 128}, {"Icons/Bell", 96, 96},
  };
  for (int k = 0; k < 4; ++k) {
    expected.push_back({"UI/PatternBg" + std::to_string(k), 256, 256});
    expected.push_back({"UI/ListStrip" + std::to_string(k), 600, 136});
    expected.push_back({"UI/LanguageStrip" + std::to_string(k), 500, 104});
    expected.push_back({"UI/PatchSquare" + std::to_string(k), 96, 96});
  }
  for (const char* power : {"DragNextFlip", "DragTargetFlip", "MagicalTile", "DirectionFlip",
                            "PlusFlip", "HorizontalLine", "VerticalLine"}) {
    expected.push_back({std::string("Powers/") + power, 128, 128});
  }
  for (const char* icon :
       {"Star", "StarEmpty", "Lock", "Settings", "Home", "Replay", "Back", "Next", "Close", "Play",
        "Zoom", "SoundOn", "SoundOff", "MusicOn", "MusicOff", "Trophy", "Gift", "Video"}) {
    expected.push_back({std::string("Icons/") + icon, 96, 96});
    expected.push_back({std::string("Icons/") + icon + "White", 96, 96});
  }
  for (const auto& e : expected) {
    const Picture pic = LoadSprite(e.name);
    if (!pic.Loaded()) {
      ADD_FAILURE() << "missing Sprites/" << e.name;
      continue;
    }
    EXPECT_EQ(pic.w, e.w) << e.name;
    EXPECT_EQ(pic.h, e.h) << e.name;
  }
}

// The look's fixed colours are where the screens show them.
TEST(Sprites, PanelsUseTheLooksColours) {
  struct Sample {
    const char* name;
    int x;
    int y;
    unsigned colour;
  };
  // The accent and green button faces are shaded from top to bottom, so the row of the sample
  // belongs to the expectation: another row would show another shade.
  const Sample samples[] = {
      {"UI/Card", 48, 48, 0xFFFDF8},
      {"UI/Button", 48, 46, 0xA3580D},
      {"UI/ButtonGreen", 48, 46, 0x3F8F5A},
      {"UI/ButtonLight", 48, 46, 0xFFFDF8},
      {"UI/LevelButtonLocked", 48, 46, 0xB9B2A8},
  };
  for (const auto& s : samples) {
    const Picture pic = LoadSprite(s.name);
    ASSERT_TRUE(pic.Loaded()) << s.name;
    const Rgba seen = pic.At(s.x, s.y);
    EXPECT_LE(Distance(seen, FromHex(s.colour)), kTolerance) << s.name << " shows " << Hex(seen);
    EXPECT_EQ(seen.a, 255) << s.name;
  }
  // The linen's weave is faint: opaque, never far from the linen colour, and linen on average.
  const Picture bg = LoadSprite("UI/Background");
  ASSERT_TRUE(bg.Loaded());
  const Rgb linen = FromHex(0xF4EFE6);
  double sum[3] = {0, 0, 0};
  int worst = 0;
  int seeThrough = 0;
  for (int y = 0; y < bg.h; ++y) {
    for (int x = 0; x < bg.w; ++x) {
      const Rgba c = bg.At(x, y);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
      worst = std::max(worst, Distance(c, linen));
      seeThrough += c.a != 255;
    }
  }
  const double n = static_cast<double>(bg.w) * bg.h;
  // The cast cuts off the fraction, so adding a half rounds to the nearest value.
  const Rgba mean{static_cast<int>(sum[0] / n + 0.5), static_cast<int>(sum[1] / n + 0.5),
                  static_cast<int>(sum[2] / n + 0.5), 255};
  EXPECT_EQ(seeThrough, 0);
  // The mean and the worst pixel catch different faults. A background 5 too dark all over would
  // pass the limit of 16 but fail here, while one stray dark thread would barely move the mean.
  EXPECT_LE(Distance(mean, linen), 1) << Hex(mean);
  EXPECT_LE(worst, 16) << "the weave should stay faint";
}

// The patchwork strips framing list and language buttons (and the squares of the other games) are
// drawn at the size they are shown, with rounded corners like every other button: see-through at
// each corner's tip, cloth along the middle of each edge and in the centre.
TEST(Sprites, TheButtonStripsHaveRoundedCorners) {
  for (const char* stem : {"UI/ListStrip", "UI/LanguageStrip", "UI/PatchSquare"}) {
    for (int k = 0; k < 4; ++k) {
      const std::string name = stem + std::to_string(k);
      SCOPED_TRACE(name);
      const Picture pic = LoadSprite(name);
      ASSERT_TRUE(pic.Loaded());
      const int r = pic.w - 1, b = pic.h - 1;
      // The points lie a few pixels inside the picture: for a strip of 600 by 136 they are (4, 4),
      // (595, 4), (4, 129) and (595, 129). The limit of 40 allows a faint edge there but not solid
      // cloth, which a square corner would show.
      for (auto [x, y] : {std::pair{4, 4}, {r - 4, 4}, {4, b - 6}, {r - 4, b - 6}})
        EXPECT_LE(pic.At(x, y).a, 40) << "corner " << x << "," << y;
      // The opposite check, so that an empty or undersized picture cannot pass merely by being
      // see-through at its corners.
      for (auto [x, y] : {std::pair{pic.w / 2, 4},
                          {pic.w / 2, b - 8},
                          {4, pic.h / 2},
                          {r - 4, pic.h / 2},
                          {pic.w / 2, pic.h / 2}})
        EXPECT_EQ(pic.At(x, y).a, 255) << "edge " << x << "," << y;
    }
  }
}

// ---------------------------------------------------------------- the web app's icons

const fs::path kIcons = kResources / "Icons";

// A launcher cuts a maskable icon to its own shape, keeping at least the centred circle of 80 %
// of the side. So the icon covers every pixel (no transparent corner for the mask to show) and
// everything but the plain backing stands inside that circle: a circle, squircle or teardrop
// loses nothing of the block.
TEST(AppIcons, MaskableIconsAreFullBleedWithTheBlockInsideTheSafeCircle) {
  const Rgb backing = FromHex(0xD9822B);
  for (const char* name : {"maskable-192", "maskable-512", "apple-touch-180"}) {
    SCOPED_TRACE(name);
    const Picture pic = Load(kIcons / (std::string(name) + ".png"));
    ASSERT_TRUE(pic.Loaded());
    ASSERT_EQ(pic.w, pic.h);
    const double centre = pic.w / 2.0, safe = 0.4 * pic.w;
    int seeThrough = 0, outsideTheCircle = 0, insideTheCircle = 0;
    for (int y = 0; y < pic.h; ++y) {
      for (int x = 0; x < pic.w; ++x) {
        const Rgba c = pic.At(x, y);
        seeThrough += c.a != 255;
        const bool plain = Distance(c, backing) <= kTolerance;
        if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) > safe)
          outsideTheCircle += !plain;
        else
          insideTheCircle += !plain;
      }
    }
    EXPECT_EQ(seeThrough, 0);
    EXPECT_EQ(outsideTheCircle, 0) << "pixels other than the backing where a mask may cut";
    // The block is there at a size a home screen shows: its patches take a good share of the
    // circle.
    EXPECT_GT(insideTheCircle, pic.w * pic.h / 5);
  }
}

// A notification's badge is shown by the phone as a silhouette of its alpha in the status bar:
// white shapes on transparency, the four patches apart from one another so they read at 24 px.
TEST(AppIcons, TheBadgeIsFourWhitePatchesOnTransparency) {
  const Picture pic = Load(kIcons / "badge-96.png");
  ASSERT_TRUE(pic.Loaded());
  EXPECT_EQ(pic.w, 96);
  EXPECT_EQ(pic.h, 96);
  int coloured = 0, covered = 0;
  for (int y = 0; y < pic.h; ++y) {
    for (int x = 0; x < pic.w; ++x) {
      const Rgba c = pic.At(x, y);
      if (c.a == 0) continue;
      ++covered;
      coloured += Distance(c, Rgb{255, 255, 255}) > 0;
    }
  }
  EXPECT_EQ(coloured, 0);
  EXPECT_GT(covered, pic.w * pic.h / 3);
  // The gaps between the patches, through the middle both ways, and the corners are clear.
  for (int k = 0; k < pic.w; ++k) {
    EXPECT_EQ(pic.At(k, pic.h / 2).a, 0) << "row through the middle at " << k;
    EXPECT_EQ(pic.At(pic.w / 2, k).a, 0) << "column through the middle at " << k;
  }
  for (auto [x, y] : {std::pair{0, 0}, {95, 0}, {0, 95}, {95, 95}}) EXPECT_EQ(pic.At(x, y).a, 0);
  for (auto [x, y] : {std::pair{28, 28}, {68, 28}, {28, 68}, {68, 68}})
    EXPECT_EQ(pic.At(x, y).a, 255);
}

}  // namespace
