// The light-out scene "Invert": the level list, the board on its quilted backing with the clock and
// captions, and the solved screen.
#include <memory>
#include <string>

#include "engine/ui/Animator.h"
#include "engine/ui/Collider.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Layout.h"
#include "src/board/BackKeyTargets.h"
#include "src/layout/LevelList.h"
#include "src/layout/Localised.h"
#include "src/layout/Scenes.h"
#include "src/layout/Services.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"
#include "src/lightout/InvertBoard.h"
#include "src/lightout/InvertCell.h"
#include "src/lightout/InvertGameController.h"
#include "src/lightout/InvertGameOverScreen.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/screens/LevelSelection.h"
#include "src/screens/ScrollRectSnap.h"

using engine::Handle;
using engine::Object;
using engine::Vec2;
using AL = ApplicationLanguage;

namespace layout {
namespace {

constexpr float kPixelsPerUnit = 72;
// World units: the grid's centre, in the upper two thirds of the screen, and the box it fills.
constexpr Vec2 kBoardCentre{0, 1.1f};
constexpr Vec2 kBoardBox{8.2f, 8.2f};
// Small boards grow to at most this scale, so 3 x 3 does not sit lost on its backing.
constexpr float kBoardMaxScale = 1.5f;
constexpr float kPanelRise = 24;
constexpr float kTopBar = -572;

engine::Label* L(Object& o) {
  return o.Get<engine::Label>();
}

struct Scene {
  engine::Scene& scene;
  engine::Resources& res;
  InvertGameController* controller = nullptr;
  Handle<InvertGameController> controllerHandle;
  InvertBoard* board = nullptr;
};

std::shared_ptr<Object> TileTemplate(engine::Resources& res) {
  std::shared_ptr<Object> tile = Object::MakeTemplate("Cell");
  tile->transform.size = {1, 1};
  tile->Add<engine::Image>(res.LoadPicture("Sprites/LightOut/Off"));
  tile->Add<engine::BoxCollider>();
  tile->Add<InvertCell>();
  tile->Add<engine::Animator>().Define("Switch", engine::clips::Pulse(0.16f, 1.06f));
  return tile;
}

void BuildBoard(Scene& s, Object& playing) {
  Object& backing = playing.CreateChild("BoardBacking");
  engine::Image& quilt = backing.Add<engine::Image>(s.res.LoadPicture("Sprites/UI/Board"));
  quilt.slice = 48;
  quilt.sliceScale = 0.42f / kPixelsPerUnit;
  Object& anchor = playing.CreateChild("GridPosition");
  anchor.transform.position = kBoardCentre;
  Object& holder = playing.CreateChild("InvertBoard");
  InvertBoard& board = holder.Add<InvertBoard>();
  // The keys reach its shown tiles; holes have no live collider.
  holder.Add<engine::KeyGrid>();
  board.cellPrefab = TileTemplate(s.res);
  board.gridPosition = &anchor;
  board.sprite1 = s.res.LoadPicture("Sprites/LightOut/Off");
  board.sprite2 = s.res.LoadPicture("Sprites/LightOut/On");
  board.fitSize = kBoardBox;
  board.maxFitScale = kBoardMaxScale;
  board.backing = &backing;
  s.board = &board;
}

void BuildPlayingCanvas(Scene& s) {
  Object& canvas = ui::Canvas(s.scene, "PlayingCanvas", 1);
  s.controller->playingCanvas = &canvas;
  Handle<InvertGameController> c = s.controllerHandle;
  s.controller->coinTxt = &ui::CoinPill(canvas, {-228, kTopBar}).text;
  ui::IconButton(canvas, "ListButton", "Sprites/Icons/Back", {176, kTopBar}, 96, [c] {
    if (c) c->BacktoInvertList();
  });
  ui::IconButton(canvas, "HomeButton", "Sprites/Icons/Home", {288, kTopBar}, 96, [c] {
    if (c) c->BacktoMain();
  });
  s.controller->levelTxt = L(
      ui::Text(canvas, "LevelText", "", {0, -462}, {600, 64}, theme::kHeading, theme::kInk, true));
  // The clock under the board.
  Object& clock =
      ui::Sliced(canvas, "ClockPill", "Sprites/UI/ButtonLight", {0, 336}, {280, 88}, 32, 0.6f);
  ui::Picture(clock, "Clock", "Sprites/Icons/Clock", {-86, 0}, {68, 68});
  s.controller->clockHand =
      &ui::Picture(clock, "ClockHand", "Sprites/Icons/ClockHand", {-86, 0}, {68, 68});
  s.controller->timerTxt = L(ui::Text(clock, "TimerText", "00 : 00", {30, 0}, {170, 60},
                                      theme::kHeading, theme::kInk, true));
  ui::Text(canvas, "Help", AL::Text_label_lightoutHelp, {0, 468}, {600, 130}, theme::kBody,
           theme::kInkSoft);
  canvas.SetActive(false);
}

std::shared_ptr<Object> LevelButtonTemplate(engine::Resources& res) {
  std::shared_ptr<Object> button = Object::MakeTemplate("LevelButton", engine::Space::Screen);
  button->transform.size = {600, 120};
  engine::Image& bg = button->Add<engine::Image>(res.LoadPicture("Sprites/UI/LevelButton"));
  bg.slice = 32;
  bg.sliceScale = 0.75f;
  button->Add<engine::Button>();
  InvertLevelSelection& record = button->Add<InvertLevelSelection>();
  Object& swatch = button->CreateChild("Swatch");
  swatch.transform = {{-236, 0}, 0, {1, 1}, {64, 64}, 1};
  swatch.Add<engine::Image>(res.LoadPicture("Sprites/LightOut/On"));
  Object& caption = button->CreateChild("Caption");
  caption.transform = {{-40, 0}, 0, {1, 1}, {280, 56}, 1};
  engine::TextStyle heading;
  heading.size = theme::kButton;
  heading.bold = true;
  heading.halign = engine::HAlign::Left;
  record.leveltxt = &caption.Add<engine::Label>("", heading);
  Object& best = button->CreateChild("BestTime");
  best.transform = {{178, 0}, 0, {1, 1}, {160, 48}, 1};
  engine::TextStyle small;
  small.size = theme::kBody;
  small.color = theme::kInkSoft;
  small.halign = engine::HAlign::Right;
  record.levelBestTime = &best.Add<engine::Label>("", small);
  Object& lock = button->CreateChild("Lock");
  lock.transform = {{224, 0}, 0, {1, 1}, {60, 60}, 1};
  lock.Add<engine::Image>(res.LoadPicture("Sprites/Icons/Lock"));
  record.lockImg = &lock;
  return button;
}

void BuildList(Scene& s) {
  Handle<InvertGameController> c = s.controllerHandle;
  LevelListScreen screen =
      BuildLevelListScreen(s.scene, "ListCanvas", AL::Text_label_lightout, {600, 120}, 16, [c] {
        if (c) c->BacktoMain();
      });
  s.controller->listCanvas = screen.canvas;
  s.controller->_LabelLevels = screen.heading;
  ScrollRectSnap& list = *screen.list;
  list.flipListPrefab = LevelButtonTemplate(s.res);
  list.levelBgs.push_back(s.res.LoadPicture("Sprites/UI/LevelButton"));
  list.startLevel = [c](int level) {
    if (InvertBoard* board = c ? c->Board() : nullptr)
      board->StartGame(InvertBoard::kFolder, level);
  };
}

void BuildGameOver(Scene& s) {
  Object& canvas = ui::Canvas(s.scene, "GameOverCanvas", 3);
  s.controller->gameOverCanvas = &canvas;
  InvertGameOverScreen& screen = canvas.Add<InvertGameOverScreen>();
  ui::Scrim(canvas, "Scrim");
  Object& card = ui::Sliced(canvas, "Card", "Sprites/UI/Card", {0, -40}, {600, 700});
  engine::Animator& anim = card.Add<engine::Animator>();
  anim.Define("Open", engine::clips::RiseIn(0.25f, kPanelRise));
  screen.card = &anim;
  ui::Picture(card, "Lamp", "Sprites/LightOut/On", {0, -250}, {112, 112});
  ui::Text(card, "Title", AL::Text_label_solved, {0, -150}, {520, 80}, theme::kHeading,
           theme::kSuccess, true);
  float row = -50;
  ui::Text(card, "TimeLabel", AL::Text_label_time, {-120, row}, {240, 48}, theme::kBody,
           theme::kInkSoft, false, engine::HAlign::Left);
  screen.timeTxt = L(ui::Text(card, "TimeText", "", {140, row}, {220, 48}, theme::kButton,
                              theme::kInk, true, engine::HAlign::Right));
  ui::Text(card, "BestTimeLabel", AL::Text_label_bestTime, {-120, row + 60}, {240, 48},
           theme::kBody, theme::kInkSoft, false, engine::HAlign::Left);
  screen.bestTimeTxt = L(ui::Text(card, "BestTimeText", "", {140, row + 60}, {220, 48},
                                  theme::kButton, theme::kInk, true, engine::HAlign::Right));
  // Between the times and the next-level button, as on the colour-flip cards.
  Object& newBest = ui::LocalText(card, "NewBest", AL::Text_label_newBest, {0, (row + 84 + 82) / 2},
                                  {480, 36}, theme::kSmall, theme::kSuccessText, true);
  newBest.Add<engine::Animator>().Define("Pop", engine::clips::Pop(0.35f));
  newBest.Add<PlayOnShow>("Pop");
  newBest.SetActive(false);
  screen.newBestTxt = &newBest;
  Handle<InvertGameController> c = s.controllerHandle;
  screen.nextButton = &ui::TextButton(card, "NextLevelButton", "Sprites/UI/ButtonGreen",
                                      AL::Text_label_nextLevel, {0, 130}, {480, 96}, [c] {
                                        if (c) c->NextPatternLevel();
                                      });
  Object& done = ui::Text(card, "AllDone", AL::Text_label_allLevelsDone, {0, 130}, {520, 96},
                          theme::kBody, theme::kSuccessText, true);
  done.SetActive(false);
  screen.allDoneTxt = &done;
  Object& note =
      ui::Text(card, "SharedNote", "", {0, 130}, {520, 96}, theme::kBody, theme::kInkSoft, false);
  note.SetActive(false);
  screen.sharedNote = L(note);
  ui::IconRow(card, {0, 250}, 120, /*vertical=*/false, 96,
              {{"ReplayButton", "Sprites/Icons/Replay",
                [c] {
                  if (c) c->RefreshGame();
                }},
               {"ListButton", "Sprites/Icons/Back",
                [c] {
                  if (c) c->BacktoInvertList();
                }},
               {"HomeButton", "Sprites/Icons/Home",
                [c] {
                  if (c) c->BacktoMain();
                }},
               {"ShareButton", "Sprites/Icons/Share", [c] {
                  if (c) c->ShareBoard();
                }}});
  canvas.SetActive(false);
}

}  // namespace

void BuildInvert(engine::Scene& scene) {
  BuildServices(scene, /*withCatalogue=*/false);
  Scene s{scene, scene.engine().resources(), nullptr, {}, nullptr};
  ui::LinenBackground(scene);
  Object& root = scene.CreateRoot("Controller");
  s.controller = &root.Add<InvertGameController>();
  s.controllerHandle = s.controller;
  // The back key leaves the way the home button does; from the solved card, to the level list.
  BackKeyTargets& keys = root.Add<BackKeyTargets>();
  keys.home = [c = s.controllerHandle] {
    if (c) c->LeaveForMain();
  };
  keys.resultShowing = [c = s.controllerHandle] {
    Object* card = c ? c->gameOverCanvas.get() : nullptr;
    return card && card->activeInHierarchy();
  };
  keys.backToList = [c = s.controllerHandle] {
    if (c) c->BacktoInvertList();
  };
  Object& playing = scene.CreateRoot("PlayingSceneObjects");
  s.controller->playingSceenObjs = &playing;
  BuildBoard(s, playing);
  playing.SetActive(false);
  BuildPlayingCanvas(s);
  BuildList(s);
  BuildGameOver(s);
}

}  // namespace layout
