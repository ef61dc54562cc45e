// Where the play screen's captions, strips and cards stand: nothing peeks out, sits on an edge or
// drifts off the board's middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/localisation/ApplicationLanguage.h"
#include "tests/powers/PowerScene.h"
#include "tests/screens/Boxes.h"

namespace {

using engine::Object;
using namespace boxes;

class PlayScreenLayout : public powertest::PowerTest {};

// A picture level of the given shape, its colours in diagonal stripes, with star limits.
std::string PictureLevel(int rows, int cols) {
  std::string text =
      "ROWS " + std::to_string(rows) + "\nCOLS " + std::to_string(cols) + "\nSTARS 30/60/90\n";
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c)
      text += std::to_string(1 + (r + c) % 7) + (c + 1 < cols ? "," : "\n");
  }
  return text;
}

TEST_F(PlayScreenLayout, TheRewardStripHidesEveryPowerTagAndNameUnderIt) {
  Play(modes::kColorFlip, 4);
  Object* strip = Find("ClaimCoinScreen/Card");
  ASSERT_NE(strip, nullptr);
  const Box face = FaceOf(*strip);
  for (int slot = 0; slot < 4; ++slot) {
    Object* tag = Find("PowerButton" + std::to_string(slot) + "/Count");
    ASSERT_NE(tag, nullptr) << slot;
    // Overlapping the strip's height, a tag must lie wholly within its face, not beside it.
    EXPECT_TRUE(Inside(BoxOf(*tag), face, 1))
        << "tag " << slot << " " << Describe(BoxOf(*tag)) << " strip " << Describe(face);
    Object* caption = Find("PowerButton" + std::to_string(slot) + "/Caption");
    ASSERT_NE(caption, nullptr) << slot;
    EXPECT_TRUE(Inside(BoxOf(*caption), face, 1))
        << "caption " << slot << " " << Describe(BoxOf(*caption)) << " strip " << Describe(face);
  }
  // The row above the power bar is seen whole over the strip, not half under it.
  for (const char* above :
       {"PlayingCanvas/ClockPill", "PlayingCanvas/StarLimits", "PlayingCanvas/SelectedPower"}) {
    Object* o = Find(above);
    ASSERT_NE(o, nullptr) << above;
    EXPECT_LE(BoxOf(*o).bottom, face.top) << above << " " << Describe(BoxOf(*o));
  }
}

// Every part of a card (captions' boxes, pictures, buttons) keeps clear of the card's edge.
TEST_F(PlayScreenLayout, CardsHoldTheirContentsWithAMargin) {
  Play(modes::kColorFlip, 4);
  constexpr float kMargin = 16;
  for (const char* path : {"RateBox/Card", "ColorFlipGameOver/Card", "PatternFlipGameOver/Card",
                           "ClaimCoinScreen/Card", "ZoomCanvas/Card"}) {
    Object* card = Find(path);
    ASSERT_NE(card, nullptr) << path;
    const Box face = FaceOf(*card);
    for (const auto& child : card->children()) {
      EXPECT_TRUE(Inside(BoxOf(*child), face, kMargin))
          << path << "/" << child->name << " " << Describe(BoxOf(*child)) << " in "
          << Describe(face);
    }
  }
}

// The picture level's solved card stacks stars, times, the next-level button and the icon row
// with like gaps: no empty band in the middle of the card.
TEST_F(PlayScreenLayout, TheSolvedCardLeavesNoEmptyBandBetweenItsRows) {
  Play(modes::kPatternFlip, 2);
  auto box = [&](const char* part) {
    Object* o = Find(std::string("PatternFlipGameOver/Card/") + part);
    EXPECT_NE(o, nullptr) << part;
    return o ? BoxOf(*o) : Box{};
  };
  const Box rows[] = {box("Star1"), box("TimeLabel"), box("BestTimeLabel"), box("NextLevelButton"),
                      box("ReplayButton")};
  float smallest = 1e9f, largest = 0;
  for (size_t i = 0; i + 1 < std::size(rows); ++i) {
    const float gap = rows[i + 1].top - rows[i].bottom;
    EXPECT_GE(gap, 0) << "row " << i << " runs into row " << i + 1;
    smallest = std::min(smallest, gap);
    largest = std::max(largest, gap);
  }
  EXPECT_LE(largest, 72) << "a gap of " << largest << " px (the smallest is " << smallest << ")";
}

