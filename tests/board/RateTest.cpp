// The rate prompt: every fifth level start, the clock held at zero behind it, and its two answers.
#include "BoardScene.h"

using namespace boardtest;

namespace {

struct RateTest : BoardTest {
  RateManager* rate = nullptr;
  void SetUp() override {
    BoardTest::SetUp();
    Load("ColorFlip");
    rate = RateManager::Instance.get();
    ASSERT_NE(rate, nullptr);
  }
  bool StartShowsPrompt() {
    controller->SelectGridSize(4);
    Frames(2);
    return rate->IsPromptShowing();
  }
  RateBox& Box() { return *rate->rateBox; }
};

}  // namespace

TEST_F(RateTest, EveryFifthStartPromptsWithTheClockHeldAtZeroUntilAnswered) {
  for (int start = 1; start <= 4; ++start) EXPECT_FALSE(StartShowsPrompt()) << start;
  Seconds(3);
  ASSERT_TRUE(StartShowsPrompt());
  Seconds(2);
  EXPECT_FALSE(timer->isTimer);
  EXPECT_FLOAT_EQ(Timer::t, 0) << "the new game's time waits for the answer";
  EXPECT_EQ(controller->timerTxt->text, "00 : 00");

  Box().RateNow();
  EXPECT_EQ(Logged("open address: http://play.google.com/store/apps/details?id=app.quiltra.game"),
            1);
  EXPECT_FALSE(rate->IsPromptShowing());
  EXPECT_TRUE(timer->isTimer);
  Seconds(1.5f);
  EXPECT_NEAR(Timer::t, 1.5f, 0.02f) << "counted from the answer, not from the start";

  for (int start = 6; start <= 9; ++start) EXPECT_FALSE(StartShowsPrompt()) << start;
  ASSERT_TRUE(StartShowsPrompt()) << "declining nothing, the tenth start asks again";
  Box().NotNow();
  EXPECT_TRUE(rate->rateOff);
  EXPECT_TRUE(timer->isTimer);
  for (int start = 11; start <= 20; ++start) EXPECT_FALSE(StartShowsPrompt()) << start;
  EXPECT_EQ(rate->playCount, 20);
}

TEST_F(RateTest, OnlyColourFlipStartsAreCounted) {
  board->StartGame("PatternFlip", 1);
  board->StartGame("PatternFlip", 7);  // a missing level still counts as a start
  EXPECT_EQ(rate->playCount, 2);
}

TEST_F(RateTest, APromptOnTheFirstStartOfAVisitStillShowsThisScenesClock) {
  rate->playCount = 4;  // counted in an earlier visit
  ASSERT_TRUE(StartShowsPrompt());
  EXPECT_EQ(controller->timerTxt->text, "00 : 00");
  Box().NotNow();
  Seconds(61);
  EXPECT_EQ(controller->timerTxt->text, "01 : 01");
}
