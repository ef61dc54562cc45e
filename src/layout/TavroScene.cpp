// The colour-flip scene "tavro": the two level lists, the board with its captions and clock, the
// settings overlay, the solved screens with the reward, the enlarged target picture and the rate
// prompt.
#include <string>
#include <vector>

#include "engine/ui/Animator.h"
#include "engine/ui/Collider.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Layout.h"
#include "src/board/BackKeyTargets.h"
#include "src/board/FlipBoard.h"
#include "src/board/FlipCell.h"
#include "src/board/TargetPattern.h"
#include "src/board/Timer.h"
#include "src/layout/BoardBacking.h"
#include "src/layout/CaptionRow.h"
#include "src/layout/CountUp.h"
#include "src/layout/LevelList.h"
#include "src/layout/Localised.h"
#include "src/layout/Scenes.h"
#include "src/layout/Services.h"
#include "src/layout/TavroPowers.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/Session.h"
#include "src/screens/FlipGameController.h"
#include "src/screens/LevelSelection.h"
#include "src/screens/ScrollRectSnap.h"
#include "src/services/RateManager.h"
#include "src/services/SoundManager.h"

using engine::Handle;
using engine::Object;
using engine::Vec2;
using AL = ApplicationLanguage;

namespace layout {
namespace {

constexpr int kColours = 8;  // entries of the colour table; tiles take 1 .. 7
// World units: the board in the upper part of the screen, its arrow ring clear of the colour cycle.
// The board's square (up to FlipBoard::kLargestSide) stands between the colour cycle and the clock.
constexpr Vec2 kBoardCentre{0, 0.46f};
constexpr float kGoalY = -482;  // the goal row, under the top bar and over the colour cycle
// The row under the board, between the margins: the clock on the left, a Patterns level's star
// limits beside it, and the running power's pill (TavroPowers) on the right.
constexpr float kClockWidth = 264;
constexpr float kClockX = -engine::kReferenceWidth / 2 + theme::kMargin + kClockWidth / 2;
constexpr float kLimitsWidth = 152;
constexpr float kLimitsX = kClockX + kClockWidth / 2 + 20 + kLimitsWidth / 2;

engine::Label* L(Object& o) {
  return o.Get<engine::Label>();
}

void Click() {
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
}

// A panel's opening and closing clips on its first child.
engine::Animator& PanelClips(Object& card, const std::string& open, const std::string& close) {
  engine::Animator& anim = card.Add<engine::Animator>();
  anim.Define(open, engine::clips::RiseIn(0.25f, theme::kPanelRise));
  anim.Define(close, engine::clips::SinkOut(0.2f, theme::kPanelRise));
  return anim;
}

std::shared_ptr<Object> CellTemplate(engine::Resources& res) {
  std::shared_ptr<Object> cell = Object::MakeTemplate("Cell");
  cell->Add<engine::Animator>().Define("Flip", engine::clips::FlipX(0.2f));
  cell->Add<engine::Image>(res.LoadPicture("Sprites/Tiles/1"));
  cell->Add<FlipCell>();
  cell->Add<engine::BoxCollider>();
  return cell;
}

std::shared_ptr<Object> ArrowTemplate(engine::Resources& res) {
  std::shared_ptr<Object> arrow = Object::MakeTemplate("Arrow");
  engine::Image& image = arrow->Add<engine::Image>(res.LoadPicture("Sprites/Tiles/Arrow"));
  (void)image;
  arrow->transform.size = {0.7f, 0.7f};
  arrow->Add<FlipCell>().isArrowType = true;
  arrow->Add<engine::BoxCollider>();
  return arrow;
}

struct Scene {
  engine::Scene& scene;
  engine::Resources& res;
  FlipGameController* controller = nullptr;
  FlipBoard* board = nullptr;
  Handle<FlipBoard> boardHandle;
  Handle<FlipGameController> controllerHandle;
};

void BuildBoard(Scene& s, Object& playing) {
  Object& backing = playing.CreateChild("BoardBacking");
  engine::Image& quilt = backing.Add<engine::Image>(s.res.LoadPicture("Sprites/UI/Board"));
  quilt.slice = 48;
  quilt.sliceScale = 0.42f / 72;
  Object& holder = playing.CreateChild("Board");
  holder.transform.position = kBoardCentre;
  FlipBoard& board = holder.Add<FlipBoard>();
  // The keys reach its tiles and shown edge arrows; under a brush the cursor sweeps as a finger.
  holder.Add<engine::KeyGrid>().sweeps = [] {
    return FlipBoard::tavroPower == TavroPower::DragNextFlip ||
           FlipBoard::tavroPower == TavroPower::DragTargetFlip;
  };
  backing.Add<BoardBacking>().board = &board;
  board.cellObject = CellTemplate(s.res);
  board.powerCellPrefab = ArrowTemplate(s.res);
  for (int i = 0; i < kColours; ++i)
    board.colors.push_back(s.res.LoadPicture("Sprites/Tiles/" + std::to_string(i)));
  s.board = &board;
  s.boardHandle = &board;
}

// Under the goal, small: the faces a tap steps through, in the board's own order, and the first
// one again, faded, where the cycle starts over.
void BuildColourCycle(Object& canvas) {
  // Between the goal row and the backing of the tallest board.
  constexpr float kFace = 30, kStep = 44, kCycleY = -400;
  std::vector<int> order;
  for (int c = 1; order.size() < size_t(kColours);) {
    order.push_back(c);
    c = NextColor(c, kColours);
    if (c == order.front()) break;
  }
  order.push_back(order.front());
  const float first = -float(order.size() - 1) * kStep / 2;
  Object& row = ui::Node(canvas, "ColourCycle", {0, kCycleY}, {float(order.size()) * kStep, kFace});
  for (size_t i = 0; i < order.size(); ++i) {
    const float x = first + float(i) * kStep;
    const bool again = i + 1 == order.size();
    Object& face = ui::Picture(row, again ? "Again" : "Face" + std::to_string(i + 1),
                               "Sprites/Tiles/" + std::to_string(order[i]), {x, 0}, {kFace, kFace});
    if (again) face.transform.alpha = 0.45f;
    if (i > 0) {
      ui::Text(row, "Step" + std::to_string(i), "\u203A", {x - kStep / 2, -2}, {14, kFace},
               theme::kSmall, theme::kInkSoft, true);
    }
  }
}

// A Patterns level's star limits beside the clock, one line each: three stars over the time they
// must be solved within, two stars under it; the stars and the times line up in columns.
void BuildStarLimits(Scene& s, Object& canvas) {
  Object& limits = ui::Node(canvas, "StarLimits", {kLimitsX, kClockRowY}, {kLimitsWidth, 88});
  auto line = [&](const char* name, float y, int stars) -> engine::Label* {
    Object& g = ui::Node(limits, name, {0, y}, {kLimitsWidth, 40});
    constexpr float kStar = 22, kStep = 24;
    const float first = -kLimitsWidth / 2 + kStar / 2;
    for (int k = 0; k < stars; ++k) {
      ui::Picture(g, "Star" + std::to_string(k + 1), "Sprites/Icons/Star",
                  {first + float(k) * kStep, 0}, {kStar, kStar});
    }
    constexpr float kTime = 80;
    return L(ui::Text(g, "Time", "", {kLimitsWidth / 2 - kTime / 2, 0}, {kTime, 36}, theme::kSmall,
                      theme::kInkSoft, true, engine::HAlign::Right));
  };
  s.board->threeStarTxt = line("ThreeStars", -22, 3);
  s.board->twoStarTxt = line("TwoStars", 22, 2);
  limits.SetActive(false);
  s.board->starLimits = &limits;
}

void BuildPlayingCanvas(Scene& s) {
  Object& canvas = ui::Canvas(s.scene, "PlayingCanvas", 1);
  s.controller->playingCanvas = &canvas;
  ui::CoinPillParts coins = ui::CoinPill(canvas, {-228, -572});
  s.controller->coinTxt = &coins.text;
  // The coin pill opens the coin store.
  Handle<FlipGameController> controller(s.controller);
  coins.pill.Add<engine::Button>().AddListener([controller] {
    if (controller) controller->OpenCoinStore();
  });
  // Goal caption with the swatch (Normal) or the target picture (Patterns), and the level caption.
  Object& goal = ui::Text(canvas, "Goal", AL::Text_label_goal, {-84, kGoalY}, {300, 56},
                          theme::kHeading, theme::kInk, true, engine::HAlign::Right);
  s.board->_LabelGoal = L(goal);
  // Under the caption, until the first zoom: the picture can be tapped.
  s.board->zoomHint = &ui::LocalText(goal, "ZoomHint", AL::Text_label_tapToZoom, {0, 42}, {300, 30},
                                     theme::kSmall, theme::kInkSoft, false, engine::HAlign::Right);
  Object& swatch = ui::Picture(canvas, "TargetColor", "Sprites/Tiles/1", {150, kGoalY}, {96, 96});
  s.board->targetcolor = &swatch;
  // The target picture carries its own linen margin; a tap on it shows it enlarged.
  Object& target =
      ui::Picture(canvas, "TargetPattern", "Sprites/PatternFlip/1", {150, kGoalY}, {112, 112});
  s.board->targetPattern = &target;
  // The caption and whichever goal it shows, centred over the board.
  CaptionRow& row = goal.Add<CaptionRow>();
  row.beside = {&swatch, &target};
  row.centreX = 0;  // the board stands across the middle of the screen (kBoardCentre)
  // The level caption heads the screen between the coin pill and the settings button, leaving the
  // line under the goal to the colour cycle.
  Object& level =
      ui::Text(canvas, "LevelText", "", {0, -572}, {240, 48}, theme::kBody, theme::kInk, true);
  s.board->levelText = L(level);
  BuildColourCycle(canvas);
  // The clock under the board.
  Object& clock = ui::Sliced(canvas, "ClockPill", "Sprites/UI/ButtonLight", {kClockX, kClockRowY},
                             {kClockWidth, 88}, 32, 0.6f);
  ui::Picture(clock, "Clock", "Sprites/Icons/Clock", {-86, 0}, {68, 68});
  Object& hand = ui::Picture(clock, "ClockHand", "Sprites/Icons/ClockHand", {-86, 0}, {68, 68});
  s.board->clockHand = &hand;
  Object& timer = ui::Text(clock, "TimerText", "00 : 00", {30, 0}, {170, 60}, theme::kHeading,
                           theme::kInk, true);
  s.controller->timerTxt = L(timer);
  BuildStarLimits(s, canvas);
}

void BuildSettingCanvas(Scene& s) {
  Object& canvas = ui::Canvas(s.scene, "SettingCanvas", 2);
  s.controller->settingCanvas = &canvas;
  Handle<FlipGameController> c = s.controllerHandle;
  ui::IconButton(canvas, "SettingButton", "Sprites/Icons/Settings", {288, -572}, 96, [c] {
    if (c) c->OpenSetting();
  });
  // The panel opens in the top bar, from the settings button towards the coin pill, as tall as the
  // button and a little above it: dropped below it, it would lie over the edge arrows of the
  // board's top rows, and any lower it would reach the goal picture.
  const Vec2 panelSize{312, 96};
  const float panelX = 288 - 48 - 8 - panelSize.x / 2;
  Object& panel = ui::Node(canvas, "SettingPanel", {panelX, -584}, panelSize);
  Object& card = ui::Sliced(panel, "Card", "Sprites/UI/Card", {0, 0}, panelSize);
  PanelClips(panel, "OpenSetting", "CloseSetting");
  ui::IconRow(card, {0, 0}, 100, /*vertical=*/false, 88,
              {{"ListButton", "Sprites/Icons/Back",
                [c] {
                  if (c) c->BacktoFlipList();
                }},
               {"ReplayButton", "Sprites/Icons/Replay",
                [c] {
                  if (c) c->RefreshGame();
                }},
               {"HomeButton", "Sprites/Icons/Home", [c] {
                  if (c) c->BacktoMain();
                }}});
  panel.SetActive(false);
  s.controller->settingPanel = &panel;
}

void BuildNormalList(Scene& s) {
  Object& canvas = ui::Canvas(s.scene, "NormalListCanvas", 1);
  s.controller->normalListCanvas = &canvas;
  canvas.SetActive(false);  // shown by its opener: a visit shows one mode's list only
  Handle<FlipGameController> c = s.controllerHandle;
  ui::IconButton(canvas, "HomeButton", "Sprites/Icons/Home", {-288, -572}, 96, [c] {
    if (c) c->BacktoMain();
  });
  Object& heading = ui::Text(canvas, "Heading", AL::Text_label_levels, {0, -460}, {560, 70},
                             theme::kHeading, theme::kInk, true);
  s.controller->_LabelGridLevels = L(heading);
  ui::LocalText(canvas, "Mode", AL::Text_label_normal, {0, -400}, {560, 44}, theme::kBody,
                theme::kInkSoft);
  for (int size = FlipGameController::kSmallestGrid; size <= FlipGameController::kLargestGrid;
       ++size) {
    int i = size - FlipGameController::kSmallestGrid;
    Vec2 pos{(i % 3 - 1) * 204.f, -210 + (i / 3) * 224.f};
    Object& cell = ui::Sliced(canvas, "Size" + std::to_string(size), "Sprites/UI/LevelButton", pos,
                              {184, 200});
    cell.Add<engine::Button>().AddListener([c, size] {
      if (c) c->SelectGridSize(size);
    });
    std::string caption = AL::FillIn(AL::Text_label_boardSize, std::to_string(size));
    Object& sizeText =
        ui::Text(cell, "Caption", caption, {0, 0}, {164, 64}, theme::kHeading, theme::kInk, true);
    Object& best =
        ui::Text(cell, "BestTime", "", {20, 48}, {120, 36}, theme::kSmall, theme::kInkSoft);
    // The clock goes with a best time: a size never solved shows neither, and its caption stands
    // in the middle of the button.
    ui::Picture(best, "Clock", "Sprites/Icons/Clock", {-72, 0}, {36, 36});
    best.Add<ShownWithText>().shifts.push_back({&sizeText, -30, 0});
    s.controller->BestTimerTxt[size_t(i)] = L(best);
  }
}

std::shared_ptr<Object> LevelButtonTemplate(engine::Resources& res) {
  // A quilted frame (the list's rotating patchwork, set per button) around a linen label.
  std::shared_ptr<Object> button = Object::MakeTemplate("LevelButton", engine::Space::Screen);
  button->transform.size = {600, 136};
  button->Add<engine::Image>(res.LoadPicture("Sprites/UI/ListStrip0"));
  button->Add<engine::Button>();
  FlipLevelSelection& record = button->Add<FlipLevelSelection>();
  auto child = [&](const std::string& name, Vec2 pos, Vec2 size) -> Object& {
    Object& o = button->CreateChild(name);
    o.transform.position = pos;
    o.transform.size = size;
    return o;
  };
  engine::Image& label = child("Label", {0, 0}, {576, 112})
                             .Add<engine::Image>(res.LoadPicture("Sprites/UI/LevelButton"));
  label.slice = 32;
  label.sliceScale = 0.6f;
  engine::TextStyle heading;
  heading.size = theme::kButton;
  heading.bold = true;
  heading.halign = engine::HAlign::Left;
  Object& caption = child("Caption", {-110, -18}, {300, 50});
  record.leveltxt = &caption.Add<engine::Label>("", heading);
  engine::TextStyle small;
  small.size = theme::kSmall;
  small.color = theme::kInkSoft;
  small.halign = engine::HAlign::Left;
  Object& best = child("BestTime", {-90, 24}, {280, 36});
  record.levelBestTime = &best.Add<engine::Label>("", small);
  // A locked level shows no best time: its caption stands in the middle, level with its lock.
  HeightBy& height = caption.Add<HeightBy>();
  height.beside = &best;
  height.shownY = caption.transform.position.y;
  height.hiddenY = 0;
  // The clock goes with the best time: a locked level shows neither, a level never solved no clock.
  Object& clock = best.CreateChild("Clock");
  clock.transform.position = {-158, 0};
  clock.transform.size = {30, 30};
  clock.Add<engine::Image>(res.LoadPicture("Sprites/Icons/Clock"));
  ShownWithText& withBest = best.Add<ShownWithText>();
  withBest.only.push_back(&clock);
  // An open level never solved has no best time yet: its caption stands in the middle as well.
  withBest.shifts.push_back({&caption, caption.transform.position.y, 0});
  // Three empty slots under the stars, so one star reads as one of three. They go with the best
  // time, which only an open level shows (a locked level's lock stands where the last one would).
  const Vec2 bestAt = best.transform.position;
  auto starAt = [](int k) { return Vec2{120.f + float(k) * 58, 0}; };
  for (int k = 0; k < 3; ++k) {
    Object& slot = best.CreateChild("StarSlot" + std::to_string(k + 1));
    slot.transform.position = starAt(k) - bestAt;
    slot.transform.size = {52, 52};
    slot.Add<engine::Image>(res.LoadPicture("Sprites/Icons/StarEmpty"));
  }
  for (int k = 0; k < 3; ++k) {
    Object& star = child("Star" + std::to_string(k + 1), starAt(k), {52, 52});
    star.Add<engine::Image>(res.LoadPicture("Sprites/Icons/Star"));
    record.stars.emplace_back(&star);
  }
  Object& lock = child("Lock", {236, 0}, {60, 60});
  lock.Add<engine::Image>(res.LoadPicture("Sprites/Icons/Lock"));
  record.lockImg = &lock;
  return button;
}

void BuildPatternList(Scene& s) {
  Handle<FlipGameController> c = s.controllerHandle;
  LevelListScreen screen = BuildLevelListScreen(s.scene, "PatternListCanvas",
                                                AL::Text_label_patterns, {600, 136}, 20, [c] {
                                                  if (c) c->BacktoMain();
                                                });
  s.controller->patternListCanvas = screen.canvas;
  s.controller->_LabelLevels = screen.heading;
  ScrollRectSnap& list = *screen.list;
  list.flipListPrefab = LevelButtonTemplate(s.res);
  for (int i = 0; i < 4; ++i)
    list.levelBgs.push_back(s.res.LoadPicture("Sprites/UI/ListStrip" + std::to_string(i)));
  Handle<FlipBoard> b = s.boardHandle;
  list.startLevel = [b](int level) {
    if (b) b->StartGame(modes::kPatternFlip, level);
  };
}

// A solved screen's card: title, time and best time, and its buttons.
Object& ResultCard(Scene& s, Object& canvas, const std::string& name, bool pattern) {
  Object& panel = ui::Node(canvas, name, {0, 0}, {720, 1280});
  // A picture level's card has its stars and the next-level button; a Normal card only the times.
  float h = pattern ? 720.f : 440.f;
  float top = -h / 2, bottom = h / 2;
  Object& card = ui::Sliced(panel, "Card", "Sprites/UI/Card", {0, -60}, {600, h});
  PanelClips(card, "Open", "Close");
  card.Add<PlayOnShow>("Open");
  ui::LocalText(card, "Title", AL::Text_label_solved, {0, top + 70}, {520, 80}, theme::kHeading,
                theme::kSuccess, true);
  float row = top + (pattern ? 330 : 160);
  Object& timeLabel = ui::Text(card, "TimeLabel", AL::Text_label_time, {-120, row}, {240, 48},
                               theme::kBody, theme::kInkSoft, false, engine::HAlign::Left);
  Object& timeText = ui::Text(card, "TimeText", "", {140, row}, {220, 48}, theme::kButton,
                              theme::kInk, true, engine::HAlign::Right);
  Object& bestLabel =
      ui::Text(card, "BestTimeLabel", AL::Text_label_bestTime, {-120, row + 60}, {240, 48},
               theme::kBody, theme::kInkSoft, false, engine::HAlign::Left);
  Object& bestText = ui::Text(card, "BestTimeText", "", {140, row + 60}, {220, 48}, theme::kButton,
                              theme::kInk, true, engine::HAlign::Right);
  if (pattern) {
    s.board->patternTimeLabel = L(timeLabel);
    s.board->patternTimeTxt = L(timeText);
    s.board->patternBestTimeLabel = L(bestLabel);
    s.board->patternBestTimeTxt = L(bestText);
    Handle<Object>* stars[] = {&s.board->star_1, &s.board->star_2, &s.board->star_3};
    for (int k = 0; k < 3; ++k) {
      Vec2 pos{(k - 1) * 150.f, top + 195 - (k == 1 ? 24 : 0)};
      ui::Picture(card, "StarSlot" + std::to_string(k + 1), "Sprites/Icons/StarEmpty", pos,
                  {120, 120});
      Object& star =
          ui::Picture(card, "Star" + std::to_string(k + 1), "Sprites/Icons/Star", pos, {120, 120});
      star.Add<engine::Animator>().Define("Pop", engine::clips::Pop(0.35f));
      star.Add<PlayOnShow>("Pop");
      star.SetActive(false);
      *stars[k] = &star;
    }
  } else {
    s.board->colorTimeLabel = L(timeLabel);
    s.board->colorTimeTxt = L(timeText);
    s.board->colorBestTimeLabel = L(bestLabel);
    s.board->colorBestTimeTxt = L(bestText);
  }
  // A first or better time says so between the times and the buttons under them: the time the
  // solve stored as the best.
  const float under = row + 60 + 24, over = pattern ? bottom - 200 - 48 : bottom - 84 - 48;
  Object& newBest = ui::LocalText(card, "NewBest", AL::Text_label_newBest, {0, (under + over) / 2},
                                  {480, 36}, theme::kSmall, theme::kSuccessText, true);
  newBest.Add<engine::Animator>().Define("Pop", engine::clips::Pop(0.35f));
  newBest.Add<PlayOnShow>("Pop");
  newBest.SetActive(false);
  ShowOneOf& announce = card.Add<ShowOneOf>();
  Handle<FlipBoard> board(s.board);
  announce.test = [board] { return board && board->LastResult().newBestTime; };
  announce.ifTrue = &newBest;
  Handle<FlipGameController> c = s.controllerHandle;
  if (pattern) {
    Object& next = ui::TextButton(card, "NextLevelButton", "Sprites/UI/ButtonGreen",
                                  AL::Text_label_nextLevel, {0, bottom - 200}, {480, 96}, [c] {
                                    if (c) c->NextPatternLevel();
                                  });
    ui::Localise(next, AL::Text_label_nextLevel);
    // After the last level there is no next one to offer: the card says so in its place.
    Object& done = ui::LocalText(card, "AllDone", AL::Text_label_allLevelsDone, {0, bottom - 200},
                                 {520, 96}, theme::kBody, theme::kSuccessText, true);
    done.SetActive(false);
    ShowOneOf& choice = panel.Add<ShowOneOf>();
    choice.test = [c] { return !c || c->HasNextPatternLevel(); };
    choice.ifTrue = &next;
    choice.ifFalse = &done;
  }
  // A board from a code pays nothing (or the day's reward) and has no next level: a note says so
  // where the next-level button stands, or above the icons on the Normal card.
  Object& note = ui::Text(card, "SharedNote", "", {0, pattern ? bottom - 200 : (under + over) / 2},
                          {520, pattern ? 96.f : 72.f}, theme::kSmall, theme::kInkSoft, false);
  note.SetActive(false);
  // After the choices it overrules: the panel's components are shown before the card's.
  NoteInPlace& inPlace = (pattern ? panel : card).Add<NoteInPlace>();
  inPlace.test = [board] { return board && board->PlaysSharedBoard(); };
  inPlace.text = [board] { return board ? board->SharedResultNote() : std::string(); };
  inPlace.note = &note;
  if (pattern) {
    inPlace.others = {card.Find("NextLevelButton"), card.Find("AllDone")};
  } else {
    inPlace.others = {&newBest};
  }
  float icons = bottom - 84;
  ui::IconRow(card, {0, icons}, 120, /*vertical=*/false, 96,
              {{"ReplayButton", "Sprites/Icons/Replay",
                [c] {
                  if (c) c->RefreshGame();
                }},
               {"ListButton", "Sprites/Icons/Back",
                [c] {
                  if (c) c->BacktoFlipList();
                }},
               {"HomeButton", "Sprites/Icons/Home",
                [c] {
                  if (c) c->BacktoMain();
                }},
               {"ShareButton", "Sprites/Icons/Share", [c] {
                  if (c) c->ShareBoard();
                }}});
  return panel;
}

void BuildRewardStrip(Scene& s, Object& canvas) {
  // As wide as the margins allow and reaching down past the captions: the strip lies over the power
  // bar, whose count tags and names must not peek out beside or under it. Its top stays under the
  // clock's row, which is seen whole above it.
  constexpr Vec2 kStrip{engine::kReferenceWidth - 2 * theme::kMargin, 204};
  constexpr float kStripBottom = 625;
  Object& strip = ui::Node(canvas, "ClaimCoinScreen", {0, kStripBottom - kStrip.y / 2}, kStrip);
  Object& card = ui::Sliced(strip, "Card", "Sprites/UI/Card", {0, 0}, kStrip);
  PanelClips(card, "OpenClaim", "CloseClaim");
  ui::Picture(card, "Coin", "Sprites/Icons/Coin", {-250, 0}, {80, 80});
  Object& amount = ui::Text(card, "CoinText", "0", {-134, -16}, {140, 64}, theme::kHeading,
                            theme::kAccentText, true, engine::HAlign::Left);
  amount.Add<CountUp>().fromZero = true;
  s.board->coinText = L(amount);
  // The coins were stored with the result: the strip says so beside the offer to double them.
  ui::LocalText(card, "AddedText", AL::Text_label_coinsAdded, {-124, 32}, {160, 34}, theme::kSmall,
                theme::kInkSoft, false, engine::HAlign::Left);
  // The x2 button: its video icon, then both lines in a column kept clear of the stitched edge.
  constexpr Vec2 kClaim{330, 120};
  constexpr float kPadding = 24;  // inside the stitched seam
  constexpr float kIcon = 52;
  Object& x2 = ui::Sliced(card, "ClaimAd", "Sprites/UI/Button", {128, 0}, kClaim);
  s.board->claimAd = &x2.Add<engine::Button>();
  const float textLeft = -kClaim.x / 2 + kPadding + kIcon + 8;
  const float textRight = kClaim.x / 2 - kPadding;
  const float textWidth = textRight - textLeft;
  const float textX = (textLeft + textRight) / 2;
  ui::Picture(x2, "Video", "Sprites/Icons/VideoWhite", {-kClaim.x / 2 + kPadding + kIcon / 2, 0},
              {kIcon, kIcon});
  Object& claim = ui::Text(x2, "ClaimX2", AL::Text_label_Claim_x2, {textX, -18}, {textWidth, 46},
                           theme::kButton, theme::kWhite, true);
  Object& withAd = ui::Text(x2, "WithAd", AL::Text_label_withADVideo, {textX, 24}, {textWidth, 34},
                            theme::kSmall, theme::kWhite);
  s.board->_LabelClaimX2 = L(claim);
  s.board->_LabelwithAd = L(withAd);
  strip.SetActive(false);
  s.board->ClaimCoinScreen = &strip;
}

void BuildGameOver(Scene& s) {
  Object& canvas = ui::Canvas(s.scene, "GameOverCanvas", 3);
  s.controller->gameOverCanvas = &canvas;
  ui::Scrim(canvas, "Scrim");
  s.controller->colorFlipGameOver = &ResultCard(s, canvas, "ColorFlipGameOver", false);
  s.controller->patternFlipGameOver = &ResultCard(s, canvas, "PatternFlipGameOver", true);
  BuildRewardStrip(s, canvas);
}

void BuildZoom(Scene& s, Object& targetButton) {
  Object& canvas = ui::Canvas(s.scene, "ZoomCanvas", 4);
  ui::Scrim(canvas, "Scrim");
  // The close button sits inside the card, under the picture, with the title's margin below it.
  Object& card = ui::Sliced(canvas, "Card", "Sprites/UI/Card", {0, 0}, {640, 880});
  card.Add<engine::Animator>().Define("Open", engine::clips::RiseIn(0.25f, theme::kPanelRise));
  ui::LocalText(card, "Title", AL::Text_label_target, {0, -370}, {560, 60}, theme::kHeading,
                theme::kInk, true);
  Object& picture = ui::Picture(card, "Picture", "Sprites/PatternFlip/1", {0, -20}, {560, 560});
  TargetPattern& zoom = targetButton.Add<TargetPattern>();
  zoom.TargetPatternPanel = &canvas;
  zoom.targetImg = picture.Get<engine::Image>();
  zoom.zoomHint = s.board->zoomHint;
  Handle<TargetPattern> z = &zoom;
  ui::IconButton(card, "CloseButton", "Sprites/Icons/Close", {0, 352}, 96, [z] {
    Click();
    if (z) z->CloseTargetImg();
  });
  canvas.SetActive(false);
}

void BuildRatePrompt(Scene& s) {
  Object& canvas = ui::Canvas(s.scene, "RateCanvas", 6);
  RateManager& rate = canvas.Add<RateManager>();
  rate._IsPersistent = true;
  rate.links = Links::Load(s.scene.engine().resources());
  rate.holdClock = [] {
    if (Timer* timer = Timer::timerIns.get()) timer->StopTimer();
  };
  rate.resumeClock = [] {
    if (Timer* timer = Timer::timerIns.get()) timer->ResumeTimer();
  };
  Object& box = ui::Node(canvas, "RateBox", {0, 0}, {720, 1280});
  ui::Scrim(box, "Scrim");
  // The card holds its stars, texts and two buttons with a margin all round.
  Object& card = ui::Sliced(box, "Card", "Sprites/UI/Card", {0, 0}, {600, 620});
  card.Add<engine::Animator>().Define("Open", engine::clips::RiseIn(0.25f, theme::kPanelRise));
  card.Add<PlayOnShow>("Open");
  RateBox& rateBox = box.Add<RateBox>();
  rate.rateBox = &rateBox;
  for (int k = 0; k < 5; ++k)
    ui::Picture(card, "Star" + std::to_string(k), "Sprites/Icons/Star", {(k - 2) * 76.f, -230},
                {64, 64});
  ui::LocalText(card, "RateUs", AL::Text_label_rateUs, {0, -152}, {540, 64}, theme::kHeading,
                theme::kInk, true);
  ui::LocalText(card, "Text1", AL::Text_label_rateText1, {0, -88}, {540, 48}, theme::kBody,
                theme::kInk);
  ui::LocalText(card, "Text2", AL::Text_label_rateText2, {0, -10}, {520, 96}, theme::kSmall,
                theme::kInkSoft);
  Handle<RateBox> rb = &rateBox;
  Object& now = ui::TextButton(card, "RateNowButton", "Sprites/UI/Button", AL::Text_label_rateNow,
                               {0, 118}, {420, 96}, [rb] {
                                 if (rb) rb->RateNow();
                               });
  ui::Localise(now, AL::Text_label_rateNow);
  Object& noThanks = ui::TextButton(
      card, "NotNowButton", "Sprites/UI/ButtonLight", AL::Text_label_noThanks, {0, 226}, {420, 88},
      [rb] {
        if (rb) rb->NotNow();
      },
      theme::kInk);
  ui::Localise(noThanks, AL::Text_label_noThanks);
  box.SetActive(false);
}

// Topmost first: the goal's zoom, a buy panel or the line powers' choice, then settings.
void AddPanelsToBackKey(Scene& s, BackKeyTargets& keys) {
  Handle<FlipBoard> b = s.board;
  if (Object* target = s.board->targetPattern.get()) {
    if (TargetPattern* zoom = target->Get<TargetPattern>()) {
      Handle<TargetPattern> z = zoom;
      keys.panels.push_back(BackKeyTargets::ShownAs(zoom->TargetPatternPanel, [z] {
        Click();
        if (z) z->CloseTargetImg();
      }));
    }
  }
  for (size_t slot = 0; slot < s.board->PowerBuyPanels.size(); ++slot) {
    keys.panels.push_back(BackKeyTargets::ShownAs(s.board->PowerBuyPanels[slot], [b, slot] {
      if (b) b->ClosePowerPanel(int(slot));
    }));
  }
  keys.panels.push_back(BackKeyTargets::ShownAs(s.board->subPowerOptions, [b] {
    if (b) b->CloseLinePowerOptions();
  }));
  // The panel toggles; over a solved board it stays as it is, and the key leaves.
  Handle<FlipGameController> c = s.controllerHandle;
  keys.panels.push_back({[c, b] {
                           Object* panel = c ? c->settingPanel.get() : nullptr;
                           return panel && panel->activeInHierarchy() && c->open &&
                                  !(b && b->isGameOver);
                         },
                         [c] {
                           if (c) c->OpenSetting();
                         }});
}

}  // namespace

void BuildTavro(engine::Scene& scene) {
  BuildServices(scene, /*withCatalogue=*/false);
  Scene s{scene, scene.engine().resources(), nullptr, nullptr, {}, {}};
  ui::LinenBackground(scene);
  Object& root = scene.CreateRoot("Controller");
  s.controller = &root.Add<FlipGameController>();
  s.controllerHandle = s.controller;
  // The back key closes the panel on top, and otherwise leaves the way the home button does.
  BackKeyTargets& keys = root.Add<BackKeyTargets>();
  keys.home = [c = s.controllerHandle] {
    if (c) c->LeaveForMain();
  };
  Object& playing = scene.CreateRoot("PlayingSceneObjects");
  s.controller->playingSceenObjs = &playing;
  BuildBoard(s, playing);
  BuildPlayingCanvas(s);
  BuildPowers(scene, *s.board, *s.controller->playingCanvas.get());
  BuildSettingCanvas(s);
  BuildNormalList(s);
  BuildPatternList(s);
  BuildGameOver(s);
  if (Object* target = s.board->targetPattern.get()) BuildZoom(s, *target);
  BuildRatePrompt(s);
  AddPanelsToBackKey(s, keys);
}

}  // namespace layout
