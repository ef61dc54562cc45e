// A small "Invert" scene around the light-out board, with its own level files and preference
// store, for the board and controller tests.
#pragma once

#include "tests/support/Frames.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "src/board/Timer.h"
#include "src/layout/ClassWide.h"
#include "src/lightout/InvertBoard.h"
#include "src/lightout/InvertCell.h"
#include "src/lightout/InvertGameController.h"
#include "src/lightout/InvertGameOverScreen.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"

#include "src/screens/LevelSelection.h"
#include "src/screens/ScrollRectSnap.h"

namespace lightouttest {

using engine::Handle;
using engine::Object;
using engine::Vec2;

inline engine::PictureRef Picture(int id, const std::string& name) {
  return std::make_shared<const engine::Picture>(engine::Picture{id, 100, 100, name});
}

// The scene's objects as the layout would lay them out, kept small: a board of unit tiles at the
// world origin, plain canvases, a list of plain buttons.
class LightOutScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = testsupport::kFrame;

  // Level files of a test: number -> text, written under TextFiles/Invert.
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    root_ = folder_.Path();
    std::filesystem::create_directories(root_ / "TextFiles" / "Invert");
    store_ = engine::PrefStore::Open((root_ / "prefs.db").string());
    ASSERT_NE(store_, nullptr);
    // Class-wide values outlive an engine: each test starts as a new run of the game, entered
    // from the main menu's light-out button.
    layout::ResetClassWideValues();
    PlayerData::store = store_.get();
    Session::current.folderName = modes::kInvert;
    ApplicationLanguage::Text_label_level = "Level";
    ApplicationLanguage::Text_label_levels = "Levels";

