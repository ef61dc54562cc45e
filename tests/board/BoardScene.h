// The game's "tavro" scene around the colour-flip board, with level files of the tests' own and a
// scratch preference store, for the board tests.
#pragma once

#include "tests/support/GameScene.h"

#include <filesystem>
#include <optional>
#include <string>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/board/FlipBoard.h"
#include "src/board/TargetPattern.h"
#include "src/board/Timer.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/FlipGameController.h"
#include "src/services/RateManager.h"
#include "src/services/SceneNames.h"
#include "src/services/SoundManager.h"

namespace boardtest {

using engine::Handle;
using engine::Object;

// Level files of the tests: n -> text. Level 4 holds a value past the colour table, 8 a target of
// colour 0 and 9 a short row.
inline const char* kLevels[][2] = {
    {"1", "ROWS 3\nCOLS 3\nSTARS 20/35/50\n1,2,3\n4,5,6\n7,1,2\n"},
    {"2", "ROWS 3\r\nCOLS 5\r\nSTARS 30/60/90\r\n1,1,1,1,1 \r\n2,2,2,2,2 \r\n3,3,3,3,3 \r\n"},
    {"4", "ROWS 2\nCOLS 2\nSTARS 10/20/30\n1,9\n2,3\n"},
    {"5", "ROWS 2\nCOLS 2\nSTARS 10/20/30\n1,2\n3,4\n"},
    {"6", "ROWS 2\nCOLS 2\nSTARS 10/20/30\n4,3\n2,1\n"},
    {"8", "ROWS 2\nCOLS 2\nSTARS 10/20/30\n4,3\n0,1\n"},
    {"9", "ROWS 2\nCOLS 2\nSTARS 10/20/30\n4,3\n2\n"},
};

class BoardTest : public testsupport::GameScene {
 protected:
  BoardTest() : GameScene("board", modes::kPatternFlip) {}
  // The resource folder of this test: a test may add level files of its own.
  std::filesystem::path LevelFolder() const { return Content(); }

  void SetUp() override {
    GameScene::SetUp();
    for (const auto& level : kLevels) WriteLevel(std::stoi(level[0]), level[1]);
    store_->SetInt("Coins", 1000);
    ApplicationLanguage::Text_label_level = "Level";
    ApplicationLanguage::Text_label_goal = "Goal";
    ApplicationLanguage::Text_label_levels = "Levels";
    ApplicationLanguage::Text_label_time = "Time";
    ApplicationLanguage::Text_label_bestTime = "Best time";
    ApplicationLanguage::Text_label_Claim_x2 = "Claim x2";
    ApplicationLanguage::Text_label_withADVideo = "with a video";
    ApplicationLanguage::Text_label_rateUs = "Rate us";
  }

  // Loads the scene with the mode the main menu would have chosen.
  void Load(const std::string& mode) {
    Session::current.folderName = mode;
    engine_->LoadSceneNow(scenes::kTavro);
    board = FlipBoard::flipboardInstance.get();
    controller = FlipGameController::fgcInstance.get();
    timer = Timer::timerIns.get();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(timer, nullptr);
    // A test may play with fewer colours than the scene's table, or move the board.
    if (size_t(colourCount) < board->colors.size()) board->colors.resize(size_t(colourCount));
    if (boardAt) board->object().SetWorldPosition(*boardAt);
  }

  FlipCell* Tile(int c, int r) const { return board->CellAt({c, r}); }
  int ColourCount() const { return int(board->colors.size()); }
  int Before(int colour) const { return colour == 1 ? ColourCount() - 1 : colour - 1; }
  // The board's world position, where the tests' coordinates are measured from.
  engine::Vec2 BoardCentre() const { return board->object().WorldPosition(); }

  // A tap as the player makes it: press and release on the tile's place on screen.
  void Tap(const FlipCell& cell) {
    engine::Vec2 at = engine_->camera().WorldToScreen(cell.object().WorldPosition());
    engine_->PointerDown(at);
    engine_->PointerUp(at);
    Frames(1);
  }

  // Every tile at its target but (0, 0), which is one step short; the clock stopped at t.
  void OneStepShort(float t) {
    for (const auto& cell : board->flipCells) cell->currentcolor = cell->targetcolor;
    FlipCell* last = Tile(0, 0);
    last->currentcolor = Before(last->targetcolor);
    timer->StopTimer();
    Timer::t = t;
  }
  // Solves the board at time t and lets the result screen and the stars play out.
  void SolveAt(float t) {
    OneStepShort(t);
    Tile(0, 0)->OnPointerDown();
    Seconds(0.1f);
    ASSERT_TRUE(board->isGameOver);
    Seconds(2.f + 3.f);
  }

  FlipBoard* board = nullptr;
  FlipGameController* controller = nullptr;
  Timer* timer = nullptr;
  // The number of colour-table entries a test plays with (the scene's has 8).
  int colourCount = 8;
  // Where the board is moved in the world, when a test sets it.
  std::optional<engine::Vec2> boardAt;
};

}  // namespace boardtest
