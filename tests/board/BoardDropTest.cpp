// A board handed over by a second copy of the game (a link opened while the game runs): the running
// game opens it when it comes back to the foreground, once; a damaged one changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "src/board/SharedBoard.h"
#include "src/board/Timer.h"
#include "src/lightout/InvertBoard.h"
#include "src/lightout/InvertGameController.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/Session.h"
#include "src/services/SceneNames.h"
#include "tests/support/GameScene.h"

namespace {

namespace fs = std::filesystem;

class BoardDropTest : public testsupport::GameScene {
 protected:
  BoardDropTest() : GameScene("board-drop") {}
  void SetUp() override {
    GameScene::SetUp();
    store_->SetInt("FirstDownload", 1);
    engine_->LoadSceneNow(scenes::kMain);
    Frames(2);
    data_ = Content().parent_path() / "data";
    fs::create_directories(data_);
    Session::current.dataDir = data_.string();
  }
  void BackToTheGame() {
    engine_->ApplicationPause(true);
    Frames(1);
    engine_->ApplicationPause(false);
    Frames(3);
  }
  fs::path data_;
};

// A 2 x 3 light-out board with a hole.
boardcode::SharedBoard Board() {
  boardcode::SharedBoard b;
  b.kind = boardcode::BoardKind::LightOut;
  b.rows = 2;
  b.cols = 3;
  b.cells = {{1, 1, 0}, {1, 1, 1}};
  return b;
}

TEST_F(BoardDropTest, TheRunningGameOpensAHandedBoardWhenItComesBack) {
  const std::string code = boardcode::Encode(Board());
  ASSERT_TRUE(DropBoardCode(data_.string(), "quiltra:" + code));
  EXPECT_EQ(engine_->activeScene()->name(), scenes::kMain) << "nothing before the game is back";
  BackToTheGame();
  EXPECT_EQ(engine_->activeScene()->name(), scenes::kInvert);
  EXPECT_EQ(Session::current.sharedCode, code);
  EXPECT_FALSE(fs::exists(data_ / kBoardDropFile)) << "taken once";
  BackToTheGame();
  EXPECT_EQ(Session::current.sharedCode, code) << "and not opened again";
}

// A board handed over in the middle of a level replaces that level as a start of the game with the
// link does: the level is left as it stood, unstored, and the board starts on a fresh clock.
TEST_F(BoardDropTest, ABoardHandedOverMidLevelStartsFreshInPlaceOfTheLevel) {
  struct Case {
    const char* level;
    std::vector<std::string> taps;  // from the menu into the level
    std::string unstored;           // the level's best-time key, which must stay absent
  };
  const Case cases[] = {
      {"light out 1", {"LightOutButton", "Content/1"}, "InvertLevel1_besttime"},
      {"colour flip 4 x 4",
       {"ColorFlipButton", "NormalButton", "Size4"},
       "ColorFlipLevel_besttime_4"},
  };
  store_->SetInt("LightOutRulesSeen", 1);
  const std::string code = boardcode::Encode(Board());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    engine_->LoadSceneNow(scenes::kMain);
    Frames(2);
    for (const std::string& tap : c.taps) {
      TapObject(tap);
      Seconds(0.5f);
    }
    ASSERT_TRUE(Session::current.isGameStart) << "no level runs";
    Seconds(3);
    ASSERT_GT(Timer::t, 2.f);
    ASSERT_TRUE(DropBoardCode(data_.string(), code));
    BackToTheGame();
    EXPECT_EQ(engine_->activeScene()->name(), scenes::kInvert);
    EXPECT_EQ(Session::current.sharedCode, code);
    EXPECT_TRUE(Session::current.isGameStart);
    EXPECT_LT(Timer::t, 0.5f) << "the board took the level's clock";
    const InvertGameController* controller = InvertGameController::igcInstance.get();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->Board(), nullptr);
    EXPECT_EQ(controller->Board()->rows, 2);
    EXPECT_EQ(controller->Board()->Presses(), 0);
    EXPECT_EQ(LabelAt("PlayingCanvas/LevelText")->text,
              ApplicationLanguage::Text_label_sharedBoard);
    EXPECT_FALSE(store_->HasKey(c.unstored));
  }
}

TEST_F(BoardDropTest, ADamagedHandedBoardChangesNothingButSaysSo) {
  std::string code = boardcode::Encode(Board());
  code[6] = code[6] == 'A' ? 'B' : 'A';
  ASSERT_TRUE(DropBoardCode(data_.string(), code));
  BackToTheGame();
  EXPECT_EQ(engine_->activeScene()->name(), scenes::kMain);
  EXPECT_EQ(ToastShown(), ApplicationLanguage::Text_label_codeDamaged);
  EXPECT_TRUE(Session::current.sharedCode.empty());
  EXPECT_FALSE(fs::exists(data_ / kBoardDropFile));
}

}  // namespace
