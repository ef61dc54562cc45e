// What helps a light-out player: the press counter, undo, restart, the hint and its price, the
// press sound, the pause before the solved card and what the card says, the page at first opening.
#include <string>
#include <vector>

#include "src/lightout/FewestReplay.h"
#include "src/lightout/LightOutSolver.h"
#include "src/services/SoundManager.h"
#include "tests/lightout/LightOutScene.h"
#include "tests/screens/Boxes.h"

namespace lightouttest {
namespace {

using Rows = std::vector<std::string>;

// Plays levels through the buttons a player has and checks the counter, clock, coins, sounds and
// solved card after each step. The tests write a level, call Load, set a hint price and coins
// where they need them, and only then start the level. Counter reads the presses on screen and
// Coins the stored amount, so a change in one can be told from a change in the other. The last
// test calls the solver directly, without a scene.
class PlayAidsTest : public LightOutScene {
 protected:
  void SetUp() override {
    LightOutScene::SetUp();
    ApplicationLanguage::Text_label_presses = "Presses";
    ApplicationLanguage::Text_label_pressesFewest = "Presses {0} · fewest {1}";
    ApplicationLanguage::Text_label_notEnoughCoins = "Not enough coins";
  }
  engine::Button& Button(const std::string& name) {
    Object* o = Find("PlayingCanvas/" + name);
    EXPECT_NE(o, nullptr) << name;
    return *o->Get<engine::Button>();
  }
  std::string Counter() const { return Text(controller->pressesTxt); }
  int Coins() const { return store_->GetInt("Coins"); }
};

TEST_F(PlayAidsTest, UndoTakesBackOnePressAtATimeToTheStartExactlyWhileTheClockRuns) {
  // The centre is a hole, and the four presses below never light all eight tiles, so the level
  // stays in play for the undos.
  WriteGrid(1, {"111", "101", "111"});
  Load();
  StartFromList(1);
  const Rows start = Pictures();
  EXPECT_FALSE(Button("UndoButton").interactable) << "nothing to undo at the start";
  // seen[k] is the board just before press k, counted from 0, so undoing press 3 must bring back
  // seen[3], and so on down to the start.
  std::vector<Rows> seen;
  // The first tile is pressed again at the end, so an undo that dropped both of its presses would
  // show.
  for (CubeIndex at : {CubeIndex{0, 0}, CubeIndex{2, 1}, CubeIndex{1, 2}, CubeIndex{0, 0}}) {
    seen.push_back(Pictures());
    Press(at.x, at.y);
    Seconds(0.5f);
  }
  EXPECT_EQ(Counter(), "4");
  EXPECT_TRUE(Button("UndoButton").interactable);
  const float before = Timer::t;
  for (int k = 3; k >= 0; --k) {
    Click(*Find("PlayingCanvas/UndoButton"));
    EXPECT_EQ(Pictures(), seen[size_t(k)]) << "undo " << 4 - k;
    EXPECT_EQ(Counter(), "4") << "an undo took a press off the count";
  }
  EXPECT_EQ(Pictures(), start);
  EXPECT_FALSE(Button("UndoButton").interactable);
  // With nothing left to undo the call returns false and the board stays as it is.
  EXPECT_FALSE(board->Undo()) << "undo past the start";
  EXPECT_EQ(Pictures(), start);
  EXPECT_TRUE(timer->isTimer);
  EXPECT_GT(Timer::t, before) << "the clock stopped for the undos";
  EXPECT_FALSE(board->isGameOver);
}

TEST_F(PlayAidsTest, PressesAndUndosAreHeardAndRestartStartsAFreshCountAndClock) {
  WriteGrid(1, {"11", "11"});
  Load();
  StartFromList(1);
  // Sounds are counted from here, so those played while loading and starting do not matter.
  const int heard = Played("Audio/Press");
  Press(0, 0);
  Press(1, 0);
  Click(*Find("PlayingCanvas/UndoButton"));
  // Two presses and one undo make three sounds, while the counter below stays at 2 because an undo
  // is not a press.
  EXPECT_EQ(Played("Audio/Press"), heard + 3);
  EXPECT_EQ(Counter(), "2");
  Seconds(3);
  Click(*Find("PlayingCanvas/RestartButton"));
  EXPECT_EQ(Counter(), "0");
  EXPECT_EQ(Pictures(), (Rows{"11", "11"}));
  EXPECT_FALSE(Button("UndoButton").interactable);
  EXPECT_LT(Timer::t, 0.5f);
  EXPECT_TRUE(timer->isTimer);
}

TEST_F(PlayAidsTest, TheLitBoardStaysInViewASecondBeforeTheCardRisesAndARestartTakesItAway) {
  WriteGrid(1, {"010", "111", "010"});
  Load();
  StartFromList(1);
  // PressOnly is needed here, since Press would wait out the very pause being measured.
  PressOnly(1, 1);
  ASSERT_TRUE(board->isGameOver);
  // Looks a tenth of a second before the pause ends, and the 0.2 below moves to about a tenth
  // after it.
  Seconds(InvertGameController::kSolvedPause - 0.1f);
  EXPECT_FALSE(gameOverCanvas->activeSelf()) << "the card covered the lit board at once";
  Seconds(0.2f);
  EXPECT_TRUE(gameOverCanvas->activeSelf());
  // Restarted (or left for the list) in the pause, the card never rises over the new board.
  Click(*OnGameOver("ReplayButton"));
  PressOnly(1, 1);
  Click(*Find("PlayingCanvas/RestartButton"));
  // Waits past the moment when the card of the abandoned solve would have risen.
  Seconds(InvertGameController::kSolvedPause + 0.2f);
  EXPECT_FALSE(gameOverCanvas->activeSelf());
  EXPECT_FALSE(board->isGameOver);
}

TEST_F(PlayAidsTest, TheCardGivesThePressesBesideTheFewestAndMarksAHelpedSolve) {
  WriteGrid(1, {"010", "111", "010"});
  Load();
  // Load finds the controller, so the price can only be set after it, and it must stand before the
  // level's screen is shown.
  controller->hintPrice = 30;
  store_->SetInt("Coins", 100);
  StartFromList(1);
  // A press flips a tile and its neighbours up, down, left and right, so the centre lights all
  // five tiles at once.
  EXPECT_EQ(board->FewestFromStart(), 1);
  // This press is undone but stays on the count, so the solve at the centre is the second press
  // against a fewest of 1.
  Press(0, 1);
  Click(*Find("PlayingCanvas/UndoButton"));
  Press(1, 1);
  ASSERT_TRUE(gameOverCanvas->activeSelf());
  EXPECT_EQ(Text(OnGameOver("PressesText")->Get<engine::Label>()), "Presses 2 · fewest 1");
  EXPECT_FALSE(OnGameOver("WithHint")->activeSelf());
  // Once more, helped by a hint.
  Click(*OnGameOver("ReplayButton"));
  Click(*Find("PlayingCanvas/HintButton"));
  // The hint adds nothing to the count: the card says 1 press and marks the help separately.
  Press(1, 1);
  ASSERT_TRUE(gameOverCanvas->activeSelf());
  EXPECT_EQ(Text(OnGameOver("PressesText")->Get<engine::Label>()), "Presses 1 · fewest 1");
  EXPECT_TRUE(OnGameOver("WithHint")->activeSelf());
}

// The solved card holds what it shows, "Show fewest" among it, a margin in from its edge, and no
// two of its parts lie over each other, with a hint's line and without.
TEST_F(PlayAidsTest, TheSolvedCardHoldsItsPartsApartAndInsideIt) {
  using namespace boxes;
  WriteGrid(1, {"010", "111", "010"});
  Load();
  controller->hintPrice = 30;
  store_->SetInt("Coins", 100);
  StartFromList(1);
  // The plain solve comes first because the hinted round starts from the replay button on its
  // card.
  for (bool hinted : {false, true}) {
    SCOPED_TRACE(hinted ? "with a hint" : "alone");
    if (hinted) {
      Click(*OnGameOver("ReplayButton"));
      Click(*Find("PlayingCanvas/HintButton"));
    }
    Press(1, 1);
    ASSERT_TRUE(gameOverCanvas->activeSelf());
    Object* card = Find("GameOverCanvas/Card");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->Find("ShowFewestButton"), nullptr) << "on the card";
    const Box face = FaceOf(*card);
    std::vector<const Object*> shown;
    for (const auto& part : card->children()) {
      // Hidden parts, such as the hint's line after a plain solve, take no room and are left out.
      if (part->activeSelf()) shown.push_back(part.get());
    }
    for (size_t i = 0; i < shown.size(); ++i) {
      const Box a = BoxOf(*shown[i]);
      EXPECT_TRUE(Inside(a, face, 16)) << shown[i]->name << " " << Describe(a);
      // Starting after i compares each pair once and no part with itself.
      for (size_t j = i + 1; j < shown.size(); ++j) {
        EXPECT_FALSE(Overlap(a, BoxOf(*shown[j]))) << shown[i]->name << " on " << shown[j]->name;
      }
    }
  }
}

// "Show fewest" counts its own presses on the counter beside the clock, from 0 up to the fewest,
// whether it plays through or is skipped; with the card back the counter is the player's again.
TEST_F(PlayAidsTest, TheCounterCountsTheFewestReplayThenThePlayersOwnPressesAgain) {
  WriteGrid(1, {"11", "11"});
  Load();
  StartFromList(1);
  Press(0, 0);
  Press(0, 0);  // back at the start, two presses on the count
  // On a 2x2 board a press flips three of the four tiles. Pressing each tile once flips each three
  // times, which lights them all, and no shorter way does.
  for (CubeIndex at : {CubeIndex{0, 0}, CubeIndex{1, 0}, CubeIndex{0, 1}, CubeIndex{1, 1}}) {
    Press(at.x, at.y);
  }
  ASSERT_TRUE(gameOverCanvas->activeSelf());
  const int fewest = board->FewestFromStart();
  ASSERT_EQ(fewest, 4);
  // The two wasted presses make this 6 against a fewest of 4, so the counter cannot pass by still
  // showing the replay's last number.
  const std::string played = std::to_string(board->Presses());
  ASSERT_EQ(played, "6");
  for (bool skipped : {false, true}) {
    SCOPED_TRACE(skipped ? "skipped" : "played through");
    Click(*OnGameOver("ShowFewestButton"));
    ASSERT_FALSE(gameOverCanvas->activeSelf()) << "no replay began";
    EXPECT_EQ(Counter(), "0") << "the replay began on the solve's count";
    // The extra 0.05 puts each look at the counter just after a replayed press, not on the edge of
    // one.
    Seconds(FewestReplay::kStartSeconds + 0.05f);
    EXPECT_EQ(Counter(), "1");
    if (skipped) {
      // Skipped after one press, the replay must still bring back the card and the player's count.
      Click(*Find("ReplayCanvas/ReplayBar/SkipReplayButton"));
    } else {
      for (int k = 2; k <= fewest; ++k) {
        Seconds(FewestReplay::kPressSeconds);
        EXPECT_EQ(Counter(), std::to_string(k));
      }
      // The replay ends one more interval after its last press, which leaves the lit board in view
      // for a moment.
      Seconds(FewestReplay::kPressSeconds);
    }
    ASSERT_TRUE(gameOverCanvas->activeSelf()) << "the replay did not end";
    EXPECT_EQ(Counter(), played);
    EXPECT_EQ(board->Presses(), 6) << "the replay's presses counted as the player's";
  }
}

TEST_F(PlayAidsTest, AHintIsPaidOnceAtItsPriceAndADimmedOneSaysTheCoinsAreShort) {
  WriteGrid(1, {"111", "111", "111"});
  Load();
  controller->hintPrice = 30;
  store_->SetInt("Coins", 70);
  StartFromList(1);
  EXPECT_EQ(Text(controller->hintPriceTxt), "30");
  EXPECT_TRUE(Button("HintButton").interactable);
  // Each hint costs 30: 70 falls to 40 and then to 10, which no longer pays for a third.
  Click(*Find("PlayingCanvas/HintButton"));
  EXPECT_EQ(Coins(), 40);
  EXPECT_TRUE(board->UsedHint());
  EXPECT_EQ(Text(controller->coinTxt), "40");
  Click(*Find("PlayingCanvas/HintButton"));
  EXPECT_EQ(Coins(), 10);
  EXPECT_FALSE(Button("HintButton").interactable) << "10 coins do not pay for a hint of 30";
  // The dimmed button still answers a tap, with a message in place of a hint.
  Click(*Find("PlayingCanvas/HintButton"));
  EXPECT_EQ(Coins(), 10) << "a dimmed hint took coins";
  EXPECT_EQ(ToastShown(), "Not enough coins");
  EXPECT_EQ(Counter(), "0") << "a hint pressed for the player";
}

TEST_F(PlayAidsTest, WithoutAPriceInTheCatalogueNoHintIsOffered) {
  WriteGrid(1, {"11"});
  Load();
  // A negative price stands for none. The 500 coins rule out a lack of money as the reason for
  // refusing.
  controller->hintPrice = -1;
  store_->SetInt("Coins", 500);
  StartFromList(1);
  EXPECT_FALSE(Find("PlayingCanvas/HintButton")->activeSelf());
  // Called directly, because the hidden button cannot be tapped and the method has to refuse by
  // itself.
  controller->Hint();
  EXPECT_EQ(Coins(), 500);
  EXPECT_FALSE(board->UsedHint());
}

TEST_F(PlayAidsTest, ThePageShowsOverTheListTheFirstTimeOnlyAndFromItsButton) {
  WriteGrid(1, {"1"});
  // Must come before Load, which otherwise stores the page as seen.
  rulesSeen = false;
  Load();
  Object* rules = controller->rulesCanvas.get();
  ASSERT_NE(rules, nullptr);
  EXPECT_TRUE(rules->activeSelf());
  // The page counts as seen once it is shown, before the player closes it.
  EXPECT_EQ(store_->GetInt("LightOutRulesSeen"), 1);
  Click(*Named(*rules, "PlayButton"));
  EXPECT_FALSE(rules->activeSelf());
  controller->OpenInvertList();
  EXPECT_FALSE(rules->activeSelf()) << "shown again at the next opening";
  Click(*Find("ListCanvas/RulesButton"));
  EXPECT_TRUE(rules->activeSelf());
  Click(*Named(*rules, "CloseButton"));
  EXPECT_FALSE(rules->activeSelf());
}

TEST(LightOutSolver, ABoardThatMakesNoSenseHasNoAnswer) {
  // No tiles at all, then a first and a second list whose length is not rows times cols, here 4.
  const lightout::BoardState cases[] = {
      {0, 0, {}, {}},
      {2, 2, {false, false, false}, {false, false, false, false}},
      {2, 2, {false, false, false, false}, {true}},
  };
  for (const lightout::BoardState& board : cases) {
    EXPECT_FALSE(lightout::FewestToLight(board).has_value()) << board.rows << "x" << board.cols;
  }
  // Zero presses is an answer and must differ from the empty result of the boards above.
  std::optional<PuzzleSolution> lit = lightout::FewestToLight({1, 2, {false, false}, {true, true}});
  ASSERT_TRUE(lit.has_value());
  EXPECT_EQ(lit->total, 0) << "a lit board needs no press";
}

}  // namespace
}  // namespace lightouttest