// The x2 button's two lines keep inside its stitched seam, clear of its video icon.
TEST_F(PlayScreenLayout, TheClaimButtonsLinesKeepClearOfItsEdgesAndIcon) {
  Play(modes::kColorFlip, 4);
  Object* button = Find("ClaimCoinScreen/Card/ClaimAd");
  ASSERT_NE(button, nullptr);
  Object* icon = Find("ClaimCoinScreen/Card/ClaimAd/Video");
  ASSERT_NE(icon, nullptr);
  const Box face = BoxOf(*button);
  for (const char* line : {"ClaimX2", "WithAd"}) {
    Object* label = Find(std::string("ClaimCoinScreen/Card/ClaimAd/") + line);
    ASSERT_NE(label, nullptr) << line;
    const Box box = BoxOf(*label);
    EXPECT_GE(box.left, BoxOf(*icon).right) << line;
    EXPECT_LE(box.right, face.right - 20) << line;
  }
}

// The goal's caption and its swatch or target picture form one row centred on the board, for a
// short and a long caption.
TEST_F(PlayScreenLayout, TheGoalRowIsCentredOnTheBoard) {
  struct Case {
    std::string mode;
    int level;
    const char* goalObject;
    std::string caption;
  };
  const Case cases[] = {
      {modes::kColorFlip, 4, "TargetColor", "Goal"},
      {modes::kColorFlip, 4, "TargetColor", "Couleur à atteindre"},
      {modes::kPatternFlip, 2, "TargetPattern", "Goal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + " " + c.caption);
    Play(c.mode, c.level);
    Object* goal = Find("PlayingCanvas/Goal");
    Object* picture = Find(std::string("PlayingCanvas/") + c.goalObject);
    ASSERT_NE(goal, nullptr);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->activeSelf());
    engine::Label* label = goal->Get<engine::Label>();
    label->text = c.caption;
    Frames(1);
    // The caption is drawn against the right of its box.
    ASSERT_EQ(label->style.halign, engine::HAlign::Right);
    const float textWidth = std::min(
        goal->transform.size.x,
        engine_->render().MeasureText(c.caption, label->style.size, label->style.bold, 0).x);
    const float textLeft = BoxOf(*goal).right - textWidth;
    const Box pictureBox = BoxOf(*picture);
    // The middle of the board's tiles, on screen.
    const float boardMiddle = engine_->camera().WorldToScreen(board->object().WorldPosition()).x;
    EXPECT_NEAR((textLeft + pictureBox.right) / 2, boardMiddle, 1.0f);
    EXPECT_GT(pictureBox.left, BoxOf(*goal).right) << "the picture stands clear of the caption";
  }
}

// A board size shows its clock only beside a best time, and its caption in the middle without one.
TEST_F(PlayScreenLayout, ABoardSizeShowsItsClockOnlyWithABestTime) {
  Play(modes::kColorFlip, 4);
  Object* list = Find("NormalListCanvas");
  ASSERT_NE(list, nullptr);
  list->SetActive(true);  // the list as it is shown after a game
  for (int size = 4; size <= 12; ++size) {
    SCOPED_TRACE(size);
    Object* best = Find("NormalListCanvas/Size" + std::to_string(size) + "/BestTime");
    ASSERT_NE(best, nullptr);
    Object* clock = best->Find("Clock");
    ASSERT_NE(clock, nullptr);
    Object* caption = Find("NormalListCanvas/Size" + std::to_string(size) + "/Caption");
    ASSERT_NE(caption, nullptr);
    engine::Label* label = best->Get<engine::Label>();
    for (const char* text : {"", "00 : 12", ""}) {
      label->text = text;
      Frames(1);
      const bool withBest = *text != '\0';
      EXPECT_EQ(clock->activeSelf(), withBest) << "\"" << text << "\"";
      // Alone, the size stands in the middle of its button; over a best time, clear of it.
      const Box c = BoxOf(*caption), b = BoxOf(*best), cell = BoxOf(*caption->parent());
      if (withBest) {
        EXPECT_LE(c.bottom, b.top) << "the size stands over its best time";
      } else {
        EXPECT_NEAR((c.top + c.bottom) / 2, (cell.top + cell.bottom) / 2, 1);
      }
    }
  }
}

