// A board handed over by a second copy of the game (a link opened while the game runs): the running
// game opens it when it comes back to the foreground, once; a damaged one changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "src/board/SharedBoard.h"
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
