// The level timer: its label, the clock hand, the power countdown, registration across scenes and
// the back key.
#include "tests/board/BoardScene.h"

using namespace boardtest;

namespace {

struct TimerTest : BoardTest {
  void SetUp() override {
    BoardTest::SetUp();
    Load("ColorFlip");
    controller->SelectGridSize(4);
    Frames(1);
  }
  // Runs the clock so that it reads `seconds` after one frame of 0.25 s (a step exact in binary).
  void ReadAfterAFrame(float seconds) {
    timer->isTimer = true;
    timer->startTime = engine_->time().time + 0.25 - double(seconds);
    Frames(1, 0.25f);
  }
};

}  // namespace

TEST_F(TimerTest, TheLabelShowsTheRunningTimeOfThePlayScene) {
  const std::pair<float, const char*> cases[] = {
      {59.99f, "00 : 59"}, {60, "01 : 00"}, {3600, "60 : 00"}};
  for (const auto& [t, text] : cases) {
    ReadAfterAFrame(t);
    EXPECT_FLOAT_EQ(Timer::t, t);
    EXPECT_EQ(controller->timerTxt->text, text) << t;
  }
  // Running, the hand turns; stopped, the label keeps the final time and the hand stands with it;
  // running again, it turns on.
  float hand = board->clockHand->transform.rotation;
  Seconds(1);
  EXPECT_NEAR(board->clockHand->transform.rotation, hand - 90 * Timer::kHandRate, 0.05);
  timer->StopTimer();
  hand = board->clockHand->transform.rotation;
  const std::string stopped = controller->timerTxt->text;
  EXPECT_EQ(stopped, "60 : 01");
  Seconds(1);
  EXPECT_EQ(controller->timerTxt->text, stopped);
  EXPECT_EQ(board->clockHand->transform.rotation, hand);
  timer->ResumeTimer();
  Seconds(1);
  EXPECT_NEAR(board->clockHand->transform.rotation, hand - 90 * Timer::kHandRate, 0.05);
  timer->StopTimer();
  ReadAfterAFrame(3600);
  timer->StopTimer();
  // With a list open nothing is written.
  controller->OpenNormalList();
  ReadAfterAFrame(5);
  EXPECT_EQ(controller->timerTxt->text, "60 : 00");
}

TEST_F(TimerTest, ACountdownOfTenSecondsReadsTenToMinusOneAndEndsElevenSecondsLater) {
  FlipBoard::tavroPower = TavroPower::DragNextFlip;
  board->selectedPower->SetActive(true);
  for (auto& b : board->powerBtns) b->interactable = false;
  timer->StartCountDownTimer(10);
  EXPECT_EQ(board->powerTimeTxt->text, "10s");
  EXPECT_FLOAT_EQ(timer->timeLeft, 10);
  std::vector<std::string> shown;
  for (int second = 1; second <= 11; ++second) {
    Seconds(1);
    shown.push_back(board->powerTimeTxt->text);
    if (second == 10) {
      EXPECT_EQ(FlipBoard::tavroPower, TavroPower::DragNextFlip);
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"9s", "8s", "7s", "6s", "5s", "4s", "3s", "2s", "1s",
                                             "0s", "-1s"}));
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default);
  EXPECT_FALSE(board->selectedPower->activeSelf());
  for (auto& b : board->powerBtns) EXPECT_TRUE(b->interactable);
  EXPECT_FLOAT_EQ(timer->timeLeft, 0);
}

TEST_F(TimerTest, StoppingTheCountdownEndsItSoItCannotEndALaterPower) {
  FlipBoard::tavroPower = TavroPower::DragNextFlip;
  timer->StartCountDownTimer(10);
  Seconds(3);
  timer->StopCountDownTimer();
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default);
  FlipBoard::tavroPower = TavroPower::DragTargetFlip;  // chosen later, with no countdown of its own
  Seconds(10);
  EXPECT_EQ(board->powerTimeTxt->text, "7s");
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::DragTargetFlip);
}

TEST_F(TimerTest, TheBackKeyGoesHomePayingTheRewardAndEndingThePower) {
  SolveAt(30);
  ASSERT_EQ(board->claimCoin, 50);
  FlipBoard::tavroPower = TavroPower::DragNextFlip;
  timer->StartCountDownTimer(10);
  engine_->BackKey();
  Frames(1);
  ASSERT_EQ(engine_->activeScene()->name(), "Main");
  EXPECT_EQ(PlayerData::LoadPref("Coins", 0), 1050);
  EXPECT_EQ(FlipBoard::tavroPower, TavroPower::Default);
  EXPECT_EQ(timer->object().RunningCount(), 0u);
  // The timer lives on, and the play scene's values stay readable.
  EXPECT_EQ(Timer::timerIns.get(), timer);
  EXPECT_EQ(Session::current.folderName, "ColorFlip");
  EXPECT_FALSE(FlipBoard::flipboardInstance);

  engine_->BackKey();
  Frames(1);
  EXPECT_EQ(engine_->activeScene()->name(), "Main");
  engine::Object* exit = Find("ExitGameScreen");
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(exit->activeSelf()) << "in the menu the key opens the exit dialog";

  // A second visit brings its own timer object, which makes way for the first.
  engine_->LoadSceneNow("tavro");
  Frames(1);
  EXPECT_EQ(Timer::timerIns.get(), timer);
  EXPECT_EQ(Find("Timer"), &timer->object());
}