// From the top: the bar with the level caption, the goal row, the colour cycle, the board. On the
// largest Normal board and on a picture level none of them runs into the next.
TEST_F(PlayScreenLayout, TheRowsAboveTheBoardStackWithoutTouching) {
  struct Case {
    std::string mode;
    int level;
    const char* goalPicture;
  };
  for (const Case& c : {Case{modes::kColorFlip, 12, "TargetColor"},
                        Case{modes::kPatternFlip, 2, "TargetPattern"}}) {
    SCOPED_TRACE(c.mode + " " + std::to_string(c.level));
    Play(c.mode, c.level);
    Object* level = Find("PlayingCanvas/LevelText");
    Object* goal = Find(std::string("PlayingCanvas/") + c.goalPicture);
    Object* cycle = Find("PlayingCanvas/ColourCycle");
    Object* backing = Find("PlayingSceneObjects/BoardBacking");
    ASSERT_TRUE(level && goal && cycle && backing);
    // The backing is a world object: its top edge on screen.
    const float backingTop = engine_->camera()
                                 .WorldToScreen(backing->WorldPosition() +
                                                engine::Vec2{0, backing->transform.size.y / 2})
                                 .y;
    const float rows[][2] = {{BoxOf(*level).top, BoxOf(*level).bottom},
                             {BoxOf(*goal).top, BoxOf(*goal).bottom},
                             {BoxOf(*cycle).top, BoxOf(*cycle).bottom},
                             {backingTop, backingTop}};
    for (size_t i = 0; i + 1 < std::size(rows); ++i) {
      EXPECT_LT(rows[i][1], rows[i + 1][0]) << "row " << i << " runs into row " << i + 1;
    }
  }
}

