// Leaving a solved board at any moment of its result — before the result card, while the stars
// come, over the reward strip — keeps everything the solve earned and pays it exactly once, by
// every way out of the board.
#include <functional>

#include "tests/board/BoardScene.h"
#include "tests/support/RefusedKey.h"

using namespace boardtest;

namespace {

struct Way {
  const char* name;
  std::function<void(FlipGameController&, Timer&, engine::Engine&)> leave;
};

const Way kWays[] = {
    {"next level", [](FlipGameController& c, Timer&, engine::Engine&) { c.NextPatternLevel(); }},
    {"replay", [](FlipGameController& c, Timer&, engine::Engine&) { c.RefreshGame(); }},
    {"level list", [](FlipGameController& c, Timer&, engine::Engine&) { c.BacktoFlipList(); }},
    {"home", [](FlipGameController& c, Timer&, engine::Engine&) { c.BacktoMain(); }},
    {"back key", [](FlipGameController&, Timer&, engine::Engine& e) { e.BackKey(); }},
    {"pause", [](FlipGameController&, Timer&, engine::Engine& e) { e.ApplicationPause(true); }},
};

// Seconds after the winning change: the 2 s before the result card, the stars (one a second from
// 2 s), and the reward strip once the third star is shown.
const float kMoments[] = {0.f, 1.f, 2.5f, 3.5f, 5.f};

}  // namespace

class LeavingTest : public BoardTest {
 protected:
  // The record as a second connection reads it from the file: what a kill would leave.
  struct OnDisk {
    int coins, stars, unlocked;
    float best;
  };
  OnDisk ReadFromDisk() const {
    auto other = engine::PrefStore::Open(store_->Path());
    return {other->GetInt("Coins", -1), other->GetInt("FlipLevel1_stars", -1),
            other->GetInt("FlipLevel2", -1), other->GetFloat("FlipLevel1_besttime", -1)};
  }
  void ExpectEarnedOnce(const char* when) const {
    SCOPED_TRACE(when);
    const OnDisk d = ReadFromDisk();
    EXPECT_EQ(d.coins, 1100);
    EXPECT_EQ(d.stars, 3);
    EXPECT_EQ(d.unlocked, 1);
    EXPECT_FLOAT_EQ(d.best, 10);
  }
};

TEST_F(LeavingTest, APictureLevelLeftAtAnyMomentKeepsItsResultAndPaysOnce) {
  for (const Way& way : kWays) {
    for (float moment : kMoments) {
      SCOPED_TRACE(std::string(way.name) + " at " + std::to_string(moment) + " s");
      store_->DeleteAll();
      store_->SetInt("Coins", 1000);
      engine_->ApplicationPause(false);
      Load(modes::kPatternFlip);
      board->StartGame(modes::kPatternFlip, 1);
      Frames(1);
      OneStepShort(10);
      Tile(0, 0)->OnPointerDown();
      Seconds(0.1f);
      ASSERT_TRUE(board->isGameOver);
      ExpectEarnedOnce("at the solve");
      Seconds(moment);
      way.leave(*controller, *timer, *engine_);
      Frames(2);
      ExpectEarnedOnce("on leaving");
      // Whatever was still on its way plays out (or was ended) without paying again.
      engine_->ApplicationPause(false);
      Seconds(6);
      ExpectEarnedOnce("after every sequence");
      EXPECT_EQ(Logged("Time:::10Stars::::3"), 1);
      engine::Log::ClearRecent();
    }
  }
}

TEST_F(LeavingTest, AReplayLeftAgainPaysNothingMoreAndABetterReplayPaysItsWholeAmount) {
  Load(modes::kPatternFlip);
  struct Play {
    float t;
    int coins, stars;
  };
  // Two stars (50), the same again (nothing), then three (the whole 100).
  const Play plays[] = {{30, 1050, 2}, {30, 1050, 2}, {5, 1150, 3}};
  for (const Play& p : plays) {
    SCOPED_TRACE(p.t);
    board->StartGame(modes::kPatternFlip, 1);
    Frames(1);
    OneStepShort(p.t);
    Tile(0, 0)->OnPointerDown();
    Seconds(0.5f);
    controller->RefreshGame();
    controller->BacktoFlipList();
    Seconds(6);
    EXPECT_EQ(PlayerData::LoadPref("Coins", 0), p.coins);
    EXPECT_EQ(PlayerData::LoadPref("FlipLevel1_stars", 0), p.stars);
  }
}

TEST_F(LeavingTest, TheFreeModeRewardIsStoredWithTheSolveWhateverFollows) {
  for (const Way& way : kWays) {
    if (std::string(way.name) == "next level") continue;  // the free mode has no next level
    SCOPED_TRACE(way.name);
    store_->DeleteAll();
    store_->SetInt("Coins", 1000);
    engine_->ApplicationPause(false);
    Load(modes::kColorFlip);
    controller->SelectGridSize(4);
    Frames(1);
    OneStepShort(12);
    Tile(0, 0)->OnPointerDown();
    Seconds(0.1f);
    ASSERT_TRUE(board->isGameOver);
    way.leave(*controller, *timer, *engine_);
    engine_->ApplicationPause(false);
    Seconds(6);
    auto other = engine::PrefStore::Open(store_->Path());
    EXPECT_EQ(other->GetInt("Coins", -1), 1050);
    EXPECT_FLOAT_EQ(other->GetFloat("ColorFlipLevel_besttime_4", -1), 12);
  }
}

TEST_F(LeavingTest, AResultWhoseCoinsCannotBeStoredKeepsNoneOfItAndOffersNothing) {
  // The coins' write fails after the unlock, best time and stars went through.
  testsupport::RefuseKey(store_->Path(), "Coins");
  Load(modes::kPatternFlip);
  board->StartGame(modes::kPatternFlip, 1);
  Frames(1);
  engine::Log::ClearRecent();
  SolveAt(10);
  EXPECT_TRUE(engine::Log::Contains("was not stored"));
  const OnDisk d = ReadFromDisk();
  EXPECT_EQ(d.coins, 1000);
  EXPECT_EQ(d.stars, -1);
  EXPECT_EQ(d.unlocked, -1);
  EXPECT_FLOAT_EQ(d.best, -1);
  EXPECT_EQ(PlayerData::coins, 1000);
  EXPECT_FALSE(board->ClaimCoinScreen->activeSelf()) << "no reward is shown that was not paid";
  EXPECT_EQ(controller->coinTxt->text, "1000");
}
