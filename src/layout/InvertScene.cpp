// The light-out scene "Invert": the level list, the board on its quilted backing with the clock and
// captions, and the solved screen.
#include <memory>
#include <string>

#include "engine/ui/Animator.h"
#include "engine/ui/Collider.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/Layout.h"
#include "src/board/BackKeyTargets.h"
#include "src/layout/HowToPlay.h"
#include "src/layout/LevelList.h"
#include "src/layout/Localised.h"
#include "src/layout/Scenes.h"
#include "src/layout/Services.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"
#include "src/lightout/FewestReplay.h"
#include "src/lightout/InvertBoard.h"
#include "src/lightout/InvertCell.h"
#include "src/lightout/InvertGameController.h"
#include "src/lightout/InvertGameOverScreen.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/powers/PowerData.h"
#include "src/screens/LevelSelection.h"
#include "src/screens/ScrollRectSnap.h"

using engine::Handle;
using engine::Object;
using engine::Vec2;
using AL = ApplicationLanguage;

namespace layout {
namespace {

// Converts screen pixels to world units for the quilt's border, since the board lives in world
// space while the canvases count in pixels.
constexpr float kPixelsPerUnit = 72;
// World units: the grid's centre, in the upper two thirds of the screen, and the box it fills.
constexpr Vec2 kBoardCentre{0, 1.1f};
// Around a centre at y 1.1 this reaches from -4.1 to 4.1 across and from -3.0 to 5.2 in height.
constexpr Vec2 kBoardBox{8.2f, 8.2f};
// Small boards grow to at most this scale, so 3 x 3 does not sit lost on its backing.
constexpr float kBoardMaxScale = 1.5f;
// Canvas coordinates start at the middle and y grows downwards, so negative values lie towards the
// top. A 96 pixel button here covers -620 to -524.
constexpr float kTopBar = -572;
// Under the board: the clock and counter, then the row of buttons.
constexpr float kClockY = 292;
// The pills above end at 292 + 44 = 336 and these 96 pixel buttons start at 356. They end at 452,
// just above the help line, whose box begins at 462. Moving one row means checking both
// neighbours.
constexpr float kButtonsY = 404;

// Gives null for an object without a label; the callers here pass only what ui::Text has just
// made.
engine::Label* L(Object& o) {
  return o.Get<engine::Label>();
}

// What the build steps hand to one another. It lives on BuildInvert's stack and is gone once the
// scene is built, so button callbacks must copy the handle out of it and never capture the struct
// itself.
struct Scene {
  engine::Scene& scene;
  engine::Resources& res;
  InvertGameController* controller = nullptr;
  Handle<InvertGameController> controllerHandle;
  InvertBoard* board = nullptr;
};

// A hint: the tile to press swells three times over a second and a half.
engine::Clip HintClip() {
  engine::Clip clip;
  constexpr float kBeat = 0.25f;
  // Seven keys, 0 to 1.5 seconds. The odd ones, at 0.25, 0.75 and 1.25, swell to 1.18; the even
  // ones rest at 1, so the tile starts and ends at its normal size.
  for (int k = 0; k <= 6; ++k) {
    engine::Key key;
    key.t = kBeat * float(k);
    float s = k % 2 == 1 ? 1.18f : 1.f;
    key.scale = {s, s};
    clip.keys.push_back(key);
  }
  return clip;
}

// The pattern for one lamp, one world unit square, which leaves the final size to the board's fit.
// "Switch" and "Hint" are looked up by name, so renaming a clip here means renaming its trigger
// too.
std::shared_ptr<Object> TileTemplate(engine::Resources& res) {
  std::shared_ptr<Object> tile = Object::MakeTemplate("Cell");
  tile->transform.size = {1, 1};
  tile->Add<engine::Image>(res.LoadPicture("Sprites/LightOut/Off"));
  tile->Add<engine::BoxCollider>();
  tile->Add<InvertCell>();
  engine::Animator& anim = tile->Add<engine::Animator>();
  anim.Define("Switch", engine::clips::Pulse(0.16f, 1.06f));
  anim.Define("Hint", HintClip());
  return tile;
}

void BuildBoard(Scene& s, Object& playing) {
  Object& backing = playing.CreateChild("BoardBacking");
  engine::Image& quilt = backing.Add<engine::Image>(s.res.LoadPicture("Sprites/UI/Board"));
  quilt.slice = 48;
  // With the 48 pixel slice this comes to 48 * 0.42 / 72 = 0.28 world units of border; without the
  // division it would be 72 times as wide.
  quilt.sliceScale = 0.42f / kPixelsPerUnit;
  Object& anchor = playing.CreateChild("GridPosition");
  anchor.transform.position = kBoardCentre;
  Object& holder = playing.CreateChild("InvertBoard");
  InvertBoard& board = holder.Add<InvertBoard>();
  // The keys reach its shown tiles; holes have no live collider.
  holder.Add<engine::KeyGrid>();
  board.cellPrefab = TileTemplate(s.res);
  board.gridPosition = &anchor;
  // The first sprite is the unlit lamp, the same picture the template starts with, and the second
  // is the lit one. Swapping them would turn the look of every level round.
  board.sprite1 = s.res.LoadPicture("Sprites/LightOut/Off");
  board.sprite2 = s.res.LoadPicture("Sprites/LightOut/On");
  board.fitSize = kBoardBox;
  // With unit tiles, three across would need a scale of about 2.7 to fill 8.2 units; the cap holds
  // them at 1.5, roughly 4.5 units in all.
  board.maxFitScale = kBoardMaxScale;
  board.backing = &backing;
  s.board = &board;
  // The hand of the fewest replay, over the tiles (never a child of the board: its children are
  // its tiles).
  Object& hand = playing.CreateChild("ReplayHand");
  hand.Add<engine::Image>(s.res.LoadPicture("Sprites/Icons/Hand"));
  hand.transform.size = {0.8f, 0.8f};
  // Hidden until a replay needs it. BuildFewestReplay later finds this object by its name.
  hand.SetActive(false);
}

// "Show fewest" at the foot of the solved card, and the replay's bar: how far it is, and "Skip".
void BuildFewestReplay(Scene& s, Object& gameOver) {
  // Order 2 puts the bar over the playing canvas at 1 and under the solved card at 3 and the rules
  // at 4. The board, the hand, the press counter and the solved card must all exist before this
  // step, because it reads each of them.
  Object& canvas = ui::Canvas(s.scene, "ReplayCanvas", 2);
  FewestReplay& replay = canvas.Add<FewestReplay>();
  replay.boardObject = &s.board->object();
  replay.resultCard = &gameOver;
  replay.hand = s.controller->playingSceenObjs->Find("ReplayHand");
  // The same label the controller counts presses in, so the replay has no counter of its own under
  // the board.
  replay.pressesTxt = s.controller->pressesTxt;
  // Over the help line and whatever stands under the board, taking the taps meant for them.
  Object& bar = ui::Sliced(canvas, "ReplayBar", "Sprites/UI/Card", {0, 436}, {656, 212});
  bar.Get<engine::Image>()->raycastTarget = true;
  ui::LocalText(bar, "Heading", AL::Text_label_showFewest, {-150, -22}, {300, 44}, theme::kBody,
                theme::kInkSoft, false, engine::HAlign::Left);
  replay.countTxt = L(ui::Text(bar, "Count", "", {-150, 24}, {300, 44}, theme::kButton, theme::kInk,
                               true, engine::HAlign::Left));
  // Both buttons reach the replay through a handle. "Show fewest" hangs on the solved card, which
  // is another canvas, so its callback must not rely on the replay still being there.
  Handle<FewestReplay> r = &replay;
  Object& skip = ui::TextButton(
      bar, "SkipReplayButton", "Sprites/UI/ButtonLight", AL::Text_label_skipReplay, {172, 0},
      {260, 96},
      [r] {
        if (r) r->Skip();
      },
      theme::kInk);
  ui::Localise(skip, AL::Text_label_skipReplay);
  bar.SetActive(false);
  replay.controls = &bar;
  // The card is found by name and used without a check, so BuildGameOver has to name it "Card".
  // The button covers 308 to 396 in a card that reaches 442, below the icon row at 236.
  Object& show = ui::TextButton(
      *gameOver.Find("Card"), "ShowFewestButton", "Sprites/UI/ButtonLight",
      AL::Text_label_showFewest, {0, 352}, {360, 88},
      [r] {
        if (r) r->Show();
      },
      theme::kInk);
  ui::Localise(show, AL::Text_label_showFewest);
}

// Undo, restart, and the hint with its price on a tag like a power's count.
void BuildPlayButtons(Scene& s, Object& canvas) {
  // Each callback gets its own copy of the handle and tests it, so a tap that comes after the
  // controller has gone does nothing.
  Handle<InvertGameController> c = s.controllerHandle;
  Object& undo =
      ui::IconButton(canvas, "UndoButton", "Sprites/Icons/Undo", {-132, kButtonsY}, 96, [c] {
        if (c) c->Undo();
      });
  s.controller->undoButton = undo.Get<engine::Button>();
  ui::IconButton(canvas, "RestartButton", "Sprites/Icons/Replay", {0, kButtonsY}, 96, [c] {
    if (c) c->Restart();
  });
  Object& hint =
      ui::IconButton(canvas, "HintButton", "Sprites/Icons/Hint", {132, kButtonsY}, 96, [c] {
        if (c) c->Hint();
      });
  engine::Button& hintButton = *hint.Get<engine::Button>();
  // Too few coins: the dimmed button says so.
  hintButton.whenDimmed = [c] {
    if (c) c->Hint();
  };
  s.controller->hintButton = &hintButton;
  // A child of the button, so it moves and hides with it. Centred at 40, -44 it hangs over the
  // upper right corner. The price text starts empty, as the price is only loaded at the end of
  // BuildInvert.
  Object& tag = ui::Sliced(hint, "Price", "Sprites/UI/Button", {40, -44}, {84, 44}, 32, 0.35f);
  ui::Picture(tag, "Coin", "Sprites/Icons/Coin", {-22, 0}, {30, 30});
  s.controller->hintPriceTxt =
      L(ui::Text(tag, "Text", "", {14, -1}, {48, 36}, theme::kSmall, theme::kWhite, true));
}

// Builds what stands around the board during play and hands the controller each label it has to
// update. The canvas is separate from the world objects of the board, so both have to be shown and
// hidden together.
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
  // Under the board: the clock with the press counter beside it, then undo, restart and the hint.
  Object& clock = ui::Sliced(canvas, "ClockPill", "Sprites/UI/ButtonLight", {-140, kClockY},
                             {264, 88}, 32, 0.6f);
  ui::Picture(clock, "Clock", "Sprites/Icons/Clock", {-80, 0}, {68, 68});
  // Same centre and size as the clock face, so the hand stays on the dial's middle when it is
  // turned.
  s.controller->clockHand =
      &ui::Picture(clock, "ClockHand", "Sprites/Icons/ClockHand", {-80, 0}, {68, 68});
  s.controller->timerTxt = L(ui::Text(clock, "TimerText", "00 : 00", {32, 0}, {164, 60},
                                      theme::kHeading, theme::kInk, true));
  Object& count = ui::Sliced(canvas, "PressesPill", "Sprites/UI/ButtonLight", {140, kClockY},
                             {264, 88}, 32, 0.6f);
  // The label is set to the right and ends at x 40; the number is set to the left and starts at
  // 44. More digits therefore grow away from the label and never push into it.
  ui::LocalText(count, "PressesLabel", AL::Text_label_presses, {-38, 0}, {156, 48}, theme::kSmall,
                theme::kInkSoft, false, engine::HAlign::Right);
  s.controller->pressesTxt = L(ui::Text(count, "PressesText", "0", {82, 0}, {76, 60},
                                        theme::kHeading, theme::kInk, true, engine::HAlign::Left));
  BuildPlayButtons(s, canvas);
  ui::Text(canvas, "Help", AL::Text_label_lightoutHelp, {0, 500}, {600, 76}, theme::kSmall,
           theme::kInkSoft);
  canvas.SetActive(false);
}

// The pattern for one row of the level list. The record component keeps pointers to the caption,
// best time and lock made here, and those parts get their contents later; the texts start empty.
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
  // Covers x 194 to 254, inside the best time's strip of 98 to 258, so the two share the right end
  // of the row and would overlap if both were shown.
  Object& lock = button->CreateChild("Lock");
  lock.transform = {{224, 0}, 0, {1, 1}, {60, 60}, 1};
  lock.Add<engine::Image>(res.LoadPicture("Sprites/Icons/Lock"));
  record.lockImg = &lock;
  return button;
}

