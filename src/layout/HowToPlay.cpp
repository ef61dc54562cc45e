// The how-to-play pages. The pictures are small boards drawn from the game's own tiles, so what a
// page shows is what the player will see.
#include "src/layout/HowToPlay.h"

#include <string>
#include <vector>

#include "src/layout/Theme.h"
#include "src/layout/Ui.h"
#include "src/localisation/ApplicationLanguage.h"

using engine::Object;
using engine::Vec2;
using AL = ApplicationLanguage;

namespace layout {
namespace {

constexpr int kCycle = 7;   // tiles take the colours 1 .. 7, then 1 again
constexpr int kTarget = 6;  // the goal colour of the demonstration boards

using Grid = std::vector<std::vector<int>>;  // [row][column], row 0 at the top
struct Cell {
  int col, row;
};

const Grid kScrambled = {{3, 6, 1, 4}, {5, 2, 7, 6}, {6, 4, 6, 2}, {1, 6, 3, 5}};

std::string Tile(int colour) {
  return "Sprites/Tiles/" + std::to_string(colour);
}

// A board of tiles `side` pixels wide, with an outline on each marked tile. Its backing is the
// play screen's drawn at half size, shown at 0.7 of that (the play screen's at 0.35).
Object& MiniBoard(Object& parent, const std::string& name, Vec2 pos, float side, const Grid& grid,
                  const std::vector<Cell>& marked = {}) {
  const int rows = int(grid.size()), cols = int(grid[0].size());
  Object& board = ui::Sliced(parent, name, "Sprites/HowToPlay/Board", pos,
                             {cols * side + side * 0.5f, rows * side + side * 0.5f}, 24, 0.7f);
  auto at = [&](int c, int r) {
    return Vec2{(c - (cols - 1) / 2.f) * side, (r - (rows - 1) / 2.f) * side};
  };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c)
      ui::Picture(board, "Tile", Tile(grid[r][c]), at(c, r), {side, side});
  }
  for (const Cell& m : marked)
    ui::Picture(board, "Mark", "Sprites/Tiles/Outline", at(m.col, m.row), {side, side});
  return board;
}

Vec2 CellPos(const Grid& grid, float side, Vec2 boardPos, Cell c) {
  const int rows = int(grid.size()), cols = int(grid[0].size());
  return {boardPos.x + (c.col - (cols - 1) / 2.f) * side,
          boardPos.y + (c.row - (rows - 1) / 2.f) * side};
}

// Before on the left, an arrow, after on the right.
void BeforeAfter(Object& page, float y, float side, const Grid& before, const Grid& after,
                 const std::vector<Cell>& marked) {
  const float half = 4 * side / 2 + side * 0.25f + 36;
  MiniBoard(page, "Before", {-half, y}, side, before, marked);
  ui::Picture(page, "Arrow", "Sprites/Icons/Next", {0, y}, {56, 56});
  MiniBoard(page, "After", {half, y}, side, after, marked);
}

Object& RuleText(Object& page, const std::string& name, Vec2 pos, Vec2 size, float fontSize) {
  return ui::Text(page, name, "", pos, size, fontSize, theme::kInk);
}

Object& Header(Object& page, const std::string& name, float y, const std::string& source,
               engine::Color ink = theme::kAccentText) {
  return ui::Text(page, name, source, {0, y}, {560, 52}, theme::kButton, ink, true);
}

