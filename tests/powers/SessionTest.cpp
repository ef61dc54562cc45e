// The session across the real scenes: the main menu's choice outlives "Main", whose controller then
// reads as gone.
#include "src/screens/GameController.h"
#include "tests/powers/PowerScene.h"

using namespace powertest;

namespace {

TEST_F(PowerTest, TheMenusChoiceOutlivesItsSceneAndItsControllerReadsAsGone) {
  GameController* menu = GameController::gcInstance.get();
  ASSERT_NE(menu, nullptr) << "the main menu's controller registers itself";
  // After the frame below, menu points into an unloaded scene and must not be used again, so the
  // checks go through gcInstance instead.
  menu->PatternFlip();
  Frames(1);
  ASSERT_EQ(engine_->activeScene()->name(), "tavro");
  EXPECT_FALSE(GameController::gcInstance) << "no pointer into the unloaded scene is left";
  EXPECT_EQ(Session::current.folderName, "PatternFlip");

  // Play normally sets board, but here the menu opened the scene. Start calls through board, so it
  // has to be fetched first.
  board = FlipBoard::flipboardInstance.get();
  ASSERT_NE(board, nullptr);
  Start("PatternFlip", 2);
  EXPECT_EQ(Session::current.currentLevelNo, 2);
  EXPECT_TRUE(Session::current.isGameStart);

  engine_->LoadSceneNow("Main");
  Frames(1);
  EXPECT_TRUE(GameController::gcInstance) << "a new main menu registers again";
  EXPECT_EQ(Session::current.currentLevelNo, 2) << "the session is not the scene's";
}

}  // namespace
