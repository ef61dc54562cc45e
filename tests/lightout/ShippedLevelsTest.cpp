// Every shipped light-out level: it reads, the solver lights it from all first to all second
// picture, and those presses played by a finger on the real "Invert" scene solve it there too.
#include "tests/support/GameScene.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/services/StringTables.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/board/Timer.h"
#include "src/board/levelfile/LevelFile.h"
#include "src/lightout/InvertBoard.h"
#include "src/lightout/InvertGameController.h"
#include "src/lightout/LightOutSolver.h"
#include "src/lightout/solver/PuzzleSolver.h"
#include "src/lightout/solver/SolverBoard.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/LevelSelection.h"
#include "src/services/ActionEventDispatcher.h"
#include "src/services/SceneNames.h"
#include "src/services/SoundManager.h"

namespace {

using engine::Object;
using engine::Vec2;

// The press rule on plain data, independent of the scene: every tile of the grid (holes too)
// switches when it or an orthogonal neighbour is pressed; holes never count.
bool LitByPlainRule(const LevelData& level, const std::vector<int>& presses) {
  // One parity per grid place, row by row: column c of row r sits at c + cols * r. In a level
  // three wide, pressing (1, 0) flips entries 0, 1 and 2, and entry 4 below it.
  std::vector<int> lit(size_t(level.rows * level.cols), 0);
  const int around[5][2] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int r = 0; r < level.rows; ++r) {
    for (int c = 0; c < level.cols; ++c) {
      // Two presses of the same tile cancel out, so only odd counts matter.
      if (presses[size_t(c + level.cols * r)] % 2 == 0) continue;
      for (const auto& d : around) {
        int cc = c + d[0], rr = r + d[1];
        // Checked on column and row separately: the flat index alone would let a step off the
        // right edge land on the first tile of the next row.
        if (cc < 0 || rr < 0 || cc >= level.cols || rr >= level.rows) continue;
        lit[size_t(cc + level.cols * rr)] ^= 1;
      }
    }
  }
  for (int r = 0; r < level.rows; ++r) {
    for (int c = 0; c < level.cols; ++c) {
      // The level is lit when no real tile is left over; a hole may end in either state.
      if (level.values[size_t(r)][size_t(c)] != 0 && !lit[size_t(c + level.cols * r)]) return false;
    }
  }
  return true;
}

class ShippedLevels : public testsupport::GameScene {
 protected:
  ShippedLevels() : GameScene("shipped") {}

  void SetUp() override {
    GameScene::SetUp();
    Session::current.folderName = modes::kInvert;
    PlayerData::SavePref(keys::kLightOutRulesSeen, 1);
    engine_->LoadSceneNow(scenes::kInvert);
    engine_->Step(1.f / 60);
    controller_ = InvertGameController::igcInstance.get();
    ASSERT_NE(controller_, nullptr);
    board_ = controller_->Board();
    ASSERT_NE(board_, nullptr);
  }

  // Press and release fall in the same frame, as a quick tap. The step afterwards lets the scene
  // react before the caller looks at it.
  void Tap(Vec2 at) {
    engine_->PointerDown(at);
    engine_->PointerUp(at);
    engine_->Step(1.f / 60);
  }
  // For tiles, which live in the world and go through the camera; buttons are located with
  // ScreenRectOf instead.
  Vec2 ScreenOf(const Object& o) const {
    return engine_->camera().WorldToScreen(o.WorldPosition());
  }
  // Buttons are named by level number under the list's content. Null means that the list or the
  // button is absent.
  Object* ListButton(int n) const {
    Object* list = controller_->listCanvas.get();
    return list ? list->Find("Scroll View/Content/" + std::to_string(n)) : nullptr;
  }

  InvertGameController* controller_ = nullptr;
  InvertBoard* board_ = nullptr;
};

TEST_F(ShippedLevels, EachIsSolvedOnTheBoardByTheSolversPresses) {
  const int count = engine_->resources().CountFolder("TextFiles/Invert");
  ASSERT_GT(count, 0);
  ASSERT_NE(ListButton(1), nullptr);
  Tap(engine_->ScreenRectOf(*ListButton(1)).Centre());
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    std::optional<std::string> text =
        engine_->resources().LoadText("TextFiles/Invert/" + std::to_string(n));
    ASSERT_TRUE(text.has_value());
    LevelReadResult read = ParseLevelText(*text);
    ASSERT_TRUE(read.ok) << read.error;
    const LevelData& level = read.level;

    std::vector<bool> holes;
    for (const auto& row : level.values) {
      for (int v : row) holes.push_back(v == 0);
    }
    PuzzleSolver solver;
    ASSERT_TRUE(solver.InitMatrix(LightOutBoard(level.rows, level.cols, holes)));
    std::optional<PuzzleSolution> solution = solver.SolveToGoal();
    ASSERT_TRUE(solution.has_value()) << "no presses light every tile";
    ASSERT_EQ(solution->presses.size(), holes.size());
    for (size_t t = 0; t < holes.size(); ++t) {
      ASSERT_TRUE(solution->presses[t] == 0 || solution->presses[t] == 1);
      ASSERT_FALSE(holes[t] && solution->presses[t]) << "a hole cannot be pressed";
    }
    EXPECT_TRUE(LitByPlainRule(level, solution->presses));

    // The level as the player meets it, reached by the previous solved screen's next button.
    ASSERT_TRUE(controller_->playingCanvas->activeSelf());
    ASSERT_EQ(Session::current.currentLevelNo, n);
    ASSERT_EQ(board_->rows, level.rows);
    ASSERT_EQ(board_->cols, level.cols);
    ASSERT_FALSE(board_->isGameOver);
    engine_->Step(1.f / 60);  // the previous level's tiles go
    std::vector<const Object*> toPress;
    for (int r = 0; r < level.rows; ++r) {
      for (int c = 0; c < level.cols; ++c) {
        const Object* tile = board_->gridUnitList[size_t(r)][size_t(c)].get();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->activeSelf(), !holes[size_t(c + level.cols * r)]);
        // The whole board stands on screen, below the top bar and in the upper part.
        engine::Rect onScreen = engine_->ScreenRectOf(*tile);
        EXPECT_GE(onScreen.x, 32);
        EXPECT_LE(onScreen.x + onScreen.w, 720 - 32);
        EXPECT_GE(onScreen.y, 150);
        EXPECT_LE(onScreen.y + onScreen.h, 880);
        if (solution->presses[size_t(c + level.cols * r)]) toPress.push_back(tile);
      }
    }
    for (const Object* tile : toPress) {
      if (solution->fewest) {
        ASSERT_FALSE(board_->isGameOver) << "solved before the last press";
      }
      Tap(ScreenOf(*tile));
    }
    ASSERT_TRUE(board_->isGameOver) << "the presses did not solve the board";
    for (const auto& tile : board_->object().children()) {
      if (tile->activeSelf()) {
        EXPECT_TRUE(board_->ShowsGoal(*tile)) << tile->name;
      }
    }
    EXPECT_EQ(store_->GetInt("InvertLevel" + std::to_string(n + 1)), 1);
    // The lit board stays in view a moment, then the card rises.
    Frames(int(InvertGameController::kSolvedPause * 60) + 2);
    ASSERT_TRUE(controller_->gameOverCanvas->activeSelf());
    Object* next = controller_->gameOverCanvas->Find("Card/NextLevelButton");
    ASSERT_NE(next, nullptr);
    if (n < count) {
      ASSERT_TRUE(next->activeSelf());
      Tap(engine_->ScreenRectOf(*next).Centre());
    }
  }
}