    engine_ = std::make_unique<engine::Engine>(root_.string(), render, audio, 7);
    engine_->RegisterScene("Main", 0, [](engine::Scene& s) { s.CreateRoot("MainMenu"); });
    engine_->RegisterScene("Invert", 2, [this](engine::Scene& s) { Build(s); });
  }

  void TearDown() override {
    engine_.reset();
    layout::ResetClassWideValues();
    store_.reset();
  }

  void WriteLevel(int n, const std::string& text) {
    std::ofstream(root_ / "TextFiles" / "Invert" / (std::to_string(n) + ".txt"), std::ios::binary)
        << text;
  }
  // A level of rows of 0/1 values: "11", "01" -> ROWS 2, COLS 2.
  void WriteGrid(int n, const std::vector<std::string>& lines) {
    std::string text = "ROWS " + std::to_string(lines.size()) + "\nCOLS " +
                       std::to_string(lines.empty() ? 0 : lines[0].size()) + "\nSTARS 1/2/3\n";
    for (const std::string& line : lines) {
      for (size_t i = 0; i < line.size(); ++i) text += std::string(i ? "," : "") + line[i];
      text += "\n";
    }
    WriteLevel(n, text);
  }

  void Load() {
    engine_->LoadSceneNow("Invert");
    controller = InvertGameController::igcInstance.get();
    timer = Timer::timerIns.get();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(timer, nullptr);
    board = controller->Board();
    ASSERT_NE(board, nullptr);
    Frames(1);
  }

  void Frames(int n, float dt = kFrame) { testsupport::Frames(*engine_, n, dt); }
  // Game time advanced in whole frames until `seconds` more have passed.
  void Seconds(float seconds) { testsupport::Seconds(*engine_, seconds); }

  // A tap as the player makes it, at a point of the screen.
  void TapScreen(Vec2 at) {
    engine_->PointerDown(at);
    engine_->PointerUp(at);
    Frames(1);
  }
  // Where a tile stands on screen (holes too: they keep their place while hidden).
  Vec2 ScreenOf(CubeIndex index) const {
    InvertCell* cell = board->CellAt(index);
    EXPECT_NE(cell, nullptr) << index.ToString();
    return cell ? engine_->camera().WorldToScreen(cell->object().WorldPosition()) : Vec2{-1, -1};
  }
  void Press(int column, int row) { TapScreen(ScreenOf({column, row})); }
  // A tap on a button of the screen.
  void Click(const Object& button) { TapScreen(engine_->ScreenRectOf(button).Centre()); }

  // The list button of level n, as the builder made it.
  Object* ListButton(int n) const { return content->Find(std::to_string(n)); }
  void StartFromList(int n) {
    Object* button = ListButton(n);
    ASSERT_NE(button, nullptr) << "no list button for level " << n;
    Click(*button);
    ASSERT_TRUE(playingCanvas->activeSelf()) << "level " << n << " did not start";
  }

  // 1 or 2 for a tile showing the first or second picture, 0 for any other.
  int State(int column, int row) const {
    InvertCell* cell = board->CellAt(column, row);
    if (!cell) return -1;
    const engine::PictureRef& p = cell->object().Get<engine::Image>()->picture;
    return p == off ? 1 : p == on ? 2 : 0;
  }
  // The board's pictures row by row: "12" / "21".
  std::vector<std::string> Pictures() const {
    std::vector<std::string> rows;
    for (int r = 0; r < board->rows; ++r) {
      std::string line;
      for (int c = 0; c < board->cols; ++c) line += char('0' + State(c, r));
      rows.push_back(line);
    }
    return rows;
  }

  bool Stored(const std::string& key) const { return store_->HasKey(key); }
  float BestTime(int level) const {
    return store_->GetFloat("InvertLevel" + std::to_string(level) + "_besttime", -1);
  }
  std::string Text(const Handle<engine::Label>& label) const { return label ? label->text : "?"; }

  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  engine::PictureRef off = Picture(1, "Off");
  engine::PictureRef on = Picture(2, "On");
  engine::PictureRef other = Picture(3, "Other");

  InvertGameController* controller = nullptr;
  InvertBoard* board = nullptr;
  Timer* timer = nullptr;
  Object* playingCanvas = nullptr;
  Object* listCanvas = nullptr;
  Object* gameOverCanvas = nullptr;
  Object* content = nullptr;
  Handle<engine::Label> timeTxt, bestTimeTxt;
  Handle<Object> nextButton;
  std::unique_ptr<engine::PrefStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  testsupport::TempFolder folder_{"lightout"};
  std::filesystem::path root_;

 private:
  static engine::Label& AddLabel(Object& parent, const std::string& name) {
    Object& o = parent.CreateChild(name);
    o.transform.size = {200, 40};
    return o.Add<engine::Label>();
  }
  static Object& Canvas(engine::Scene& s, const std::string& name, int order) {
    Object& canvas = s.CreateRoot(name, engine::Space::Screen);
    canvas.transform.position = {engine::kReferenceWidth / 2, engine::kReferenceHeight / 2};
    canvas.transform.size = {engine::kReferenceWidth, engine::kReferenceHeight};
    canvas.Add<engine::Canvas>().sortOrder = order;
    return canvas;
  }
  static Object& ButtonAt(Object& parent, const std::string& name, Vec2 pos,
                          std::function<void()> action) {
    Object& o = parent.CreateChild(name);
    o.transform.position = pos;
    o.transform.size = {96, 96};
    o.Add<engine::Button>().AddListener(std::move(action));
    return o;
  }

  std::shared_ptr<Object> TileTemplate() const {
    std::shared_ptr<Object> tile = Object::MakeTemplate("Cell");
    tile->transform.size = {1, 1};
    tile->Add<engine::Image>(off);
    tile->Add<engine::BoxCollider>();
    tile->Add<InvertCell>();
    return tile;
  }
  std::shared_ptr<Object> ButtonTemplate() const {
    std::shared_ptr<Object> button = Object::MakeTemplate("LevelButton", engine::Space::Screen);
    button->transform.size = {400, 80};
    button->Add<engine::Image>();
    button->Add<engine::Button>();
    InvertLevelSelection& record = button->Add<InvertLevelSelection>();
    record.leveltxt = &AddLabel(*button, "Caption");
    record.levelBestTime = &AddLabel(*button, "BestTime");
    record.lockImg = &button->CreateChild("Lock");
    return button;
  }

  void Build(engine::Scene& s) {
    InvertGameController& c = s.CreateRoot("Controller").Add<InvertGameController>();
    Handle<InvertGameController> ch = &c;

    Object& playing = s.CreateRoot("PlayingObjects");
    c.playingSceenObjs = &playing;
    Object& anchor = playing.CreateChild("GridPosition");
    InvertBoard& b = playing.CreateChild("InvertBoard").Add<InvertBoard>();
    b.cellPrefab = TileTemplate();
    b.gridPosition = &anchor;
    b.sprite1 = off;
    b.sprite2 = on;
    playing.SetActive(false);

    Object& play = Canvas(s, "PlayingCanvas", 1);
    c.playingCanvas = &play;
    c.timerTxt = &AddLabel(play, "TimerText");
    c.coinTxt = &AddLabel(play, "CoinText");
    c.levelTxt = &AddLabel(play, "LevelText");
    ButtonAt(play, "ListButton", {300, -560}, [ch] {
      if (ch) ch->BacktoInvertList();
    });
    play.SetActive(false);
    playingCanvas = &play;

    Object& list = Canvas(s, "ListCanvas", 1);
    c.listCanvas = &list;
    c._LabelLevels = &AddLabel(list, "Heading");
    Object& view = list.CreateChild("Scroll View");
    view.transform.size = {640, 1000};
    view.Add<engine::ScrollList>();
    Object& box = view.CreateChild("Content");
    box.transform.size = {400, 0};
    engine::GridLayout& grid = box.Add<engine::GridLayout>();
    grid.cellSize = {400, 80};
    grid.constraint = engine::GridLayout::Constraint::FixedRowCount;
    grid.fitHeight = true;
    ScrollRectSnap& builder = view.Add<ScrollRectSnap>();
    builder.content = &box;
    builder.flipListPrefab = ButtonTemplate();
    builder.startLevel = [ch](int level) {
      if (InvertBoard* board = ch ? ch->Board() : nullptr) board->StartGame("Invert", level);
    };
    listCanvas = &list;
    content = &box;

    Object& over = Canvas(s, "GameOverCanvas", 2);
    c.gameOverCanvas = &over;
    InvertGameOverScreen& screen = over.Add<InvertGameOverScreen>();
    screen.timeTxt = &AddLabel(over, "TimeText");
    screen.bestTimeTxt = &AddLabel(over, "BestTimeText");
    screen.nextButton = &ButtonAt(over, "NextButton", {0, 100}, [ch] {
      if (ch) ch->NextPatternLevel();
    });
    screen.allDoneTxt = &AddLabel(over, "AllDone").object();
    ButtonAt(over, "ReplayButton", {-150, 250}, [ch] {
      if (ch) ch->RefreshGame();
    });
    ButtonAt(over, "ListButton", {0, 250}, [ch] {
      if (ch) ch->BacktoInvertList();
    });
    over.SetActive(false);
    gameOverCanvas = &over;
    timeTxt = screen.timeTxt;
    bestTimeTxt = screen.bestTimeTxt;
    nextButton = screen.nextButton;

    // The level timer survives scene loads; it goes last so that its move changes no other root.
    s.CreateRoot("Timer").Add<Timer>();
  }
};

}  // namespace lightouttest
