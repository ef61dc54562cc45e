// The rate prompt: every fifth level start, the clock held at zero behind it, and its two answers.
#include "tests/board/BoardScene.h"

#include <filesystem>
#include <fstream>

using namespace boardtest;

namespace {

// Starts and prompt checks shared by the tests below. Each StartShowsPrompt is one level start on
// a size 4 board, so the number of calls decides when the prompt is due. LoadScene stands apart
// from SetUp so that a derived fixture can change the content before the scene reads it.
struct RateTest : BoardTest {
  RateManager* rate = nullptr;
  void SetUp() override {
    BoardTest::SetUp();
    LoadScene();
  }
  void LoadScene() {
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
  // Lets the fourth game's clock run on, so the zero read behind the prompt cannot be a value that
  // was never moved.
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
  // The tolerance is a little over one frame of 1/60 s.
  EXPECT_NEAR(Timer::t, 1.5f, 0.02f) << "counted from the answer, not from the start";

  for (int start = 6; start <= 9; ++start) EXPECT_FALSE(StartShowsPrompt()) << start;
  ASSERT_TRUE(StartShowsPrompt()) << "declining nothing, the tenth start asks again";
  Box().NotNow();
  EXPECT_TRUE(rate->rateOff);
  EXPECT_TRUE(timer->isTimer);
  // The fifteenth and twentieth starts would be due, but rateOff keeps them quiet while playCount
  // goes on counting.
  for (int start = 11; start <= 20; ++start) EXPECT_FALSE(StartShowsPrompt()) << start;
  EXPECT_EQ(rate->playCount, 20);
}

TEST_F(RateTest, OnlyColourFlipStartsAreCounted) {
  // Picture-level starts raise the count too: loading the scene adds nothing, and these two bring
  // it to 2.
  board->StartGame("PatternFlip", 1);
  board->StartGame("PatternFlip", 7);  // a missing level still counts as a start
  EXPECT_EQ(rate->playCount, 2);
}

TEST_F(RateTest, APromptOnTheFirstStartOfAVisitStillShowsThisScenesClock) {
  // With 4 already counted, the next start is the fifth.
  rate->playCount = 4;  // counted in an earlier visit
  ASSERT_TRUE(StartShowsPrompt());
  EXPECT_EQ(controller->timerTxt->text, "00 : 00");
  Box().NotNow();
  Seconds(61);
  EXPECT_EQ(controller->timerTxt->text, "01 : 01");
}

namespace {

// A links file of this run's own in place of the shipped one.
struct RateLinksTest : RateTest {
  // Calls BoardTest::SetUp, not RateTest's, because the scene must load only after the links file
  // is replaced.
  void SetUp() override {
    namespace fs = std::filesystem;
    BoardTest::SetUp();
    const fs::path data = Content() / "Data";
    // Data is itself a link to the shipped folder. Its target is read before the link is removed,
    // and links.json gets no link of its own; otherwise the write below would go through to the
    // shipped file.
    const fs::path shipped = fs::read_symlink(data);
    fs::remove(data);
    fs::create_directory(data);
    for (const auto& entry : fs::directory_iterator(shipped)) {
      if (entry.path().filename() != "links.json")
        fs::create_symlink(entry.path(), data / entry.path().filename());
    }
    std::ofstream(data / "links.json")
        << R"({"storeHost": "store.example.org", "applicationId": "org.example.quilt"})";
    LoadScene();
  }
};

}  // namespace

TEST_F(RateLinksTest, TheRateButtonOpensTheStorePageOfTheLinksFile) {
  rate->playCount = 4;
  ASSERT_TRUE(StartShowsPrompt());
  Box().RateNow();
  EXPECT_EQ(
      Logged("open address: http://store.example.org/store/apps/details?id=org.example.quilt"), 1);
  EXPECT_FALSE(rate->IsPromptShowing());
}
