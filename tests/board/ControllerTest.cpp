// The colour-flip scene's controller: which screen shows when, the Normal list's best times, the
// settings panel, and the buttons that leave a level.
#include <functional>
#include <limits>

#include "src/screens/LevelSelection.h"
#include "tests/board/BoardScene.h"

using namespace boardtest;

TEST_F(BoardTest, TheSceneOpensTheListOfItsModeWithItsBestTimes) {
  // Stored before Load because the labels are checked right after it. 125.9 s is 2 minutes and 5.9
  // seconds, and the label drops the fraction instead of rounding it: "02 : 05".
  PlayerData::SavePref("ColorFlipLevel_besttime_5", 125.9f);
  Load("ColorFlip");
  EXPECT_TRUE(controller->normalListCanvas->activeSelf());
  EXPECT_FALSE(controller->playingCanvas->activeSelf());
  EXPECT_FALSE(controller->playingSceenObjs->activeSelf());
  EXPECT_FALSE(controller->settingCanvas->activeSelf());
  EXPECT_FALSE(controller->gameOverCanvas->activeSelf());
  EXPECT_EQ(controller->_LabelGridLevels->text, "Levels");
  // The label array starts at size 4, so size 5 is entry 1 and size 12 is entry 8. Sizes with no
  // stored time must show an empty text, not a zero time.
  for (int size = 4; size <= 12; ++size) {
    EXPECT_EQ(controller->BestTimerTxt[size_t(size - 4)]->text, size == 5 ? "02 : 05" : "") << size;
  }

  controller->SelectGridSize(7);
  EXPECT_EQ(controller->currentBoardSize, 7);
  EXPECT_FALSE(controller->normalListCanvas->activeSelf());
  EXPECT_TRUE(controller->playingCanvas->activeSelf());
  EXPECT_TRUE(controller->playingSceenObjs->activeSelf());
  EXPECT_TRUE(controller->settingCanvas->activeSelf());
  EXPECT_EQ(board->flipCells.size(), 49u);
  EXPECT_EQ(controller->coinTxt->text, "1000");
}

TEST_F(BoardTest, TheSettingsPanelTogglesAndIsClosedByTheWayBackToTheList) {
  Load("ColorFlip");
  controller->SelectGridSize(4);
  Frames(1);
  controller->OpenSetting();
  EXPECT_TRUE(controller->settingPanel->activeSelf());
  EXPECT_TRUE(controller->open);
  // The same call opens and closes. The closing call only fires the animator's trigger; the panel
  // stays active for more than 0.4 s and is hidden by 0.5 s.
  controller->OpenSetting();
  EXPECT_EQ(controller->settingPanel->Get<engine::Animator>()->lastTrigger(), "CloseSetting");
  Seconds(0.4f);
  EXPECT_TRUE(controller->settingPanel->activeSelf()) << "hidden once its close has played";
  Seconds(0.1f);
  EXPECT_FALSE(controller->settingPanel->activeSelf());
  EXPECT_FALSE(controller->open);

  // Reopened before the close had played: the close must not hide it.
  controller->OpenSetting();
  // Three calls with no frame between them: open, close, open again. The second leaves a delayed
  // hide pending, and the one-second wait outlasts it, so a hide that was not cancelled would show
  // here.
  controller->OpenSetting();
  controller->OpenSetting();
  Seconds(1);
  EXPECT_TRUE(controller->settingPanel->activeSelf());

  // Over a solved board the panel does not toggle; going back to the list still closes it.
  SolveAt(30);
  controller->BacktoFlipList();
  EXPECT_FALSE(controller->settingPanel->activeSelf());
  EXPECT_FALSE(controller->open);
  EXPECT_TRUE(controller->normalListCanvas->activeSelf());
  EXPECT_FALSE(controller->gameOverCanvas->activeSelf());
  EXPECT_FALSE(Session::current.isGameStart);
}

TEST_F(BoardTest, NextLevelPaysTheRewardAndStartsTheNextOrReturnsToTheListAfterTheLast) {
  Load("PatternFlip");
  EXPECT_TRUE(controller->patternListCanvas->activeSelf());
  EXPECT_EQ(controller->_LabelLevels->text, "Levels");
  board->StartGame("PatternFlip", 5);
  Frames(1);
  // 5 s is within the level's first star limit of 10 s, so the solve earns three stars and the
  // full 100 coins on top of the 1000 from SetUp.
  SolveAt(5);
  ASSERT_EQ(board->claimCoin, 100);
  controller->NextPatternLevel();
  Frames(1);
  EXPECT_EQ(PlayerData::LoadPref("Coins", 0), 1100);
  EXPECT_EQ(Session::current.currentLevelNo, 6);
  EXPECT_FALSE(controller->gameOverCanvas->activeSelf());
  // Level 6 has "4,3" as its first text row, which lies on top as board row 1, so column 0 there
  // targets 4. Level 5 would give 1, so this shows that the new level's tiles were built.
  EXPECT_EQ(Tile(0, 1)->targetcolor, 4);

  SolveAt(5);
  controller->NextPatternLevel();  // no level 7
  Frames(1);
  EXPECT_EQ(PlayerData::LoadPref("Coins", 0), 1200);
  EXPECT_TRUE(controller->patternListCanvas->activeSelf());
  EXPECT_FALSE(controller->playingCanvas->activeSelf());
  EXPECT_FALSE(controller->gameOverCanvas->activeSelf());
}