// Every free-mode size and every picture level: the line powers' arrows sit on the backing's
// border, the board's gap in from its edge and clear of every tile, inside the window and between
// the colour cycle and the clock; the tiles lie on the backing; a tap anywhere in an arrow's pitch
// of the ring reaches it. A 12 x 12 board takes the width: its tiles 52 pixels apart or more.
TEST_F(PlayScreenLayout, TheEdgeArrowsSitOnTheBackingsBorderAtEverySize) {
  struct Board {
    std::string mode;
    int number;
  };
  std::vector<Board> boards;
  for (int size = 4; size <= 12; ++size) boards.push_back({modes::kColorFlip, size});
  // Picture levels of the shapes the shipped ones take: square, wider and taller, small and large.
  const std::pair<int, int> shapes[] = {{3, 3},  {3, 5},  {5, 3},   {4, 3},   {7, 8},  {8, 7},
                                        {6, 12}, {12, 6}, {10, 12}, {12, 11}, {12, 12}};
  int number = 20;
  for (const auto& [rows, cols] : shapes) {
    WriteLevel(number, PictureLevel(rows, cols));
    boards.push_back({modes::kPatternFlip, number++});
  }
  Play(modes::kColorFlip, 4);
  const engine::Camera& camera = engine_->camera();
  // A world object's box on screen, its picture drawn at its scale and turned by its rotation.
  auto screenBox = [&](engine::Vec2 centre, engine::Vec2 worldSize) {
    const engine::Vec2 c = camera.WorldToScreen(centre);
    const float hx = worldSize.x * camera.pixelsPerUnit / 2,
                hy = worldSize.y * camera.pixelsPerUnit / 2;
    return Box{c.x - hx, c.y - hy, c.x + hx, c.y + hy};
  };
  auto drawnBox = [&](const Object& o) {
    engine::Vec2 size = o.Get<engine::Image>()->DrawSize();
    size = {size.x * std::fabs(o.transform.scale.x), size.y * std::fabs(o.transform.scale.y)};
    if (std::fabs(std::fabs(o.transform.rotation) - 90) < 1) std::swap(size.x, size.y);
    return screenBox(o.WorldPosition(), size);
  };
  const float cycleBottom = BoxOf(*Find("PlayingCanvas/ColourCycle")).bottom;
  const float clockTop = BoxOf(*Find("PlayingCanvas/ClockPill")).top;
  for (const Board& b : boards) {
    SCOPED_TRACE(b.mode + " " + std::to_string(b.number));
    Start(b.mode, b.number);
    if (b.mode == modes::kPatternFlip) {
      ASSERT_EQ(shapes[b.number - 20], std::make_pair(board->rows, board->cols));
    }
    Object* backing = Find("PlayingSceneObjects/BoardBacking");
    ASSERT_NE(backing, nullptr);
    const Box back = screenBox(backing->WorldPosition(), backing->transform.size);
    const float gap = board->arrowGap * camera.pixelsPerUnit;
    const float pitch = board->cellSize.x;
    EXPECT_GE(board->arrowSize * camera.pixelsPerUnit, 24) << "an arrow to see and to aim at";
    if (b.mode == modes::kColorFlip && b.number == 12) {
      EXPECT_GE(pitch * camera.pixelsPerUnit, 52) << "a 12 x 12 board leaves the width unused";
    }
    std::vector<Box> tiles;
    for (const auto& tile : board->flipCells) {
      const Box t = drawnBox(tile->object());
      EXPECT_TRUE(Inside(t, back, 0)) << Describe(t) << " off " << Describe(back);
      tiles.push_back(t);
    }
    size_t arrows = 0;
    for (const auto* side : {&board->horizontalArrow, &board->verticalArrow}) {
      for (const auto& [key, handle] : *side) {
        SCOPED_TRACE(key);
        const Object& arrow = *handle.get();
        const Box a = drawnBox(arrow);
        ++arrows;
        // On the border of its own side of the board, the gap in from the backing's edge.
        EXPECT_TRUE(Inside(a, back, gap - 0.5f)) << Describe(a) << " off " << Describe(back);
        for (const Box& t : tiles) {
          ASSERT_FALSE(Overlap(a, t)) << Describe(a) << " on the tile " << Describe(t);
        }
        EXPECT_TRUE(Inside(a, Box{0, 0, 720, 1280}, 16)) << Describe(a);
        EXPECT_GT(a.top, cycleBottom) << Describe(a);
        EXPECT_LT(a.bottom, clockTop) << Describe(a);
        const auto* collider = arrow.Get<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        const engine::Vec2 at = arrow.WorldPosition();
        for (engine::Vec2 d : {engine::Vec2{0.45f, 0.45f}, engine::Vec2{-0.45f, 0.45f},
                               engine::Vec2{0.45f, -0.45f}, engine::Vec2{-0.45f, -0.45f}}) {
          EXPECT_TRUE(collider->ContainsWorldPoint({at.x + d.x * pitch, at.y + d.y * pitch}));
        }
        EXPECT_FALSE(collider->ContainsWorldPoint({at.x + 0.55f * pitch, at.y}))
            << "the reach ends halfway to the next arrow";
      }
    }
    // Each row and each column has an arrow at one end or both.
    EXPECT_GE(arrows, size_t(board->rows + board->cols));
  }
}

}  // namespace

