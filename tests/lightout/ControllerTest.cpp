// The light-out scene's views: the list with its locks and best times, replay, next level, leaving.
#include <iterator>

#include "tests/lightout/LightOutScene.h"
#include "tests/support/RefusedKey.h"

namespace lightouttest {
namespace {

using Rows = std::vector<std::string>;

// Drives the scene by taps on its list, board and solved card, then compares what is shown with
// the session and the preference store. A test first writes levels and stored progress, then calls
// Load, which builds the list from them and finds the scene's objects again. StartFromList enters
// a level from the list, and Press solves it and waits for the card whose buttons Over finds.
// ExpectList and ExpectListView hold the checks for the list's entries and for which canvas is up.
class ControllerTest : public LightOutScene {
 protected:
  struct Entry {
    int level;
    bool open;
    // An empty string means an open level without a time; for a locked level the value is not
    // compared.
    const char* best;  // shown best time, for an open level
  };
  // Each list button against its expected lock, button state and best time.
  void ExpectList(const std::vector<Entry>& entries) const {
    for (const Entry& e : entries) {
      Object* button = ListButton(e.level);
      // A failed assertion leaves this helper only, so the calling test runs on.
      ASSERT_NE(button, nullptr) << "level " << e.level;
      const auto* record = button->Get<InvertLevelSelection>();
      EXPECT_EQ(record->levelNo, e.level);
      EXPECT_EQ(record->unlocked, e.open ? 1 : 0) << "level " << e.level;
      EXPECT_EQ(button->Get<engine::Button>()->interactable, e.open) << "level " << e.level;
      EXPECT_EQ(record->lockImg->activeSelf(), !e.open) << "level " << e.level;
      EXPECT_EQ(record->levelBestTime->object().activeSelf(), e.open) << "level " << e.level;
      if (e.open) {
        EXPECT_EQ(record->levelBestTime->text, e.best) << "level " << e.level;
      }
      EXPECT_EQ(record->leveltxt->text, "Level " + std::to_string(e.level));
    }
  }
  void ExpectListView() const {
    EXPECT_TRUE(listCanvas->activeSelf());
    EXPECT_FALSE(playingCanvas->activeSelf());
    EXPECT_FALSE(board->object().parent()->activeSelf());
    EXPECT_FALSE(gameOverCanvas->activeSelf());
    EXPECT_FALSE(Session::current.isGameStart);
  }
  // Falls back to the whole canvas when the name is not found, so the test records a failure
  // instead of dereferencing null.
  Object& Over(const std::string& name) const {
    Object* o = OnGameOver(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? *o : *gameOverCanvas;
  }
};

TEST_F(ControllerTest, SceneStartOpensTheListOnlyWhenEnteredForLightOut) {
  WriteGrid(1, {"1"});
  WriteGrid(2, {"1"});
  // Set beforehand so that the false expected in ExpectListView proves that opening the list
  // cleared it.
  Session::current.isGameStart = true;
  Load();
  ExpectListView();
  EXPECT_EQ(content->childCount(), 2);
  EXPECT_EQ(Text(controller->_LabelLevels), "Levels");

  Session::current.folderName = "PatternFlip";
  Session::current.isGameStart = true;
  Load();
  EXPECT_EQ(content->childCount(), 0);
  EXPECT_TRUE(Session::current.isGameStart) << "the list was opened for another mode";
}

TEST_F(ControllerTest, ListShowsLocksAndBestTimesOfStoredProgress) {
  for (int n = 1; n <= 6; ++n) WriteGrid(n, {"1"});
  // The key of level n holds its unlock. Level 1 has no key here and is still expected open, while
  // the stored 0 of level 6 counts as locked.
  store_->SetInt("InvertLevel2", 1);
  store_->SetInt("InvertLevel3", 1);
  store_->SetInt("InvertLevel5", 1);
  store_->SetInt("InvertLevel6", 0);
  // 127.4 seconds is 2 minutes and 7 seconds, shown as "02 : 07". Fractions are cut, not rounded:
  // 59.9 gives "00 : 59".
  store_->SetFloat("InvertLevel1_besttime", 127.4f);
  store_->SetFloat("InvertLevel2_besttime", 59.9f);
  store_->SetFloat("InvertLevel4_besttime", 12);  // a time without its unlock stays locked
  Load();
  ExpectList({{1, true, "02 : 07"},
              {2, true, "00 : 59"},
              {3, true, ""},
              {4, false, ""},
              {5, true, ""},
              {6, false, ""}});
}

TEST_F(ControllerTest, SolvingLevelOneOpensLevelTwoInTheRebuiltList) {
  for (int n = 1; n <= 3; ++n) WriteGrid(n, {"1"});
  Load();
  ExpectList({{1, true, ""}, {2, false, ""}, {3, false, ""}});
  StartFromList(1);
  Seconds(65);
  // The level is a single tile, so one press solves it after 65 seconds, which the list then shows
  // as "01 : 05".
  Press(0, 0);
  ASSERT_TRUE(board->isGameOver);
  Click(Over("ListButton"));
  ExpectListView();
  ExpectList({{1, true, "01 : 05"}, {2, true, ""}, {3, false, ""}});
  StartFromList(2);
  EXPECT_EQ(Session::current.currentLevelNo, 2);
}

TEST_F(ControllerTest, ReplayRestartsTheSameLevelOnAFreshBoardWithAFreshClock) {
  WriteGrid(1, {"010", "111", "010"});
  WriteGrid(2, {"1"});
  Load();
  StartFromList(1);
  Seconds(4);
  Press(1, 1);
  ASSERT_TRUE(board->isGameOver);
  // Kept as a Handle because it tests false once the tile is gone; a raw pointer could not tell.
  Handle<Object> oldTile = board->gridUnitList[1][1];
  Click(Over("ReplayButton"));
  EXPECT_FALSE(gameOverCanvas->activeSelf());
  EXPECT_TRUE(playingCanvas->activeSelf());
  EXPECT_FALSE(board->isGameOver);
  EXPECT_EQ(Session::current.currentLevelNo, 1);
  EXPECT_FALSE(oldTile) << "the solved tiles were taken down";
  // Nine is one tile for each place of the 3x3 grid; leftovers of the solved board would raise the
  // count.
  EXPECT_EQ(board->object().childCount(), 9);
  // The corners are holes, but they keep hidden tiles with the first picture, so they read 1 as
  // well.
  EXPECT_EQ(Pictures(), (Rows{"111", "111", "111"}));
  EXPECT_TRUE(timer->isTimer);
  Seconds(1);
  EXPECT_NEAR(Timer::t, 1, 0.05) << "the clock starts again from zero";
  Press(1, 1);
  ASSERT_TRUE(board->isGameOver);
  EXPECT_NEAR(BestTime(1), 1, 0.05);
}

// The solved card says "new best time" for a first time and a faster one, not for a slower one.
TEST_F(ControllerTest, TheSolvedCardSaysWhenTheTimeIsANewBest) {
  WriteGrid(1, {"010", "111", "010"});
  Load();
  StartFromList(1);
  struct Solve {
    float seconds;
    bool newBest;
  };
  // The order matters: 4 is a first time, 6 is slower than the stored 4, and 1 beats it.
  const Solve solves[] = {{4, true}, {6, false}, {1, true}};
  for (size_t i = 0; i < std::size(solves); ++i) {
    SCOPED_TRACE(solves[i].seconds);
    // The first round was started from the list; later ones replay from the card that the round
    // before left up.
    if (i > 0) Click(Over("ReplayButton"));
    Seconds(solves[i].seconds);
    Press(1, 1);
    ASSERT_TRUE(board->isGameOver);
    ASSERT_TRUE(gameOverCanvas->activeSelf());
    EXPECT_EQ(Over("NewBest").activeSelf(), solves[i].newBest);
  }
  // Press also waits for the card to rise, so a time near 1 shows that the clock's value is taken
  // at the solve, without that pause.
  EXPECT_NEAR(BestTime(1), 1, 0.05);
}

TEST_F(ControllerTest, NextLevelStartsTheFollowingOneAndAfterTheLastGoesBackToTheList) {
  WriteGrid(1, {"1"});
  // Two tiles in one column light together with one press, and the two rows tell this board from
  // level 1's.
  WriteGrid(2, {"1", "1"});
  Load();
  StartFromList(1);
  Press(0, 0);
  ASSERT_TRUE(board->isGameOver);
  ASSERT_TRUE(nextButton->activeSelf());
  Click(*nextButton);
  EXPECT_FALSE(gameOverCanvas->activeSelf());
  EXPECT_EQ(Session::current.currentLevelNo, 2);
  EXPECT_EQ(board->rows, 2);
  EXPECT_FALSE(board->isGameOver);

  Press(0, 0);
  ASSERT_TRUE(board->isGameOver);
  EXPECT_EQ(store_->GetInt("InvertLevel3"), 1) << "the unlock past the last level is stored";
  // There is no level 3: the solved screen offers no next level, and asking for it anyway
  // returns to the list instead of a blank board.
  EXPECT_FALSE(nextButton->activeSelf());
  EXPECT_TRUE(OnGameOver("AllDone")->activeSelf());
  controller->NextPatternLevel();
  ExpectListView();
  EXPECT_TRUE(engine::Log::Contains("light-out level 3 does not exist"));
  // The refused start left level 2's board as it was.
  EXPECT_EQ(board->rows, 2);
}

TEST_F(ControllerTest, ALevelThatCannotBeReadReturnsToTheList) {
  WriteGrid(1, {"1"});
  WriteLevel(3, "ROWS 2\nCOLS x\n1,1\n");
  WriteLevel(4, "ROWS 1\nCOLS 2\nSTARS 1/2/3\n1,1\n1,1\n");
  Load();
  // Level 2 has no file, level 3 has a COLS that is no number, and level 4 has a second row
  // although ROWS is 1.
  for (int level : {2, 3, 4}) {
    // Each round starts from a playing level, since the list view would otherwise be up already
    // and prove nothing.
    StartFromList(1);
    // Drops earlier messages, so the one found below comes from this start.
    engine::Log::ClearRecent();
    board->StartGame("Invert", level);
    ExpectListView();
    EXPECT_TRUE(engine::Log::Contains("light-out level " + std::to_string(level)))
        << "level " << level;
    EXPECT_EQ(Session::current.currentLevelNo, 1) << "level " << level;
  }
}

TEST_F(ControllerTest, CoinsAndCaptionAreRefreshedAtEveryLevelStart) {
  WriteGrid(1, {"11"});
  store_->SetInt("Coins", 250);
  Load();
  StartFromList(1);
  EXPECT_EQ(Text(controller->coinTxt), "250");
  EXPECT_EQ(Text(controller->levelTxt), "Level 1");
  // The timer must write to the very label that the controller shows, not to another with the same
  // text.
  EXPECT_EQ(timer->timerTxt.get(), controller->timerTxt.get());
  store_->SetInt("Coins", 300);
  controller->RefreshGame();
  EXPECT_EQ(Text(controller->coinTxt), "300");
  // With no stored amount the caption falls to 0 and does not keep the old 300.
  store_->DeleteKey("Coins");
  controller->RefreshGame();
  EXPECT_EQ(Text(controller->coinTxt), "0");
}

TEST_F(ControllerTest, BackToTheListLeavesAPlayingLevelAndHomeLoadsMain) {
  WriteGrid(1, {"11"});
  Load();
  StartFromList(1);
  // This is the playing screen's own list button; the solved card has another of the same name.
  Click(*playingCanvas->Find("ListButton"));
  ExpectListView();
  controller->BacktoMain();
  Frames(1);
  ASSERT_NE(engine_->activeScene(), nullptr);
  EXPECT_EQ(engine_->activeScene()->name(), "Main");
  EXPECT_FALSE(InvertGameController::igcInstance);
}

TEST_F(ControllerTest, TheUnlockAndTheBestTimeLandTogetherOrNotAtAll) {
  for (int n = 1; n <= 2; ++n) WriteGrid(n, {"1"});
  // The best time's write fails after the unlock's went through.
  testsupport::RefuseKey(store_->Path(), "InvertLevel1_besttime");
  Load();
  StartFromList(1);
  Seconds(3);
  Press(0, 0);
  ASSERT_TRUE(board->isGameOver);
  EXPECT_TRUE(engine::Log::Contains("was not stored"));
  // The unlock is the write that could succeed, so its absence shows that the failed best time
  // took it back too.
  EXPECT_FALSE(Stored("InvertLevel2"));
  EXPECT_FALSE(Stored("InvertLevel1_besttime"));
  // Level 2 stays locked in the list; solving level 1 again, with the store mended, opens it.
  testsupport::AllowKeys(store_->Path());
  Click(Over("ReplayButton"));
  Seconds(2);
  Press(0, 0);
  ASSERT_TRUE(board->isGameOver);
  EXPECT_TRUE(Stored("InvertLevel2"));
  EXPECT_TRUE(Stored("InvertLevel1_besttime"));
}

}  // namespace
}  // namespace lightouttest