TEST_F(BoardTest, HomePaysTheRewardEndsThePowerAndLoadsTheMainMenu) {
  Load("ColorFlip");
  controller->SelectGridSize(4);
  Frames(1);
  SolveAt(30);
  // The power is a static member that outlives the scene, so loading the main menu would not reset
  // it by itself. It is set after the solve so that only the way home can clear it.
  FlipBoard::tavroPower = TavroPower::DragTargetFlip;
  controller->BacktoMain();
  Frames(1);
  EXPECT_EQ(engine_->activeScene()->name(), "Main");
  // The starting 1000 plus 50 for the solved free board.
  EXPECT_EQ(PlayerData::LoadPref("Coins", 0), 1050);
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default);
}

TEST_F(BoardTest, LeavingAnUnsolvedLevelPaysNothing) {
  Load("PatternFlip");
  board->StartGame("PatternFlip", 1);
  Frames(1);
  // Covers both a restart and a return to the list while the board is still unsolved.
  controller->RefreshGame();
  controller->BacktoFlipList();
  EXPECT_EQ(PlayerData::LoadPref("Coins", 0), 1000);
}

TEST_F(BoardTest, ASecondBoardMakesWayForTheFirst) {
  Load("ColorFlip");
  controller->SelectGridSize(4);
  Frames(1);
  Object& objects = *controller->playingSceenObjs;
  // Counted before the extra object is added. An equal count afterwards means the whole second
  // object went, not just its FlipBoard component.
  const int children = objects.childCount();
  Object& extra = objects.CreateChild("Board");
  extra.Add<FlipBoard>();
  Frames(1);
  EXPECT_EQ(FlipBoard::flipboardInstance.get(), board);
  EXPECT_EQ(objects.childCount(), children);
}

TEST_F(BoardTest, DamagedStoredBestTimesShowAsNoTimeInBothLists) {
  // Each entry writes its damaged value under whatever key it is given, so the same damage can be
  // put into both lists.
  struct Damage {
    const char* what;
    std::function<void(const std::string& key)> store;
  };
  const Damage damages[] = {
      {"negative", [](const std::string& key) { PlayerData::SavePref(key, -7.f); }},
      {"infinite",
       [](const std::string& key) {
         PlayerData::SavePref(key, std::numeric_limits<float>::infinity());
       }},
      {"not a number",
       [](const std::string& key) {
         PlayerData::SavePref(key, std::numeric_limits<float>::quiet_NaN());
       }},
      {"1e30", [](const std::string& key) { PlayerData::SavePref(key, 1e30f); }},
      {"a text", [](const std::string& key) { PlayerData::SavePref(key, std::string("fast")); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // The log and the store are emptied for each case, so a warning or value left by the previous
    // damage cannot satisfy the checks below.
    engine::Log::ClearRecent();
    PlayerData::Clear();
    PlayerData::SavePref("FlipLevel2", 1);
    d.store("FlipLevel2_besttime");
    // A sound time beside the damaged one in each list shows that one bad value does not blank its
    // neighbours. 127.4 s reads "02 : 07".
    PlayerData::SavePref("FlipLevel1_besttime", 127.4f);
    d.store("ColorFlipLevel_besttime_6");
    PlayerData::SavePref("ColorFlipLevel_besttime_5", 125.9f);
    Load("PatternFlip");
    Frames(1);
    Object* content = controller->patternListCanvas->Find("Scroll View/Content");
    ASSERT_NE(content, nullptr);
    auto best = [&](int level) {
      Object* button = content->Find(std::to_string(level));
      return button ? button->Get<FlipLevelSelection>()->levelBestTime->text : "<none>";
    };
    EXPECT_EQ(best(1), "02 : 07");
    EXPECT_EQ(best(2), "") << "as a level never finished";
    // Switches to the other list in the same loaded scene. Entry 1 is size 5 with the sound time,
    // entry 2 is size 6 with the damaged one.
    controller->OpenNormalList();
    EXPECT_EQ(controller->BestTimerTxt[1]->text, "02 : 05");
    EXPECT_EQ(controller->BestTimerTxt[2]->text, "") << "as a size never cleared";
    int warnings = 0;
    // Each matching line adds one. Two is the minimum, one for each damaged key; reading a value
    // more than once may log more.
    for (const auto& line : engine::Log::Recent())
      warnings += line.text.find("it counts as absent") != std::string::npos;
    EXPECT_GE(warnings, 2) << "each damaged value is logged where it is read";
  }
}