// The row under the board on a picture level: the clock, the star limits and the running power's
// pill side by side, none over another, over the board's backing or over the power bar, and all
// within the screen's margins, at every board size and on boards wider or taller than square.
TEST_F(PlayScreenLayout, TheStarLimitsStandClearOfTheClockAndTheRunningPower) {
  const std::pair<int, int> shapes[] = {{3, 3},  {4, 4},  {5, 5},   {6, 6},   {7, 7},
                                        {8, 8},  {9, 9},  {10, 10}, {11, 11}, {12, 12},
                                        {6, 12}, {12, 6}, {3, 5}};
  int number = 40;
  for (const auto& [rows, cols] : shapes) WriteLevel(number++, PictureLevel(rows, cols));
  Play(modes::kColorFlip, 4);
  const engine::Camera& camera = engine_->camera();
  Object* limits = Find("PlayingCanvas/StarLimits");
  Object* clock = Find("PlayingCanvas/ClockPill");
  Object* pill = Find("PlayingCanvas/SelectedPower");
  ASSERT_TRUE(limits && clock && pill);
  number = 40;
  for (const auto& [rows, cols] : shapes) {
    SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
    Start(modes::kPatternFlip, number++);
    ASSERT_EQ(std::make_pair(board->rows, board->cols), std::make_pair(rows, cols));
    ASSERT_TRUE(limits->activeInHierarchy()) << "a picture level shows its star limits";
    pill->SetActive(true);  // as while a brush runs
    Object* backing = Find("PlayingSceneObjects/BoardBacking");
    ASSERT_NE(backing, nullptr);
    const float backingBottom = camera
                                    .WorldToScreen(backing->WorldPosition() -
                                                   engine::Vec2{0, backing->transform.size.y / 2})
                                    .y;
    std::vector<std::pair<std::string, Box>> parts;  // what the limits draw: stars and times
    for (const char* line : {"ThreeStars", "TwoStars"}) {
      Object* group = limits->Find(line);
      ASSERT_NE(group, nullptr) << line;
      for (const auto& part : group->children()) parts.emplace_back(part->name, BoxOf(*part));
    }
    ASSERT_EQ(parts.size(), size_t(3 + 1 + 2 + 1));
    const Box window{0, 0, engine::kReferenceWidth, engine::kReferenceHeight};
    for (const auto& [name, box] : parts) {
      SCOPED_TRACE(name + " " + Describe(box));
      EXPECT_FALSE(Overlap(box, BoxOf(*clock))) << "under the clock " << Describe(BoxOf(*clock));
      EXPECT_FALSE(Overlap(box, BoxOf(*pill))) << "under the power " << Describe(BoxOf(*pill));
      EXPECT_GT(box.top, backingBottom) << "on the board";
      for (int slot = 0; slot < 4; ++slot) {
        EXPECT_FALSE(Overlap(box, BoxOf(PowerButton(slot)->object()))) << "on power " << slot;
      }
      EXPECT_TRUE(Inside(box, window, 32));
    }
    EXPECT_FALSE(Overlap(BoxOf(*clock), BoxOf(*pill)));
    for (const Object* o : {clock, pill}) {
      EXPECT_TRUE(Inside(BoxOf(*o), window, 32)) << o->name << " " << Describe(BoxOf(*o));
      EXPECT_GT(BoxOf(*o).top, backingBottom) << o->name << " on the board";
    }
    pill->SetActive(false);
  }
}

// A toast in play answers a tap in a dialog (too few coins in a buy panel, a video not ready there,
// on the reward strip or in the coin store): it must hide none of them, nor the open result card.
TEST_F(PlayScreenLayout, TheToastLeavesEveryDialogOfPlayClear) {
  Play(modes::kColorFlip, 12);
  Object* toast = Find("ToastCanvas/Toast");
  ASSERT_NE(toast, nullptr);
  const Box t = BoxOf(*toast);
  std::vector<std::string> dialogs = {"ClaimCoinScreen/Card",     "ColorFlipGameOver/Card",
                                      "PatternFlipGameOver/Card", "StoreCanvas/StoreCard",
                                      "FreeCoinScreen/Card",      "ClaimFreeScreen/Card"};
  for (int slot = 0; slot < 4; ++slot)
    dialogs.push_back("BuyPanel" + std::to_string(slot) + "/Card");
  for (const std::string& path : dialogs) {
    Object* card = Find(path);
    ASSERT_NE(card, nullptr) << path;
    EXPECT_FALSE(Overlap(t, FaceOf(*card)))
        << path << " " << Describe(FaceOf(*card)) << " under the toast " << Describe(t);
  }
}

