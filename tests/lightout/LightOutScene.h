// The game's "Invert" scene around the light-out board, with level files of the tests' own and a
// scratch preference store, for the board and controller tests.
#pragma once

#include "tests/support/GameScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "src/board/Timer.h"
#include "src/lightout/InvertBoard.h"
#include "src/lightout/InvertCell.h"
#include "src/lightout/InvertGameController.h"
#include "src/lightout/InvertGameOverScreen.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/LevelSelection.h"
#include "src/screens/ScrollRectSnap.h"
#include "src/services/SceneNames.h"

namespace lightouttest {

using engine::Handle;
using engine::Object;
using engine::Vec2;

// The game's "Invert" scene, entered from the main menu's light-out button, with level files of the
// test's own: the fixture names the objects the tests read.
class LightOutScene : public testsupport::GameScene {
 protected:
  LightOutScene() : GameScene("lightout", InvertBoard::kFolder) {}

  void SetUp() override {
    GameScene::SetUp();
    Session::current.folderName = modes::kInvert;
    ApplicationLanguage::Text_label_level = "Level";
    ApplicationLanguage::Text_label_levels = "Levels";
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

  // A returning player has seen light out's page; a test of its first opening clears this first.
  bool rulesSeen = true;

  void Load() {
    if (rulesSeen) PlayerData::SavePref(keys::kLightOutRulesSeen, 1);
    engine_->LoadSceneNow(scenes::kInvert);
    controller = InvertGameController::igcInstance.get();
    timer = Timer::timerIns.get();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(timer, nullptr);
    board = controller->Board();
    ASSERT_NE(board, nullptr);
    off = board->sprite1;
    on = board->sprite2;
    playingCanvas = controller->playingCanvas.get();
    listCanvas = controller->listCanvas.get();
    gameOverCanvas = controller->gameOverCanvas.get();
    ASSERT_NE(listCanvas, nullptr);
    ASSERT_NE(gameOverCanvas, nullptr);
    ScrollRectSnap* list = listCanvas->GetInChildren<ScrollRectSnap>();
    ASSERT_NE(list, nullptr);
    content = list->content.get();
    InvertGameOverScreen* screen = gameOverCanvas->Get<InvertGameOverScreen>();
    ASSERT_NE(screen, nullptr);
    timeTxt = screen->timeTxt;
    bestTimeTxt = screen->bestTimeTxt;
    nextButton = screen->nextButton;
    Frames(1);
  }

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
  // A press; one that solves the level waits, as the player does, for the solved card to rise
  // over the lit board (PressOnly does not).
  void Press(int column, int row) {
    PressOnly(column, row);
    if (board->isGameOver) WaitForSolvedCard();
  }
  void PressOnly(int column, int row) { TapScreen(ScreenOf({column, row})); }
  void WaitForSolvedCard() { Frames(int(InvertGameController::kSolvedPause * 60) + 2); }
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

  // The object of that name on the solved screen, however deep its card holds it.
  Object* OnGameOver(const std::string& name) const { return Named(*gameOverCanvas, name); }
  // Moves a screen object so that its centre stands at a point of the screen.
  void MoveOnScreen(Object& o, Vec2 at) const {
    o.transform.position = o.transform.position + (at - engine_->ScreenRectOf(o).Centre());
  }

  bool Stored(const std::string& key) const { return store_->HasKey(key); }
  float BestTime(int level) const {
    return store_->GetFloat("InvertLevel" + std::to_string(level) + "_besttime", -1);
  }
  std::string Text(const Handle<engine::Label>& label) const { return label ? label->text : "?"; }

  static Object* Named(Object& root, const std::string& name) {
    for (const auto& child : root.children()) {
      if (child->name == name) return child.get();
      if (Object* found = Named(*child, name)) return found;
    }
    return nullptr;
  }

  // The board's two pictures, and one that is neither.
  engine::PictureRef off, on;
  engine::PictureRef other =
      std::make_shared<const engine::Picture>(engine::Picture{-3, 100, 100, "Other"});

  InvertGameController* controller = nullptr;
  InvertBoard* board = nullptr;
  Timer* timer = nullptr;
  Object* playingCanvas = nullptr;
  Object* listCanvas = nullptr;
  Object* gameOverCanvas = nullptr;
  Object* content = nullptr;
  Handle<engine::Label> timeTxt, bestTimeTxt;
  Handle<Object> nextButton;
};

}  // namespace lightouttest