TEST_F(ShippedLevels, ListHasAButtonForEachWithTheNextLevelInView) {
  const int count = engine_->resources().CountFolder("TextFiles/Invert");
  for (int n = 2; n <= 30; ++n) store_->SetInt("InvertLevel" + std::to_string(n), 1);
  store_->SetFloat("InvertLevel29_besttime", 75.2f);
  controller_->OpenInvertList();
  engine_->Step(1.f / 60);  // the first build's buttons go
  Object* content = controller_->listCanvas->Find("Scroll View/Content");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->childCount(), count);
  for (int n = 1; n <= count; ++n) {
    const auto* record = ListButton(n)->Get<InvertLevelSelection>();
    EXPECT_EQ(record->unlocked, n <= 30 ? 1 : 0) << "level " << n;
  }
  EXPECT_EQ(ListButton(29)->Get<InvertLevelSelection>()->levelBestTime->text, "01 : 15");
  // Level 30 is the one to play next: the list has scrolled so that a tap finds it.
  engine::Rect view = engine_->ScreenRectOf(*controller_->listCanvas->Find("Scroll View"));
  engine::Rect button = engine_->ScreenRectOf(*ListButton(30));
  EXPECT_TRUE(view.Contains(button.Centre()));
  Tap(button.Centre());
  EXPECT_EQ(Session::current.currentLevelNo, 30);
  EXPECT_TRUE(controller_->playingCanvas->activeSelf());
}

}  // namespace

// A hint's press is one of some fewest-press solution from the board as it stands: pressing it
// leaves a board that takes exactly one press fewer, by the solver's proven count. Positions are
// reached by random presses on random shipped levels.
TEST_F(ShippedLevels, AHintsPressIsOneOfAFewestPressSolutionFromAnyPosition) {
  const int count = engine_->resources().CountFolder("TextFiles/Invert");
  ASSERT_GT(count, 0);
  std::mt19937 random(2027);
  int positions = 0;
  for (int attempt = 0; positions < 20 && attempt < 200; ++attempt) {
    const int n = std::uniform_int_distribution<int>(1, count)(random);
    board_->StartGame(InvertBoard::kFolder, n);
    ASSERT_FALSE(board_->isGameOver) << "level " << n;
    std::vector<InvertCell*> tiles;
    for (const auto& [key, cell] : board_->cellDic) {
      if (cell && cell->object().activeSelf()) tiles.push_back(cell.get());
    }
    const int presses = std::uniform_int_distribution<int>(0, int(tiles.size()))(random);
    for (int k = 0; k < presses && !board_->isGameOver; ++k) {
      board_->Press(*tiles[std::uniform_int_distribution<size_t>(0, tiles.size() - 1)(random)]);
    }
    if (board_->isGameOver) continue;  // lit by chance: no position to hint from
    SCOPED_TRACE("level " + std::to_string(n) + " after " + std::to_string(presses) + " presses");
    ++positions;
    std::optional<PuzzleSolution> before = lightout::FewestToLight(board_->State());
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(before->fewest) << "the solver did not prove its count";
    ASSERT_GT(before->total, 0);
    std::optional<CubeIndex> hint = board_->HintPress();
    ASSERT_TRUE(hint.has_value());
    InvertCell* cell = board_->CellAt(*hint);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->object().activeSelf()) << "a hint on a hole";
    board_->Press(*cell);
    if (before->total == 1) {
      EXPECT_TRUE(board_->isGameOver) << "the last press of the way did not light the board";
      continue;
    }
    std::optional<PuzzleSolution> after = lightout::FewestToLight(board_->State());
    ASSERT_TRUE(after.has_value());
    ASSERT_TRUE(after->fewest);
    EXPECT_EQ(after->total, before->total - 1) << "the hint's press " << hint->ToString();
  }
  EXPECT_EQ(positions, 20);
}