// Page 1: the colour cycle in order, a Normal board turning one colour, a picture to match. The
// parts are stacked from the top with one gap between them, each as tall as it needs in the longest
// language (four lines of small type for each text).
void FirstPage(Object& card, GameController& gc) {
  Object& page = ui::Node(card, "Rule1", {0, 0}, {640, 900});
  constexpr float kTop = -440, kGap = 8, kHeader = 52, kTextWidth = 600;
  constexpr float kSide = 26, kBoard = 4 * kSide + kSide * 0.5f;  // a mini board's height
  float y = kTop;
  // The next part's centre, `height` tall, under the last one.
  auto place = [&](float height) {
    float centre = y + height / 2;
    y += height + kGap;
    return centre;
  };
  gc._LabelColorFlipHeader =
      ui::LabelOf(Header(page, "ColorFlipHeader", place(kHeader), AL::Text_label_colorflip));
  const float step = 70, cycleY = place(56);
  for (int c = 1; c <= kCycle; ++c) {
    float x = (c - 4) * step - 24;
    ui::Picture(page, "Cycle" + std::to_string(c), Tile(c), {x, cycleY}, {56, 56});
  }
  ui::Picture(page, "Again", "Sprites/Icons/Replay", {3 * step + 40, cycleY}, {48, 48});
  gc._LabelrulePage[0] =
      ui::LabelOf(RuleText(page, "Rule1_1", {0, place(120)}, {kTextWidth, 120}, theme::kSmall));

  gc._LabelNormalHeader =
      ui::LabelOf(Header(page, "NormalHeader", place(kHeader), AL::Text_label_normal));
  Grid solved(4, std::vector<int>(4, kTarget));
  BeforeAfter(page, place(kBoard), kSide, kScrambled, solved, {});
  gc._LabelrulePage[1] =
      ui::LabelOf(RuleText(page, "Rule1_2", {0, place(120)}, {kTextWidth, 120}, theme::kSmall));

  gc._LabelPatternHeader =
      ui::LabelOf(Header(page, "PatternHeader", place(kHeader), AL::Text_label_patterns));
  const float pictureY = place(kBoard);
  MiniBoard(page, "Before", {-100, pictureY}, kSide, kScrambled);
  ui::Picture(page, "Arrow", "Sprites/Icons/Next", {0, pictureY}, {56, 56});
  ui::Picture(page, "Target", "Sprites/HowToPlay/Pattern", {100, pictureY}, {kBoard, kBoard});
  gc._LabelrulePage[2] =
      ui::LabelOf(RuleText(page, "Rule1_3", {0, place(120)}, {kTextWidth, 120}, theme::kSmall));
  gc.rules.push_back(&page);
}

struct PowerPage {
  std::string power;  // its icon and name
  const std::string* name;
  std::vector<Cell> affected;
  bool toTarget;             // the tiles take their goal colour, or else their next colour
  std::vector<Cell> arrows;  // edge arrows drawn beside the board (col or row -1 for the edge)
  Cell hand;
};

Grid Apply(const PowerPage& p) {
  Grid g = kScrambled;
  for (const Cell& c : p.affected) {
    int& v = g[size_t(c.row)][size_t(c.col)];
    v = p.toTarget ? kTarget : v % kCycle + 1;
  }
  return g;
}

std::vector<Cell> Square(Cell centre) {
  std::vector<Cell> cells;
  for (int r = centre.row - 1; r <= centre.row + 1; ++r)
    for (int c = centre.col - 1; c <= centre.col + 1; ++c)
      if (r >= 0 && r < 4 && c >= 0 && c < 4) cells.push_back({c, r});
  return cells;
}

std::vector<Cell> Cross(Cell through) {
  std::vector<Cell> cells;
  for (int c = 0; c < 4; ++c) cells.push_back({c, through.row});
  for (int r = 0; r < 4; ++r)
    if (r != through.row) cells.push_back({through.col, r});
  return cells;
}

std::vector<Cell> Line(bool row, int index) {
  std::vector<Cell> cells;
  for (int k = 0; k < 4; ++k) cells.push_back(row ? Cell{k, index} : Cell{index, k});
  return cells;
}

std::vector<PowerPage> PowerPages() {
  const std::vector<Cell> sweep = {{0, 1}, {1, 1}, {2, 1}, {2, 2}};
  return {
      {"DragNextFlip", &AL::Text_label_power_DragNextFlip, sweep, false, {}, {2, 2}},
      {"DragTargetFlip", &AL::Text_label_power_DragTargetFlip, sweep, true, {}, {2, 2}},
      {"MagicalTile", &AL::Text_label_power_MagicalTile, Square({1, 1}), true, {}, {1, 1}},
      {"PlusFlip", &AL::Text_label_power_PlusFlip, Cross({1, 2}), true, {}, {1, 2}},
      {"HorizontalLine",
       &AL::Text_label_power_HorizontalLine,
       Line(true, 1),
       true,
       {{-1, 1}},
       {-1, 1}},
      {"VerticalLine",
       &AL::Text_label_power_VerticalLine,
       Line(false, 2),
       true,
       {{2, -1}},
       {2, -1}},
  };
}