// The settings panel opens in the top bar: above the goal row and the colour cycle, so above every
// edge arrow of the board (which stand under the cycle), and clear of the coin pill and the button
// it opens from.
TEST_F(PlayScreenLayout, TheSettingsPanelOpensInTheTopBar) {
  Play(modes::kPatternFlip, 2);
  Object* panel = Find("SettingPanel/Card");
  Object* goal = Find("PlayingCanvas/TargetPattern");
  Object* pill = Find("PlayingCanvas/CoinPill");
  Object* button = Find("SettingCanvas/SettingButton");
  ASSERT_TRUE(panel && goal && pill && button);
  const Box p = FaceOf(*panel);
  EXPECT_LT(p.bottom, BoxOf(*goal).top) << Describe(p) << " " << Describe(BoxOf(*goal));
  EXPECT_FALSE(Overlap(p, BoxOf(*pill))) << Describe(p) << " " << Describe(BoxOf(*pill));
  EXPECT_FALSE(Overlap(p, BoxOf(*button))) << Describe(p) << " " << Describe(BoxOf(*button));
  for (const char* name : {"ListButton", "ReplayButton", "HomeButton"}) {
    Object* b = Find(std::string("SettingPanel/Card/") + name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(Inside(BoxOf(*b), BoxOf(*panel), 0)) << name << " " << Describe(BoxOf(*b));
  }
}

// A Patterns level's button: an open level's caption stands over its best time; a locked one shows
// no best time, and its caption stands in the middle of the button, level with the lock.
TEST_F(PlayScreenLayout, ALevelsCaptionStandsInTheMiddleOfItsButtonWithoutABestTime) {
  Session::current.folderName = modes::kPatternFlip;
  engine_->LoadSceneNow("tavro");
  Frames(2);
  Object* list = Find("PatternListCanvas");
  ASSERT_NE(list, nullptr);
  std::function<Object*(Object&, const std::string&)> descendant = [&](Object& o,
                                                                       const std::string& name) {
    for (const auto& child : o.children()) {
      if (child->name == name) return child.get();
      if (Object* found = descendant(*child, name)) return found;
    }
    return static_cast<Object*>(nullptr);
  };
  // An open level with a best time, one never solved (no best time yet), a locked one.
  struct Case {
    const char* level;
    bool open;
    const char* bestTime;
  };
  for (const Case& c : {Case{"1", true, "00 : 12"}, Case{"1", true, ""}, Case{"2", false, ""}}) {
    SCOPED_TRACE(std::string(c.level) + " \"" + c.bestTime + "\"");
    Object* button = descendant(*list, c.level);
    ASSERT_NE(button, nullptr);
    Object* caption = button->Find("Caption");
    Object* best = button->Find("BestTime");
    Object* lock = button->Find("Lock");
    ASSERT_TRUE(caption && best && lock);
    ASSERT_EQ(best->activeSelf(), c.open);
    if (c.open) {
      best->Get<engine::Label>()->text = c.bestTime;
      Frames(1);
    }
    const Box t = BoxOf(*caption), b = BoxOf(*button);
    if (*c.bestTime != '\0') {
      EXPECT_LE(t.bottom, BoxOf(*best).top + 4) << "the caption stands over the best time";
    } else {
      EXPECT_NEAR((t.top + t.bottom) / 2, (b.top + b.bottom) / 2, 1);
    }
    if (!c.open) {
      EXPECT_NEAR((t.top + t.bottom) / 2, (BoxOf(*lock).top + BoxOf(*lock).bottom) / 2, 1);
    }
  }
}