// The shared builder makes the empty screen; this adds what is light out's own: the row template,
// its background, the rules button opposite the home button, and what a tap on a level does.
void BuildList(Scene& s) {
  Handle<InvertGameController> c = s.controllerHandle;
  LevelListScreen screen =
      BuildLevelListScreen(s.scene, "ListCanvas", AL::Text_label_lightout, {600, 120}, 16, [c] {
        if (c) c->BacktoMain();
      });
  s.controller->listCanvas = screen.canvas;
  s.controller->_LabelLevels = screen.heading;
  ui::IconButton(*screen.canvas, "RulesButton", "Sprites/Icons/Help", {288, kTopBar}, 96, [c] {
    if (c) c->OpenRules();
  });
  ScrollRectSnap& list = *screen.list;
  list.flipListPrefab = LevelButtonTemplate(s.res);
  list.levelBgs.push_back(s.res.LoadPicture("Sprites/UI/LevelButton"));
  list.startLevel = [c](int level) {
    // The board is asked for at the moment of the tap, and nothing starts when either the
    // controller or its board is missing.
    if (InvertBoard* board = c ? c->Board() : nullptr)
      board->StartGame(InvertBoard::kFolder, level);
  };
}

void BuildGameOver(Scene& s) {
  Object& canvas = ui::Canvas(s.scene, "GameOverCanvas", 3);
  s.controller->gameOverCanvas = &canvas;
  InvertGameOverScreen& screen = canvas.Add<InvertGameOverScreen>();
  ui::Scrim(canvas, "Scrim");
  // Tall enough for "Show fewest" under the icon row (BuildFewestReplay).
  Object& card = ui::Sliced(canvas, "Card", "Sprites/UI/Card", {0, 12}, {600, 884});
  engine::Animator& anim = card.Add<engine::Animator>();
  anim.Define("Open", engine::clips::RiseIn(0.25f, theme::kPanelRise));
  // The screen receives the animator itself, so this card has no PlayOnShow, unlike the rules
  // card.
  screen.card = &anim;
  ui::Picture(card, "Lamp", "Sprites/LightOut/On", {0, -352}, {112, 112});
  ui::Text(card, "Title", AL::Text_label_solved, {0, -252}, {520, 80}, theme::kHeading,
           theme::kSuccess, true);
  // The lines below hang from this value: -164, -104, -46, -6 and 32. The last one ends at 49, and
  // the next-level button begins at 70, so there is little room to move the block down.
  float row = -164;
  ui::Text(card, "TimeLabel", AL::Text_label_time, {-120, row}, {240, 48}, theme::kBody,
           theme::kInkSoft, false, engine::HAlign::Left);
  screen.timeTxt = L(ui::Text(card, "TimeText", "", {140, row}, {220, 48}, theme::kButton,
                              theme::kInk, true, engine::HAlign::Right));
  ui::Text(card, "BestTimeLabel", AL::Text_label_bestTime, {-120, row + 60}, {240, 48},
           theme::kBody, theme::kInkSoft, false, engine::HAlign::Left);
  screen.bestTimeTxt = L(ui::Text(card, "BestTimeText", "", {140, row + 60}, {220, 48},
                                  theme::kButton, theme::kInk, true, engine::HAlign::Right));
  // This solve's presses beside the fewest the level takes, and whether a hint helped.
  screen.pressesTxt = L(ui::Text(card, "PressesText", "", {0, row + 118}, {520, 44}, theme::kBody,
                                 theme::kInk, true));
  Object& withHint = ui::LocalText(card, "WithHint", AL::Text_label_solvedWithHint, {0, row + 158},
                                   {480, 34}, theme::kSmall, theme::kInkSoft);
  withHint.SetActive(false);
  screen.hintTxt = &withHint;
  // Between the times and the next-level button, as on the colour-flip cards.
  Object& newBest = ui::LocalText(card, "NewBest", AL::Text_label_newBest, {0, row + 196},
                                  {480, 34}, theme::kSmall, theme::kSuccessText, true);
  newBest.Add<engine::Animator>().Define("Pop", engine::clips::Pop(0.35f));
  // The trigger name must match the clip defined just above; the line pops whenever it is switched
  // on.
  newBest.Add<PlayOnShow>("Pop");
  newBest.SetActive(false);
  screen.newBestTxt = &newBest;
  Handle<InvertGameController> c = s.controllerHandle;
  // This button, the "all done" line and the shared note all sit at y 118 with the same height.
  // They are alternatives, and only one should be visible at a time.
  screen.nextButton = &ui::TextButton(card, "NextLevelButton", "Sprites/UI/ButtonGreen",
                                      AL::Text_label_nextLevel, {0, 118}, {480, 96}, [c] {
                                        if (c) c->NextPatternLevel();
                                      });
  Object& done = ui::Text(card, "AllDone", AL::Text_label_allLevelsDone, {0, 118}, {520, 96},
                          theme::kBody, theme::kSuccessText, true);
  done.SetActive(false);
  screen.allDoneTxt = &done;
  Object& note =
      ui::Text(card, "SharedNote", "", {0, 118}, {520, 96}, theme::kBody, theme::kInkSoft, false);
  note.SetActive(false);
  screen.sharedNote = L(note);
  ui::IconRow(card, {0, 236}, 120, /*vertical=*/false, 96,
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

// Light out's how-to-play page on a card of its own over the list.
void BuildRules(Scene& s) {
  Object& canvas = ui::Canvas(s.scene, "RulesCanvas", 4);
  s.controller->rulesCanvas = &canvas;
  ui::Scrim(canvas, "Scrim");
  Object& card = ui::Sliced(canvas, "Card", "Sprites/UI/Card", {0, -20}, {660, 1060});
  card.Add<engine::Animator>().Define("Open", engine::clips::RiseIn(0.25f, theme::kPanelRise));
  card.Add<PlayOnShow>("Open");
  // The page learns here whether the device has a keyboard, and explains the keys only then.
  Object& page = LightOutRulePage(card, s.scene.engine().system().keyboard);
  page.transform.position = {0, -40};
  Handle<InvertGameController> c = s.controllerHandle;
  ui::IconButton(card, "CloseButton", "Sprites/Icons/Close", {262, -450}, 88, [c] {
    if (c) c->CloseRules();
  });
  // Makes the same call as the cross, so it closes the page and does not pick a level.
  Object& play =
      ui::TextButton(card, "PlayButton", "Sprites/UI/ButtonGreen", "", {0, 450}, {320, 96}, [c] {
        if (c) c->CloseRules();
      });
  ui::Localise(play, AL::Text_label_play);
  canvas.SetActive(false);
}

}  // namespace

// Builds the whole scene in dependency order: the controller first, then the board, the canvases
// and the replay that ties them together. The playing objects, the solved card and the rules are
// each hidden once built, which leaves the level list as the opening view.
void BuildInvert(engine::Scene& scene) {
  BuildServices(scene, /*withCatalogue=*/false);
  Scene s{scene, scene.engine().resources(), nullptr, {}, nullptr};
  ui::LinenBackground(scene);
  Object& root = scene.CreateRoot("Controller");
  s.controller = &root.Add<InvertGameController>();
  // Must be set before any builder runs: the callbacks copy the handle by value, so one filled in
  // later would leave them all holding an empty handle and doing nothing.
  s.controllerHandle = s.controller;
  // The back key leaves the way the home button does; from the solved card, to the level list.
  BackKeyTargets& keys = root.Add<BackKeyTargets>();
  keys.home = [c = s.controllerHandle] {
    if (c) c->LeaveForMain();
  };
  keys.resultShowing = [c = s.controllerHandle] {
    Object* card = c ? c->gameOverCanvas.get() : nullptr;
    // Asks for the card's state in the whole hierarchy, and a missing controller or card counts as
    // not showing.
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
  // Comes after the three builders whose objects it uses; the solved canvas is dereferenced here,
  // so it cannot be moved above BuildGameOver.
  BuildFewestReplay(s, *s.controller->gameOverCanvas);
  BuildRules(s);
  s.controller->hintPrice = PowerData::Load(s.res).lightOutHintPrice;
  // Needs the canvas BuildRules has just stored. Registered as a panel, the rules are closed by
  // the back key through the same call as their own buttons.
  keys.panels.push_back(
      BackKeyTargets::ShownAs(s.controller->rulesCanvas, [c = s.controllerHandle] {
        if (c) c->CloseRules();
      }));
}

}  // namespace layout
