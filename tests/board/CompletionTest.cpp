// Completion: best times (and the card's line when one is new) and the free mode's reward, stars
// and their coins, unlocks, the reward screen, and a win that is processed once.
#include <iterator>
#include <limits>
#include <utility>

#include "src/board/rules/LevelTexts.h"
#include "tests/board/BoardScene.h"

using namespace boardtest;

namespace {

// Reads the saved preference, not the coin label, so a check tells what has been stored at that
// moment.
int StoredCoins() {
  return PlayerData::LoadPref("Coins", 0);
}

// Counts each star's own active flag. It tells how many stars are switched on, not which ones, and
// a hidden parent makes no difference.
int StarsShown(const FlipBoard& board) {
  return (board.star_1->activeSelf() ? 1 : 0) + (board.star_2->activeSelf() ? 1 : 0) +
         (board.star_3->activeSelf() ? 1 : 0);
}

}  // namespace

// The rounds share one store and build on each other: 75.4 s is the first time and is saved, 80 s
// is slower and leaves 75.4 in place, 70 s is faster and replaces it. The reward follows the same
// rule, so the three rounds offer 50, 0 and 50.
TEST_F(BoardTest, FreeModeBestTimeFirstClearSlowerAndFaster) {
  Load("ColorFlip");
  const std::string key = "ColorFlipLevel_besttime_6";
  struct Clear {
    float t;
    float stored;
    int offered;   // 0: no reward screen
    bool newBest;  // the card says so
  };
  const Clear clears[] = {{75.4f, 75.4f, 50, true}, {80, 75.4f, 0, false}, {70, 70, 50, true}};
  for (const Clear& c : clears) {
    SCOPED_TRACE(c.t);
    // Goes back to the list first, so that the last round's result is closed before the next size
    // is chosen. In the first round no game has been started yet.
    controller->BacktoFlipList();
    controller->SelectGridSize(6);
    Frames(1);
    SolveAt(c.t);
    EXPECT_FLOAT_EQ(PlayerData::LoadPref(key, 0.f), c.stored);
    EXPECT_EQ(board->claimCoin, c.offered);
    EXPECT_EQ(board->ClaimCoinScreen->activeSelf(), c.offered > 0);
    // One line per round, because the log is emptied right after this check; without that the
    // second round would count two.
    EXPECT_EQ(Logged("gameover"), 1);
    engine::Log::ClearRecent();
    EXPECT_TRUE(controller->gameOverCanvas->activeSelf());
    EXPECT_TRUE(controller->colorFlipGameOver->activeSelf());
    EXPECT_EQ(board->colorBestTimeTxt->text, " " + leveltexts::ClockText(c.stored));
    // The clock was stopped at c.t, so the card and the clock's label must agree, apart from the
    // card's leading space.
    EXPECT_EQ(board->colorTimeTxt->text, " " + controller->timerTxt->text);
    EXPECT_EQ(board->colorBestTimeLabel->text, "Best time");
    EXPECT_EQ(Active("ColorFlipGameOver/Card/NewBest"), c.newBest);
  }
  // The last best time is 70 s, which is 1 minute and 10 seconds.
  EXPECT_EQ(board->colorBestTimeTxt->text, " 01 : 10");
}

// Follows the 50 coins of a first clear through three moments: the solve stores them (1000 + 50),
// the reward screen offers to double them, and replaying or leaving must not add them again.
TEST_F(BoardTest, TheFirstClearIsPaidWithTheSolveAndLeavingPaysNothingMore) {
  Load("ColorFlip");
  controller->SelectGridSize(5);
  Frames(1);
  // Solved by hand instead of with SolveAt, which would run past the moment at which the coins are
  // stored but the result is not up yet.
  OneStepShort(40);
  Tile(0, 0)->OnPointerDown();
  Seconds(0.1f);
  ASSERT_TRUE(board->isGameOver);
  EXPECT_EQ(StoredCoins(), 1050) << "stored with the solve, before the result screen";
  EXPECT_EQ(controller->coinTxt->text, "1050");
  Seconds(2.5f);
  ASSERT_EQ(board->claimCoin, 50);
  EXPECT_EQ(board->coinText->text, "50");
  // The x2 button asks for an advert; with none ready nothing is paid.
  board->claimAd->Click();
  // The click only notes what an advert would pay: 50 more coins of the kind Coins. The purse
  // stays at 1050.
  EXPECT_EQ(board->CoinX2, 50);
  EXPECT_EQ(board->currentRewardID, RewardItem::Coins);
  EXPECT_EQ(StoredCoins(), 1050);

  // Replaying has to drop the pending offer as well as hide its screen; otherwise an amount from
  // the old game would outlive it.
  controller->RefreshGame();
  EXPECT_EQ(StoredCoins(), 1050);
  EXPECT_FALSE(board->ClaimCoinScreen->activeSelf());
  EXPECT_EQ(board->CoinX2, 0) << "the offer ends with its game";
  controller->BacktoFlipList();
  EXPECT_EQ(StoredCoins(), 1050);
}