void PowerRulePage(Object& card, GameController& gc, const PowerPage& p, int number) {
  Object& page = ui::Node(card, "Rule" + std::to_string(number), {0, 0}, {640, 900});
  gc._LabelPowers[size_t(number - 2)] =
      ui::LabelOf(Header(page, "PowersHeader", -410, AL::Text_label_powers, theme::kInkSoft));
  ui::Picture(page, "Icon", "Sprites/Powers/" + p.power, {0, -300}, {132, 132});
  ui::LocalText(page, "Name", *p.name, {0, -195}, {560, 60}, theme::kHeading, theme::kAccentText,
                true);

  const float side = 50, y = -10;
  const float half = 4 * side / 2 + side * 0.25f + 36;
  BeforeAfter(page, y, side, kScrambled, Apply(p), p.affected);
  const Vec2 before{-half, y};
  for (const Cell& a : p.arrows) {
    Object& arrow = ui::Picture(page, "EdgeArrow", "Sprites/Tiles/Arrow",
                                CellPos(kScrambled, side, before, a), {side * 0.8f, side * 0.8f});
    if (a.row < 0) arrow.transform.rotation = -90;  // a column arrow above the board points down
  }
  Vec2 hand = CellPos(kScrambled, side, before, p.hand);
  ui::Picture(page, "Hand", "Sprites/Icons/Hand", {hand.x + 14, hand.y + 22}, {60, 60});
  gc._LabelrulePage[size_t(number + 1)] = ui::LabelOf(
      RuleText(page, "Rule" + std::to_string(number) + "_1", {0, 230}, {580, 200}, theme::kBody));
  gc.rules.push_back(&page);
}

// A light-out board of lamps `side` pixels wide on the small backing; lit[r][c].
Object& MiniLamps(Object& parent, const std::string& name, Vec2 pos, float side,
                  const std::vector<std::vector<bool>>& lit) {
  const int rows = int(lit.size()), cols = int(lit[0].size());
  Object& board = ui::Sliced(parent, name, "Sprites/HowToPlay/Board", pos,
                             {cols * side + side * 0.5f, rows * side + side * 0.5f}, 24, 0.7f);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      Vec2 at{(c - (cols - 1) / 2.f) * side, (r - (rows - 1) / 2.f) * side};
      ui::Picture(board, "Lamp",
                  lit[size_t(r)][size_t(c)] ? "Sprites/LightOut/On" : "Sprites/LightOut/Off", at,
                  {side * 0.94f, side * 0.94f});
    }
  }
  return board;
}

}  // namespace

Object& LightOutRulePage(Object& parent, bool keyboard) {
  Object& page = ui::Node(parent, "LightOutRule", {0, 0}, {640, 900});
  ui::LocalText(page, "LightOutHeader", AL::Text_label_lightout, {0, -410}, {560, 52},
                theme::kButton, theme::kAccentText, true);
  // One press in the middle of a dark board lights it and its four neighbours.
  const float side = 64, y = -200, half = 3 * side / 2 + side * 0.25f + 36;
  const std::vector<std::vector<bool>> dark(3, std::vector<bool>(3, false));
  const std::vector<std::vector<bool>> plus = {
      {false, true, false}, {true, true, true}, {false, true, false}};
  MiniLamps(page, "Before", {-half, y}, side, dark);
  ui::Picture(page, "Hand", "Sprites/Icons/Hand", {-half + 18, y + 28}, {64, 64});
  ui::Picture(page, "Arrow", "Sprites/Icons/Next", {0, y}, {56, 56});
  MiniLamps(page, "After", {half, y}, side, plus);
  ui::LocalText(page, "LightOutRuleText", AL::Text_label_lightoutRule, {0, 60}, {580, 260},
                theme::kBody, theme::kInk);
  if (keyboard) {
    ui::LocalText(page, "KeysHelp", AL::Text_label_keysHelp, {0, 300}, {580, 90}, theme::kSmall,
                  theme::kInkSoft);
  }
  return page;
}

void BuildRulePages(Object& card, GameController& gc) {
  gc.rules.clear();
  FirstPage(card, gc);
  int number = 2;
  for (const PowerPage& p : PowerPages()) PowerRulePage(card, gc, p, number++);
  // The pages cover both games: light out's comes last.
  gc.rules.push_back(&LightOutRulePage(card, card.engine().system().keyboard));
}

}  // namespace layout