TEST_F(BoardTest, TheRewardStripsAmountCountsUpAsItOpens) {
  Load("ColorFlip");
  controller->SelectGridSize(5);
  Frames(1);
  OneStepShort(40);
  Tile(0, 0)->OnPointerDown();
  // Steps one frame at a time to catch the frame in which the strip opens, since the count-up
  // starts there. The cap of 600 frames turns a strip that does not open into a failed assertion
  // instead of an endless loop.
  for (int frame = 0; frame < 600 && !board->ClaimCoinScreen->activeInHierarchy(); ++frame) {
    Frames(1);
  }
  ASSERT_TRUE(board->ClaimCoinScreen->activeInHierarchy());
  Frames(6);
  // The amount is written whole; the strip draws it rising from nothing.
  EXPECT_EQ(board->coinText->text, "50");
  int drawn = -1;
  // std::stoi throws on an empty text, so this also fails when the count has not begun or is
  // already over after six frames.
  ASSERT_NO_THROW(drawn = std::stoi(board->coinText->drawnText))
      << "\"" << board->coinText->drawnText << "\"";
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 50);
  Seconds(1);
  // Once the count has ended the drawn text is empty again, and the label's full text is what
  // remains.
  EXPECT_EQ(board->coinText->drawnText, "");
}

// Level 1 has the limits 20/35/50. A limit itself still counts: 20 s earns three stars, 20.5 s is
// just past it and earns two, and 36 s is past 35 and earns one.
TEST_F(BoardTest, StarsFollowTheTimeLimits) {
  Load("PatternFlip");
  struct Case {
    float t;
    int stars, coins;
    const char* line;
  };
  const Case cases[] = {{20.f, 3, 100, "Time:::20Stars::::3"},
                        {20.5f, 2, 50, "Time:::20.5Stars::::2"},
                        {36.f, 1, 20, "Time:::36Stars::::1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    // Forgets the stars of the round before. With three stars still stored, the two-star round
    // would be no improvement and would offer no coins.
    PlayerData::Clear();
    // The sounds are counted per round, so the earlier chimes must go too. The log can stay, as
    // the three expected lines differ.
    audio.played.clear();
    board->StartGame("PatternFlip", 1);
    Frames(1);
    SolveAt(c.t);
    EXPECT_EQ(board->stars, c.stars);
    EXPECT_EQ(board->winAmount, c.coins);
    EXPECT_EQ(board->claimCoin, c.coins);
    EXPECT_EQ(board->coinText->text, std::to_string(c.coins));
    EXPECT_EQ(PlayerData::LoadPref("FlipLevel1_stars", 0), c.stars);
    EXPECT_EQ(StarsShown(*board), c.stars);
    // Each star its own chime, a step higher; the coins of the strip their sound.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(Played("Audio/Star" + std::to_string(n)), n <= c.stars);
    EXPECT_EQ(Played("Audio/Coin-collect"), 1);
    EXPECT_EQ(Logged(c.line), 1);
    EXPECT_FLOAT_EQ(PlayerData::LoadPref("FlipLevel1_besttime", 0.f), c.t);
    EXPECT_EQ(board->patternBestTimeTxt->text, " " + leveltexts::ClockText(c.t));
  }
}

TEST_F(BoardTest, TheResultScreenComesTwoSecondsLaterThenAStarASecond) {
  Load("PatternFlip");
  board->StartGame("PatternFlip", 1);
  Frames(1);
  // 15 s is within level 1's first limit of 20, so all three stars are due and each step of the
  // sequence can be seen.
  OneStepShort(15);
  Tile(0, 0)->OnPointerDown();
  Seconds(0.1f);
  ASSERT_TRUE(board->isGameOver);
  EXPECT_EQ(Played("Audio/GameOver"), 1);
  EXPECT_EQ(PlayerData::LoadPref("FlipLevel2", 0), 1) << "stored at once";
  // Stops one frame short of the two seconds, so that the checks before and after the next single
  // frame pin down when the screen appears.
  Seconds(2.f - kFrame);
  EXPECT_FALSE(controller->gameOverCanvas->activeSelf());
  Frames(1);
  EXPECT_TRUE(controller->gameOverCanvas->activeSelf());
  EXPECT_TRUE(controller->patternFlipGameOver->activeSelf());
  // The first star comes with the screen; the other two follow a second apart, and the reward
  // strip opens with the third.
  EXPECT_EQ(StarsShown(*board), 1);
  Seconds(1);
  EXPECT_EQ(StarsShown(*board), 2);
  EXPECT_FALSE(board->ClaimCoinScreen->activeSelf());
  Seconds(1);
  EXPECT_EQ(StarsShown(*board), 3);
  EXPECT_TRUE(board->ClaimCoinScreen->activeSelf());
  ASSERT_NE(board->ClaimCoinScreen->GetInChildren<engine::Animator>(), nullptr);
  EXPECT_EQ(board->ClaimCoinScreen->GetInChildren<engine::Animator>()->lastTrigger(), "OpenClaim");
}

// The store is kept between rounds. 30 s stores two stars and offers 50; 10 s raises that to three
// and offers the full 100, not the difference of 50; 30 s again is worse, so three stays stored
// and nothing is offered.
TEST_F(BoardTest, StarsAreStoredOnlyWhenBetterAndPayTheNewCountsWholeAmount) {
  Load("PatternFlip");
  struct Replay {
    float t;
    int stored, offered;
  };
  const Replay replays[] = {{30, 2, 50}, {10, 3, 100}, {30, 3, 0}};
  for (const Replay& r : replays) {
    SCOPED_TRACE(r.t);
    board->StartGame("PatternFlip", 1);
    Frames(1);
    SolveAt(r.t);
    EXPECT_EQ(PlayerData::LoadPref("FlipLevel1_stars", 0), r.stored);
    EXPECT_EQ(board->claimCoin, r.offered);
    EXPECT_EQ(board->ClaimCoinScreen->activeSelf(), r.offered > 0);
  }
  EXPECT_FLOAT_EQ(PlayerData::LoadPref("FlipLevel1_besttime", 0.f), 10);
}

// Replayed from its card, a picture level's card says "new best time" for the first time and a
// faster one only.
TEST_F(BoardTest, ThePictureLevelsCardSaysWhenTheTimeIsANewBest) {
  Load("PatternFlip");
  struct Solve {
    float t;
    bool newBest;
  };
  // The two solves at 20 s show that an equal time is not a new best: the first beats 30, the
  // second only matches it.
  const Solve solves[] = {{30, true}, {40, false}, {20, true}, {20, false}};
  for (size_t i = 0; i < std::size(solves); ++i) {
    SCOPED_TRACE(solves[i].t);
    if (i == 0) {
      board->StartGame(modes::kPatternFlip, 1);
    } else {
      controller->RefreshGame();  // the card's replay button
    }
    Frames(1);
    SolveAt(solves[i].t);
    // The card itself must be up, or the rounds that expect no new best could pass without any
    // result being shown.
    ASSERT_TRUE(Active("PatternFlipGameOver/Card"));
    EXPECT_EQ(Active("PatternFlipGameOver/Card/NewBest"), solves[i].newBest);
  }
}

TEST_F(BoardTest, SolvingALevelUnlocksTheNextEvenWithOneStar) {
  Load("PatternFlip");
  board->StartGame("PatternFlip", 5);
  Frames(1);
  // Far past level 5's last limit of 30 s, and still worth one star and the unlock.
  SolveAt(1000);
  EXPECT_EQ(board->stars, 1);
  EXPECT_EQ(PlayerData::LoadPref("FlipLevel6", 0), 1);
  EXPECT_EQ(Session::current.nextLevelNo, 6);
  EXPECT_EQ(Logged("6-----1"), 1);
  EXPECT_FLOAT_EQ(PlayerData::LoadPref("FlipLevel5_besttime", 0.f), 1000);
}

TEST_F(BoardTest, TheSolvedCardOffersTheNextLevelOnlyWhenThereIsOne) {
  // Level 6 of the test levels has no level 7 after it.
  for (const auto& [level, next] : {std::pair{5, true}, {6, false}}) {
    SCOPED_TRACE(level);
    // Loads the scene afresh for each level, so the card starts without anything left from the
    // previous round.
    Load("PatternFlip");
    board->StartGame("PatternFlip", level);
    Frames(1);
    SolveAt(1000);
    ASSERT_TRUE(Active("PatternFlipGameOver"));
    EXPECT_EQ(Active("PatternFlipGameOver/Card/NextLevelButton"), next);
    // The two are alternatives: the card shows either the way on or the note that all is done.
    EXPECT_EQ(Active("PatternFlipGameOver/Card/AllDone"), !next);
  }
}

TEST_F(BoardTest, AWinIsProcessedOnceWhenSeveralChangesEndInTheSameFrame) {
  Load("ColorFlip");
  controller->SelectGridSize(4);
  Frames(1);
  OneStepShort(33);
  // As the magic tile does: changes owned by the board, all due in the same frame.
  for (const auto& cell : board->NeighboursCell(*Tile(0, 0))) {
    board->object().Run(board->ChangeCellColorToTarget(cell.get()));
  }
  Seconds(0.1f);
  ASSERT_TRUE(board->isGameOver);
  // One sound and one log line, although each of the changes could find the board solved when it
  // ends.
  EXPECT_EQ(Played("Audio/GameOver"), 1);
  EXPECT_EQ(Logged("gameover"), 1);
  Seconds(2.5f);
  EXPECT_EQ(board->claimCoin, 50);
  controller->BacktoFlipList();
  EXPECT_EQ(StoredCoins(), 1050) << "paid once";
}

TEST_F(BoardTest, TheNextChangeOfANewGameClosesAnUnclaimedRewardScreen) {
  Load("ColorFlip");
  controller->SelectGridSize(4);
  Frames(1);
  SolveAt(20);
  ASSERT_TRUE(board->ClaimCoinScreen->activeSelf());
  // A new game started without the scene controller, so nothing was claimed.
  board->StartGame("ColorFlip", 4);
  Frames(1);
  Tile(1, 1)->OnPointerDown();
  Seconds(0.1f);
  // The 0.1 s lets the tile's change finish. By then both the old screen and its 50 coins must be
  // gone.
  EXPECT_FALSE(board->ClaimCoinScreen->activeSelf());
  EXPECT_EQ(board->claimCoin, 0);
}

TEST_F(BoardTest, AResultOnItsWayIsNotShownOverTheNextGameButIsKept) {
  Load("PatternFlip");
  board->StartGame("PatternFlip", 1);
  Frames(1);
  OneStepShort(10);
  Tile(0, 0)->OnPointerDown();
  Seconds(0.5f);
  ASSERT_TRUE(board->isGameOver);
  // Replayed before the result screen came up.
  controller->RefreshGame();
  Seconds(4);
  EXPECT_FALSE(controller->gameOverCanvas->activeSelf());
  EXPECT_FALSE(board->ClaimCoinScreen->activeSelf());
  // The new game starts with no stars, while the three earned at 10 s and their 100 coins stay
  // stored.
  EXPECT_EQ(board->stars, 0);
  EXPECT_EQ(PlayerData::LoadPref("FlipLevel1_stars", 0), 3);
  EXPECT_EQ(StoredCoins(), 1100);
}

TEST_F(BoardTest, AResultOnItsWayIsNotShownOverTheListThePlayerWentBackTo) {
  struct Case {
    const char* mode;
    int number;
    float leaveAfter;  // seconds after the winning tap
  };
  // Both delays end before the result is due at about two seconds. 1.9 s leaves just before it,
  // when the wait is nearly over.
  const Case cases[] = {{"ColorFlip", 5, 0.5f},
                        {"ColorFlip", 4, 1.9f},
                        {"PatternFlip", 1, 0.5f},
                        {"PatternFlip", 1, 1.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " after " + std::to_string(c.leaveAfter));
    Load(c.mode);
    board->StartGame(c.mode, c.number);
    Frames(1);
    OneStepShort(10);
    Tile(0, 0)->OnPointerDown();
    Seconds(c.leaveAfter);
    ASSERT_TRUE(board->isGameOver);
    // Compared with a count taken here, not with zero, because solves in earlier rounds may have
    // played chimes already.
    const int chimes = Played("Star");
    controller->OpenSetting();
    controller->BacktoFlipList();
    Seconds(5);
    // Converting to std::string compares the text of the mode; two const char pointers would
    // compare addresses.
    Object* list = c.mode == std::string("ColorFlip") ? controller->normalListCanvas.get()
                                                      : controller->patternListCanvas.get();
    EXPECT_TRUE(list->activeSelf());
    EXPECT_FALSE(controller->gameOverCanvas->activeSelf());
    EXPECT_FALSE(board->ClaimCoinScreen->activeInHierarchy());
    EXPECT_EQ(Played("Star"), chimes) << "no star chimes over the list";
    // The next game from the list plays as usual and shows its own result.
    board->StartGame(c.mode, c.number);
    Frames(1);
    SolveAt(20);
    EXPECT_TRUE(controller->gameOverCanvas->activeSelf());
  }
}

TEST_F(BoardTest, ADamagedBestTimeCountsAsNone) {
  Load("ColorFlip");
  // Taken at face value, -3 would be lower than any real time, so no later clear could beat it.
  // Counted as absent, it lets 42 s be stored and paid as a first clear.
  PlayerData::SavePref("ColorFlipLevel_besttime_4", -3.f);
  controller->SelectGridSize(4);
  Frames(1);
  SolveAt(42);
  EXPECT_FLOAT_EQ(PlayerData::LoadPref("ColorFlipLevel_besttime_4", 0.f), 42);
  EXPECT_EQ(board->claimCoin, 50);
  EXPECT_EQ(leveltexts::ClockText(std::numeric_limits<float>::quiet_NaN()), "00 : 00");
}
