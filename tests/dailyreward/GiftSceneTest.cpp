// The daily gift on the real "Main" scene, with a set device clock and a scratch store: when the
// screen opens, the box that opens, the prize shown and what the claim stores.
#include <date/date.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/services/DeviceClock.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Label.h"
#include "src/dailyreward/DailyRewardController.h"
#include "src/layout/ClassWide.h"
#include "src/layout/Scenes.h"
#include "src/profile/Keys.h"
#include "src/profile/PlayerData.h"
#include "tests/support/GameScene.h"
#include "tests/support/RefusedKey.h"

namespace {

using namespace std::chrono;
using engine::Object;

// Plays the daily gift through on the "Main" scene, with a clock the test sets and a store that
// outlives each start of the game. A start compares the stored stamp with the clock and opens the
// screen when the gift is due; a tap on a box draws the prize, and a tap on the claim button
// writes prize and stamp. Stamp, debug shift, kept draw and prize table file must therefore be in
// place before the launch, while a test that wants a known prize replaces the controller's table
// after the launch and before the tap.
system_clock::time_point At(int y, unsigned mo, unsigned d, int h, int mi = 0) {
  return date::sys_days(date::year{y} / mo / d) + hours(h) + minutes(mi);
}

// The same instant as the text below; the expected stamps and hour counts in the tests are worked
// out from these two.
const system_clock::time_point kStampTime = At(2026, 12, 20, 9);
const std::string kStamp = "2026-12-20T09:00:00.0000000+00:00";

class GiftSceneTest : public testsupport::GameScene {
 protected:
  GiftSceneTest() : GameScene("gift") {}

  // The scene reads the time as it starts, so the test's clock has to be in the engine before a
  // scene loads.
  void BeforeScenes(engine::Engine& engine) override { engine.SetClock(&clock_); }

  // A start of the game (the main menu scene, as at launch), with `seed` for the random source.
  void Launch(uint32_t seed = 7) {
    // Calling this again in a test acts as a restart: the scene is new, while the store and the
    // clock keep what they hold.
    GameScene::Launch(seed);
    engine_->LoadSceneNow("Main");
    Frames(1);
  }
  // A returning player whose last claim was stamped `stamp`, starting the game.
  void LaunchWithStamp(const std::string& stamp, uint32_t seed = 7) {
    // Without this mark the start would count as the first one and write its own stamp over the
    // one given here.
    store_->SetInt(keys::kFirstInstall, 1);
    store_->SetString(keys::kLastRewardTime, stamp);
    Launch(seed);
  }
  // A prize table of our own in place of the shipped one.
  void UseRewardTable(const std::string& json) { UseDataFile("rewards.json", json); }

  // Looked up on every call, because each start loads the scene again. A reference taken before
  // Launch() must not be used after it.
  DailyRewardController& Controller() const {
    auto* c = engine_->FindComponent<DailyRewardController>();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  std::string Text(const std::string& path) const {
    Object* o = Find(path);
    auto* label = o ? o->Get<engine::Label>() : nullptr;
    // A missing object or label yields this text, so the comparison fails with something readable
    // instead of a null access.
    return label ? label->text : "(no label)";
  }
  // Opens the screen and box `box`, and waits for the prize.
  const RewardData& OpenBox(int box) {
    TapObject("DailyRewardCanvas/Card/GiftScreen/Gift" + std::to_string(box));
    // The extra 0.05 s carries the last frame past the end of the opening.
    Seconds(DailyRewardController::kOpenSeconds + 0.05f);
    // The reference points into the controller's own table, so it holds only until that table is
    // replaced or the scene is loaded again. The index is valid after the draw, which reorders the
    // entries.
    return Controller().rewards[size_t(Controller().rewardNo)];
  }
  // A single entry at 100 percent leaves the draw one outcome, so tests that need a known prize do
  // not depend on the seed.
  static std::vector<RewardData> OneEntry(RewardItem item, int count) {
    RewardData r;
    r.rewardItem = item;
    r.rewardCount = count;
    r.ProbabilityPercent = 100;
    return {r};
  }

  engine::TestClock clock_{kStampTime};
};

TEST_F(GiftSceneTest, TheFirstStartStampsTheDeviceClockAndOffersNothing) {
  // Paris is an hour ahead in December, so 09:00 UTC is stamped as 10:00+01:00. The zone has to be
  // set before the start that writes it.
  ASSERT_TRUE(clock_.SetZone("Europe/Paris"));
  Launch();
  EXPECT_EQ(store_->GetString(keys::kLastRewardTime), "2026-12-20T10:00:00.0000000+01:00");
  EXPECT_EQ(store_->GetInt(keys::kFirstInstall), 1);
  EXPECT_FALSE(Active("DailyRewardCanvas"));
  EXPECT_TRUE(engine::Log::Contains(" Last claim was 0 hours ago."));
  // A day after installing, the first gift.
  clock_.Advance(hours(24));
  // Loads the scene again within the same engine, as coming back to the menu does, instead of a
  // fresh launch.
  engine_->LoadSceneNow("Main");
  Frames(1);
  EXPECT_TRUE(Active("DailyRewardCanvas"));
  EXPECT_EQ(store_->GetString(keys::kLastRewardTime), "2026-12-20T10:00:00.0000000+01:00")
      << "a later start does not stamp again";
}

TEST_F(GiftSceneTest, TheScreenOpensAWholeDayFromTheStampOnEitherSide) {
  struct Case {
    system_clock::duration since;
    bool offered;
    const char* log;
  };
  // Hours are cut to whole ones, so 23 h 59 min logs 23 and is not enough. Negative rows have the
  // stamp ahead of the clock, and the distance counts either way: -30 is a day or more off and
  // opens the screen, -10 is not.
  const Case cases[] = {
      {hours(24), true, " Last claim was 24 hours ago."},
      {hours(23) + minutes(59), false, " Last claim was 23 hours ago."},
      {hours(5 * 24), true, " Last claim was 120 hours ago."},
      {-hours(30), true, " Last claim was -30 hours ago."},
      {-hours(10), false, " Last claim was -10 hours ago."},
  };
  for (const Case& c : cases) {
    engine::Log::ClearRecent();
    // The clock moves first, since the launch on the next line does the comparing.
    clock_.Set(kStampTime + c.since);
    LaunchWithStamp(kStamp);
    EXPECT_EQ(Active("DailyRewardCanvas"), c.offered) << c.log;
    EXPECT_TRUE(engine::Log::Contains(c.log)) << c.log;
    EXPECT_EQ(engine::Log::Contains("No Reward"), true) << "written at every check";
    if (c.offered) {
      EXPECT_TRUE(Active("DailyRewardCanvas/Card/GiftScreen/ChooseText"));
      EXPECT_FALSE(Active("DailyRewardCanvas/Card/ClaimScreen"));
      for (int i = 0; i < 3; ++i) {
        std::string box = "DailyRewardCanvas/Card/GiftScreen/Gift" + std::to_string(i);
        ASSERT_TRUE(Active(box)) << box;
        EXPECT_NE(Find(box)->Get<engine::Image>()->picture, nullptr) << "each box has its picture";
      }
    }
  }
}

TEST_F(GiftSceneTest, ATapOpensThatBoxAndThePrizeShowsAfterTheOpening) {
  clock_.Set(kStampTime + hours(25));
  LaunchWithStamp(kStamp);
  DailyRewardController& c = Controller();
  EXPECT_EQ(Text("DailyRewardCanvas/Card/GiftScreen/ChooseText"), "Pick a gift box");
  EXPECT_EQ(Text("DailyRewardCanvas/Card/DailyBonusText"), "Daily bonus");
  // Tapped directly instead of through OpenBox(), because the checks below look at the screen
  // while the box is still opening.
  TapObject("DailyRewardCanvas/Card/GiftScreen/Gift2");
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i);
    EXPECT_FALSE(Active("DailyRewardCanvas/Card/GiftScreen/Gift" + n));
    EXPECT_EQ(Active("DailyRewardCanvas/Card/GiftScreen/AnimatedGift" + n), i == 2);
  }
  EXPECT_EQ(Find("DailyRewardCanvas/Card/GiftScreen/AnimatedGift2")->Get<engine::Image>()->picture,
            Find("DailyRewardCanvas/Card/GiftScreen/Gift2")->Get<engine::Image>()->picture)
      << "the box that opens is the box that was tapped";
  EXPECT_FALSE(Active("DailyRewardCanvas/Card/GiftScreen/ChooseText"));
  // The two waits bracket the opening: closed at 1.0 s, done by 1.2 s. A change to kOpenSeconds
  // beyond that range needs these numbers changed too.
  Seconds(1.0f);
  EXPECT_FALSE(Active("DailyRewardCanvas/Card/ClaimScreen")) << "the box is still opening";
  Seconds(0.2f);
  ASSERT_TRUE(Active("DailyRewardCanvas/Card/ClaimScreen"));
  EXPECT_FALSE(Active("DailyRewardCanvas/Card/GiftScreen"));
  // Read only now, since the draw sorts the table and the index refers to the sorted order.
  const RewardData& prize = c.rewards[size_t(c.rewardNo)];
  EXPECT_EQ(Text("DailyRewardCanvas/Card/ClaimScreen/RewardText"),
            "+" + std::to_string(prize.rewardCount));
  EXPECT_EQ(Find("DailyRewardCanvas/Card/ClaimScreen/GiftClaim")->Get<engine::Image>()->picture,
            prize.rewardIcon);
  EXPECT_NE(prize.rewardIcon, nullptr);
  EXPECT_EQ(Text("DailyRewardCanvas/Card/ClaimScreen/ClaimButton/Label"), "Claim");
  EXPECT_TRUE(engine::Log::Contains(ToString(prize.rewardItem)));
  EXPECT_EQ(store_->GetString(keys::kLastRewardTime), kStamp)
      << "nothing is stored before the claim";
}

TEST_F(GiftSceneTest, TheCardFitsTheBoxesThenGrowsForThePrize) {
  clock_.Set(kStampTime + hours(25));
  LaunchWithStamp(kStamp);
  const Object* card = Find("DailyRewardCanvas/Card");
  const Object* heading = Find("DailyRewardCanvas/Card/DailyBonusText");
  ASSERT_TRUE(card && heading);
  auto rect = [&](const Object& o) { return engine_->ScreenRectOf(o); };
  // Measured from the card's own top edge, so the value stays the same when the card grows and its
  // top moves.
  auto headingBelowTop = [&] { return rect(*heading).y - rect(*card).y; };
  // Measured on the first frame: the card takes its height as it is shown, with no glide.
  const float above = headingBelowTop();
  const float choosing = rect(*card).h;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const engine::Rect box =
        rect(*Find("DailyRewardCanvas/Card/GiftScreen/Gift" + std::to_string(i)));
    const engine::Rect c = rect(*card);
    EXPECT_GE(box.x, c.x);
    EXPECT_LE(box.x + box.w, c.x + c.w);
    EXPECT_NEAR((c.y + c.h) - (box.y + box.h), above, 16)
        << "as much card under the boxes as over the heading";
  }

  // The growth is sampled at 0.1 s, when it must be under way, and at 0.4 s, when it must be
  // finished.
  TapObject("DailyRewardCanvas/Card/GiftScreen/Gift1");
  Seconds(0.1f);
  EXPECT_GT(rect(*card).h, choosing + 8) << "the card grows as the box opens";
  EXPECT_NEAR(headingBelowTop(), above, 1) << "the heading moves with the top edge";
  Seconds(0.3f);
  const float full = rect(*card).h;
  EXPECT_GT(full, choosing + 100);
  Seconds(DailyRewardController::kOpenSeconds);
  ASSERT_TRUE(Active("DailyRewardCanvas/Card/ClaimScreen"));
  // Exact equality works because the height had come to rest before it was first measured; a card
  // still gliding at 0.4 s would fail here.
  EXPECT_EQ(rect(*card).h, full) << "the prize shows in the card the opening grew";
  const engine::Rect button = rect(*Find("DailyRewardCanvas/Card/ClaimScreen/ClaimButton"));
  const engine::Rect c = rect(*card);
  EXPECT_GT((c.y + c.h) - (button.y + button.h), 16) << "the claim button keeps a margin";
  EXPECT_NEAR(headingBelowTop(), above, 1);
}

TEST_F(GiftSceneTest, ACoinPrizeLandsWithTheStampAndShowsOnTheMenuAtOnce) {
  // 25 hours after the stamp is 10:00 UTC on 21 December, the time the claim has to carry.
  clock_.Set(kStampTime + hours(25));
  LaunchWithStamp(kStamp);
  // Replaced after the start, which loads the shipped table, and before the tap, which draws from
  // it.
  Controller().rewards = OneEntry(RewardItem::Coins, 50);
  int before = store_->GetInt(keys::kCoins);
  OpenBox(0);
  // The claim is stamped with the clock read at the scene's start, not at the tap.
  clock_.Advance(minutes(40));
  TapObject("DailyRewardCanvas/Card/ClaimScreen/ClaimButton");
  EXPECT_FALSE(Active("DailyRewardCanvas"));
  EXPECT_EQ(store_->GetInt(keys::kCoins), before + 50);
  EXPECT_EQ(Text("MainCanvas/CoinPill/CoinText"), std::to_string(before + 50));
  // The pill's text is the stored balance at once; what it draws counts up to it, then rests.
  const engine::Label* pill = Find("MainCanvas/CoinPill/CoinText")->Get<engine::Label>();
  Seconds(0.2f);
  int rolling = 0;
  // While the count runs, the drawn text is a number of its own. An empty one would make stoi
  // throw, and the test then stops with the text shown.
  ASSERT_NO_THROW(rolling = std::stoi(pill->drawnText)) << "\"" << pill->drawnText << "\"";
  EXPECT_GT(rolling, before);
  EXPECT_LT(rolling, before + 50);
  Seconds(0.6f);
  // An empty drawn text means the count is over and the label shows its plain text again.
  EXPECT_EQ(pill->drawnText, "");
  EXPECT_EQ(pill->text, std::to_string(before + 50));
  EXPECT_EQ(store_->GetString(keys::kLastRewardTime), "2026-12-21T10:00:00.0000000+00:00");
  // The default of -1 tells a stored 0 from a missing key: the claim writes the shift even when
  // there is none.
  EXPECT_EQ(store_->GetInt(keys::kDebugTime, -1), 0);
  // Claimed: the next start offers nothing until a day has passed again.
  Launch();
  EXPECT_FALSE(Active("DailyRewardCanvas"));
}

TEST_F(GiftSceneTest, AClaimWhosePrizeIsNotStoredStampsNothing) {
  clock_.Set(kStampTime + hours(25));
  LaunchWithStamp(kStamp);
  // The prize is fixed as coins so that the claim has to write the very key that is refused below.
  Controller().rewards = OneEntry(RewardItem::Coins, 50);
  int coins = store_->GetInt(keys::kCoins);
  OpenBox(0);
  // The coins' write fails after the stamp's went through.
  testsupport::RefuseKey(store_->Path(), keys::kCoins);
  TapObject("DailyRewardCanvas/Card/ClaimScreen/ClaimButton");
  EXPECT_TRUE(engine::Log::Contains("the claim could not be stored; the gift stays due"));
  // The old stamp has to be back although the new one had been written: stamp and prize are stored
  // together or not at all.
  EXPECT_EQ(store_->GetString(keys::kLastRewardTime), kStamp);
  EXPECT_EQ(store_->GetInt(keys::kCoins), coins);
  // The balance held in memory must not run ahead of the stored one either.
  EXPECT_EQ(PlayerData::coins, coins);
  EXPECT_EQ(Text("MainCanvas/CoinPill/CoinText"), std::to_string(coins));
  Launch();
  EXPECT_TRUE(Active("DailyRewardCanvas")) << "the gift is offered again";
}

TEST_F(GiftSceneTest, APowerPrizeAddsToItsStockAndLeavesTheCoinsAlone) {
  clock_.Set(kStampTime + hours(25));
  LaunchWithStamp(kStamp);
  struct Case {
    RewardItem item;
    // A reference is enough, as the key strings outlive the cases.
    const std::string& key;
    std::string name;  // beside the count, as the power buttons name it
  };
  const Case cases[] = {{RewardItem::DragNextFlip, keys::kDragNextPower, "Brush"},
                        {RewardItem::MagicalTile, keys::kMagicalTilePower, "Magic Tile"},
                        {RewardItem::DragTargetFlip, keys::kDragTargetPower, "Magic Brush"},
                        {RewardItem::DirectionFlip, keys::kDirectionPower, "Lines"}};
  for (const Case& c : cases) {
    // The round before ended with a claim, so its stamp has to be put back or no gift would be
    // due.
    store_->SetString(keys::kLastRewardTime, kStamp);
    Launch();
    Controller().rewards = OneEntry(c.item, 2);
    int stock = store_->GetInt(c.key);
    int coins = store_->GetInt(keys::kCoins);
    std::string label = Text("MainCanvas/CoinPill/CoinText");
    OpenBox(1);
    // Powers carry their name after the count, while coins show the count alone, as in "+50".
    EXPECT_EQ(Text("DailyRewardCanvas/Card/ClaimScreen/RewardText"), "+2 " + c.name) << c.key;
    TapObject("DailyRewardCanvas/Card/ClaimScreen/ClaimButton");
    EXPECT_EQ(store_->GetInt(c.key), stock + 2) << c.key;
    EXPECT_EQ(store_->GetInt(keys::kCoins), coins) << c.key;
    EXPECT_EQ(Text("MainCanvas/CoinPill/CoinText"), label) << c.key;
  }
}

TEST_F(GiftSceneTest, ADebugShiftCountsAsTimeAndTheClaimStoresItAgain) {
  clock_.Set(kStampTime + hours(1));
  LaunchWithStamp(kStamp);
  EXPECT_FALSE(Active("DailyRewardCanvas"));
  // One real hour and a shift of 48 make the 49 hours logged below.
  store_->SetInt(keys::kDebugTime, 48);
  Launch();
  ASSERT_TRUE(Active("DailyRewardCanvas"));
  EXPECT_TRUE(engine::Log::Contains(" Last claim was 49 hours ago."));
  OpenBox(0);
  TapObject("DailyRewardCanvas/Card/ClaimScreen/ClaimButton");
  // The stamp includes the shift: 20 December 10:00 plus 48 hours.
  EXPECT_EQ(store_->GetString(keys::kLastRewardTime), "2026-12-22T10:00:00.0000000+00:00");
  EXPECT_EQ(store_->GetInt(keys::kDebugTime), 48);
  // From the shifted stamp on, real elapsed time counts.
  clock_.Advance(hours(23));
  Launch();
  EXPECT_FALSE(Active("DailyRewardCanvas"));
  clock_.Advance(hours(1));
  Launch();
  EXPECT_TRUE(Active("DailyRewardCanvas"));
}

TEST_F(GiftSceneTest, AStampWrittenInOneZoneIsTheSameInstantInAnother) {
  // 09:00 UTC written in Tokyo, read on a device in New York.
  const std::string tokyo = "2026-12-20T18:00:00.0000000+09:00";
  ASSERT_TRUE(clock_.SetZone("America/New_York"));
  clock_.Set(kStampTime + hours(23) + minutes(59));
  LaunchWithStamp(tokyo);
  EXPECT_FALSE(Active("DailyRewardCanvas"));
  EXPECT_TRUE(engine::Log::Contains(" Last claim was 23 hours ago."));
  EXPECT_EQ(Controller().lastRewardTime.utc, kStampTime);
  EXPECT_EQ(Controller().lastRewardTime.offset, -hours(5)) << "seen in the device's zone";
  clock_.Advance(minutes(1));
  Launch();
  EXPECT_TRUE(Active("DailyRewardCanvas"));
  OpenBox(0);
  TapObject("DailyRewardCanvas/Card/ClaimScreen/ClaimButton");
  // 09:00 UTC on the 21st, written with New York's winter offset of five hours.
  EXPECT_EQ(store_->GetString(keys::kLastRewardTime), "2026-12-21T04:00:00.0000000-05:00");
}

TEST_F(GiftSceneTest, AMissingOrDamagedStampIsLoggedAndTheGiftOffered) {
  // A stamp the game cannot read must not end the daily gift for good: the gift is offered, and
  // its claim writes a sound stamp again.
  struct Case {
    // Kept apart from the empty string so that both a key without text and no key at all are
    // tried.
    std::optional<std::string> stored;  // none: the key is gone
    const char* log;
  };
  const Case cases[] = {
      {"yesterday", "which is not a stamp of the form"},
      {"2026-12-20T09:00:00Z", "which is not a stamp of the form"},
      {"12/20/2026 09:00:00", "which is not a stamp of the form"},
      {"2026-12-20T09:00:00.0000000+02:00:00", "which is not a stamp of the form"},
      {"", "no \"LastRewardTime\" is stored"},
      {std::nullopt, "no \"LastRewardTime\" is stored"},
  };
  // Only two hours after the usual stamp, so a readable one would not be due; the offer can come
  // only from the damage.
  clock_.Set(kStampTime + hours(2));
  for (const Case& c : cases) {
    const std::string name = c.stored.value_or("(absent)");
    engine::Log::ClearRecent();
    store_->SetInt(keys::kFirstInstall, 1);
    // The previous round's claim left a sound stamp, which would hide the case of the absent key.
    store_->DeleteKey(keys::kLastRewardTime);
    if (c.stored) store_->SetString(keys::kLastRewardTime, *c.stored);
    Launch();
    ASSERT_TRUE(Active("DailyRewardCanvas")) << name;
    EXPECT_TRUE(engine::Log::Contains(c.log)) << name;
    EXPECT_TRUE(engine::Log::Contains("the gift is offered and its claim stamps the day")) << name;
    // With no readable stamp there is no number of hours to report.
    EXPECT_FALSE(engine::Log::Contains("Last claim was")) << name;
    if (c.stored) {
      EXPECT_EQ(store_->GetString(keys::kLastRewardTime), *c.stored) << "kept until the claim";
    }
    Controller().rewards = OneEntry(RewardItem::Coins, 7);
    const int coins = store_->GetInt(keys::kCoins);
    OpenBox(2);
    TapObject("DailyRewardCanvas/Card/ClaimScreen/ClaimButton");
    EXPECT_EQ(store_->GetInt(keys::kCoins), coins + 7) << name;
    // The clock stands two hours past 09:00, so the repaired stamp reads 11:00.
    EXPECT_EQ(store_->GetString(keys::kLastRewardTime), "2026-12-20T11:00:00.0000000+00:00")
        << name;
    Launch();
    EXPECT_FALSE(Active("DailyRewardCanvas")) << name << ": claimed today";
  }
}

TEST_F(GiftSceneTest, TheTappedBoxPlaysNoPartInThePrize) {
  clock_.Set(kStampTime + hours(25));
  // Kept as values, because the reference OpenBox() returns does not outlast the next start.
  std::vector<std::pair<RewardItem, int>> prizes;
  for (int box = 0; box < 3; ++box) {
    // A kept draw would be shown again without a new one, and the three prizes would then agree
    // whatever the box did.
    store_->DeleteKey(keys::kDrawnGift);  // each start draws afresh
    // The same seed each time leaves the tapped box as the only difference between the rounds.
    LaunchWithStamp(kStamp, 99);
    const RewardData& prize = OpenBox(box);
    prizes.emplace_back(prize.rewardItem, prize.rewardCount);
    // The table is left sorted by the draw, largest weight first.
    const std::vector<RewardData>& table = Controller().rewards;
    for (size_t i = 1; i < table.size(); ++i) {
      EXPECT_GE(table[i - 1].Percent(), table[i].Percent()) << "entry " << i;
    }
  }
  EXPECT_EQ(prizes[0], prizes[1]);
  EXPECT_EQ(prizes[1], prizes[2]);
}

TEST_F(GiftSceneTest, ATableOverAHundredPercentKeepsTheBoxesClosed) {
  clock_.Set(kStampTime + hours(25));
  LaunchWithStamp(kStamp);
  DailyRewardController& c = Controller();
  c.rewards.clear();
  // Ten entries of 10 percent make exactly 100, so the half percent added below is what tips the
  // total to 100.5. The counts run from 10 to 19 and mark each entry's first position.
  for (int i = 0; i < 10; ++i) {
    RewardData r = OneEntry(RewardItem::Coins, 10 + i)[0];
    r.ProbabilityPercent = 10;
    c.rewards.push_back(r);
  }
  c.rewards[3].ProbabilityPercent = 10.5f;
  TapObject("DailyRewardCanvas/Card/GiftScreen/Gift1");
  // Longer than an opening takes, so a prize that was merely slow to appear would be seen.
  Seconds(1.5f);
  EXPECT_TRUE(engine::Log::Contains("Overall probability is greater than 1"));
  EXPECT_TRUE(Active("DailyRewardCanvas/Card/GiftScreen/Gift1"));
  EXPECT_TRUE(Active("DailyRewardCanvas/Card/GiftScreen/ChooseText"));
  EXPECT_FALSE(Active("DailyRewardCanvas/Card/ClaimScreen"));
  // Entry 3 had count 13 and now the largest weight, so sorting brings it to the front.
  EXPECT_EQ(c.rewards[0].rewardCount, 13) << "the table was sorted before the draw failed";
}

TEST_F(GiftSceneTest, LeavingBeforeTheClaimShowsTheSamePrizeAgain) {
  clock_.Set(kStampTime + hours(25));
  LaunchWithStamp(kStamp);
  const int coins = store_->GetInt(keys::kCoins);
  // A copy, since the starts below replace the controller and its table.
  const RewardData drawn = OpenBox(0);
  ASSERT_TRUE(Active("DailyRewardCanvas/Card/ClaimScreen"));
  const std::string shown = Text("DailyRewardCanvas/Card/ClaimScreen/RewardText");
  // The kept text is the kind, the count and the stamp the gift was due from. That stamp ties the
  // draw to one gift and lets a later start tell an old draw apart.
  EXPECT_EQ(store_->GetString(keys::kDrawnGift), std::string(ToString(drawn.rewardItem)) + " " +
                                                     std::to_string(drawn.rewardCount) + " " +
                                                     kStamp)
      << "kept at the draw";
  // The game is closed with the prize on screen, and started again with other random numbers:
  // however many times, the same prize waits, and nothing is paid or stamped before the claim.
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    Launch(seed);
    ASSERT_TRUE(Active("DailyRewardCanvas/Card/ClaimScreen")) << seed;
    EXPECT_FALSE(Active("DailyRewardCanvas/Card/GiftScreen")) << seed;
    EXPECT_EQ(Text("DailyRewardCanvas/Card/ClaimScreen/RewardText"), shown) << seed;
    // Each start loads its own pictures: the icon is the table's for that kind.
    engine::PictureRef icon;
    // Entries of one kind are expected to share an icon, so it does not matter which match the
    // loop ends on.
    for (const RewardData& entry : Controller().rewards) {
      if (entry.rewardItem == drawn.rewardItem) icon = entry.rewardIcon;
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(Find("DailyRewardCanvas/Card/ClaimScreen/GiftClaim")->Get<engine::Image>()->picture,
              icon)
        << seed;
    EXPECT_EQ(store_->GetString(keys::kLastRewardTime), kStamp);
    EXPECT_EQ(store_->GetInt(keys::kCoins), coins);
  }
  EXPECT_TRUE(engine::Log::Contains("is shown again"));
  TapObject("DailyRewardCanvas/Card/ClaimScreen/ClaimButton");
  // The shipped table is used here, so the prize may be a power, and then the coins stay as they
  // were.
  const int paid = drawn.rewardItem == RewardItem::Coins ? drawn.rewardCount : 0;
  EXPECT_EQ(store_->GetInt(keys::kCoins), coins + paid);
  EXPECT_FALSE(store_->HasKey(keys::kDrawnGift)) << "the claim ends the kept draw";
  EXPECT_EQ(store_->GetString(keys::kLastRewardTime), "2026-12-21T10:00:00.0000000+00:00");
  Launch();
  EXPECT_FALSE(Active("DailyRewardCanvas"));
}

TEST_F(GiftSceneTest, AKeptDrawOfAnotherDayOrDamagedIsNotShown) {
  struct Case {
    std::string kept;
    bool logged;  // damaged text is logged; a draw of a claimed day is simply old
  };
  // The first row is well formed but carries the stamp of the day before. The others lack the
  // stamp, name an unknown kind, or have a count that is negative, too large for an int or
  // followed by a letter.
  const Case cases[] = {
      {"Coins 100 2026-12-19T09:00:00.0000000+00:00", false},
      {"Coins 100", true},
      {"Gold 100 " + kStamp, true},
      {"Coins -5 " + kStamp, true},
      {"Coins 99999999999 " + kStamp, true},
      {"Coins 1x " + kStamp, true},
  };
  clock_.Set(kStampTime + hours(25));
  for (const Case& c : cases) {
    engine::Log::ClearRecent();
    // Written before the start, which is when a kept draw is looked at.
    store_->SetString(keys::kDrawnGift, c.kept);
    LaunchWithStamp(kStamp);
    ASSERT_TRUE(Active("DailyRewardCanvas")) << c.kept;
    EXPECT_TRUE(Active("DailyRewardCanvas/Card/GiftScreen/Gift0")) << c.kept << ": boxes to pick";
    EXPECT_FALSE(Active("DailyRewardCanvas/Card/ClaimScreen")) << c.kept;
    EXPECT_EQ(engine::Log::Contains("which is not a drawn prize"), c.logged) << c.kept;
  }
}

TEST_F(GiftSceneTest, AClaimAfterAnotherCopyClaimedPaysNothingAndKeepsItsStamp) {
  clock_.Set(kStampTime + hours(25));
  LaunchWithStamp(kStamp);
  Controller().rewards = OneEntry(RewardItem::Coins, 50);
  OpenBox(0);
  // Meanwhile a second copy of the game, started later, claims the same gift.
  const std::string later = "2026-12-21T11:30:00.0000000+00:00";
  store_->SetString(keys::kLastRewardTime, later);
  // An odd balance put in behind the controller's back: an added prize would show as 1284, and a
  // stale balance written back would show too.
  store_->SetInt(keys::kCoins, 1234);
  TapObject("DailyRewardCanvas/Card/ClaimScreen/ClaimButton");
  EXPECT_FALSE(Active("DailyRewardCanvas"));
  EXPECT_EQ(store_->GetString(keys::kLastRewardTime), later) << "the stamp never moves back";
  EXPECT_EQ(store_->GetInt(keys::kCoins), 1234) << "nothing is paid twice";
  EXPECT_TRUE(engine::Log::Contains("this gift was claimed elsewhere"));
}

TEST_F(GiftSceneTest, AGiftThatFallsDueWhileThePlayerIsAwayIsOfferedOnComingBack) {
  // An hour short of due. Half an hour away makes 23.5 hours, and two more make 25.5.
  clock_.Set(kStampTime + hours(23));
  LaunchWithStamp(kStamp);
  ASSERT_FALSE(Active("DailyRewardCanvas"));
  engine_->ApplicationPause(true);
  Frames(1);
  clock_.Advance(minutes(30));
  engine_->ApplicationPause(false);
  Frames(1);
  EXPECT_FALSE(Active("DailyRewardCanvas")) << "23.5 hours: not yet";
  engine_->ApplicationPause(true);
  Frames(1);
  clock_.Advance(hours(2));
  engine_->ApplicationPause(false);
  Frames(1);
  ASSERT_TRUE(Active("DailyRewardCanvas"));
  EXPECT_TRUE(Active("DailyRewardCanvas/Card/GiftScreen/Gift0"));
  // An open screen is left as it is by the next return.
  Controller().rewards = OneEntry(RewardItem::Coins, 5);
  const int coins = store_->GetInt(keys::kCoins);
  OpenBox(1);
  engine_->ApplicationPause(true);
  Frames(1);
  engine_->ApplicationPause(false);
  Frames(1);
  ASSERT_TRUE(Active("DailyRewardCanvas/Card/ClaimScreen"));
  TapObject("DailyRewardCanvas/Card/ClaimScreen/ClaimButton");
  EXPECT_EQ(store_->GetInt(keys::kCoins), coins + 5) << "paid once";
  // 25.5 hours after 09:00 on the 20th: the time of the return that opened the screen.
  EXPECT_EQ(store_->GetString(keys::kLastRewardTime), "2026-12-21T10:30:00.0000000+00:00");
  // A day later, still without leaving the menu: offered again, and its claim pays that prize.
  engine_->ApplicationPause(true);
  Frames(1);
  clock_.Advance(hours(24));
  engine_->ApplicationPause(false);
  Frames(1);
  ASSERT_TRUE(Active("DailyRewardCanvas"));
  // Another count than before, so paying the earlier prize again could not pass for this one.
  Controller().rewards = OneEntry(RewardItem::Coins, 9);
  OpenBox(0);
  TapObject("DailyRewardCanvas/Card/ClaimScreen/ClaimButton");
  // Were the claim action added a second time when the screen reopened, 9 would be paid twice and
  // the sum would be 23 instead of 14.
  EXPECT_EQ(store_->GetInt(keys::kCoins), coins + 5 + 9) << "one claim action, the prize shown";
}

TEST_F(GiftSceneTest, ADebugShiftBeyondTheClockIsRefusedWithALogLine) {
  struct Case {
    int hours;
    bool refused;
  };
  // The accepted rows are due on either side: 24 * 365 * 7000 is 61,320,000 hours, close to 7000
  // years ahead, and -48 with the one real hour gives -47, more than a day off.
  const Case cases[] = {
      {std::numeric_limits<int>::max(), true},
      {std::numeric_limits<int>::min(), true},
      {70'000'000, true},        // about the year 9012: fits the count, not the stamp's four digits
      {-20'000'000, true},       // before the year 1
      {24 * 365 * 7000, false},  // far, but a date the stamp can hold: the gift is due
      {-48, false},
  };
  // One hour is not due by itself, so the screen shows whether the shift was counted.
  clock_.Set(kStampTime + hours(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    engine::Log::ClearRecent();
    store_->SetInt(keys::kDebugTime, c.hours);
    LaunchWithStamp(kStamp);
    EXPECT_EQ(engine::Log::Contains("would take the clock outside the years 0001 to 9999"),
              c.refused);
    if (c.refused) {
      // A refused shift is dropped whole, not cut down to the nearest date that fits, which leaves
      // the one real hour.
      EXPECT_EQ(Controller().debugTime.count(), 0);
      EXPECT_TRUE(engine::Log::Contains(" Last claim was 1 hours ago."));
      EXPECT_FALSE(Active("DailyRewardCanvas"));
    } else {
      EXPECT_EQ(Controller().debugTime.count(), c.hours);
      EXPECT_TRUE(Active("DailyRewardCanvas"));
    }
  }
}

TEST_F(GiftSceneTest, BackInTheForegroundTheClaimIsStampedWithTheClockThen) {
  clock_.Set(kStampTime + hours(25));
  LaunchWithStamp(kStamp);
  Controller().rewards = OneEntry(RewardItem::Coins, 5);
  OpenBox(0);
  engine_->ApplicationPause(true);
  Frames(1);
  // Three hours on top of 25 give 13:00. The clock also moves between draw and claim in the coin
  // test, but without a pause, and there the stamp keeps the time of the start.
  clock_.Advance(hours(3));
  engine_->ApplicationPause(false);
  Frames(1);
  TapObject("DailyRewardCanvas/Card/ClaimScreen/ClaimButton");
  EXPECT_EQ(store_->GetString(keys::kLastRewardTime), "2026-12-21T13:00:00.0000000+00:00");
}

TEST_F(GiftSceneTest, AMissingEmptyOrBrokenPrizeTableOffersNoGiftAndSaysWhy) {
  struct Case {
    const char* json;
    const char* log;
  };
  // The unknown kind is skipped, which leaves that table with no entry, and 60 and 50 make 110
  // percent.
  const Case cases[] = {
      {R"({"rewards": []})", "the prize table is empty"},
      {"{not json", "prize table is malformed"},
      {R"({"rewards": [{"item": "Gold", "count": 5, "percent": 50}]})",
       "prize table: skipping a malformed entry"},
      {R"({"rewards": [{"item": "Coins", "count": 5, "percent": 60},
                       {"item": "Coins", "count": 9, "percent": 50}]})",
       "adds up to more than 100 %"},
      // A draw over no weight at all would always hand out the first prize.
      {R"({"rewards": [{"item": "Coins", "count": 500, "percent": 0},
                       {"item": "MagicalTile", "count": 1, "percent": 0}]})",
       "every weight is 0, so no prize can be drawn"},
  };
  // The gift is due in every case, so only the table can keep the screen closed.
  clock_.Set(kStampTime + hours(25));
  for (const Case& c : cases) {
    engine::Log::ClearRecent();
    // The file has to be in place before the start that reads it.
    UseRewardTable(c.json);
    LaunchWithStamp(kStamp);
    EXPECT_FALSE(Active("DailyRewardCanvas")) << c.json;
    EXPECT_TRUE(engine::Log::Contains(c.log)) << c.json;
    // Logged besides the table's own fault, so the log links the bad table to the gift that was
    // not shown.
    EXPECT_TRUE(engine::Log::Contains("a gift is due but")) << c.json;
  }
}

TEST_F(GiftSceneTest, TheShippedTableCanBeDrawnAndFitsTheEconomy) {
  clock_.Set(kStampTime + hours(25));
  LaunchWithStamp(kStamp);
  // A copy, because the draw at the end sorts the table it is given.
  std::vector<RewardData> table = Controller().rewards;
  ASSERT_FALSE(table.empty());
  float coinsShare = 0;
  for (const RewardData& r : table) {
    EXPECT_NE(r.rewardIcon, nullptr) << ToString(r.rewardItem);
    if (r.rewardItem == RewardItem::Coins) {
      coinsShare += r.ProbabilityPercent;
      EXPECT_LE(r.rewardCount, 100) << "about one level's reward";
    } else {
      EXPECT_LE(r.rewardCount, 2) << "power units are the rarer prize";
    }
  }
  EXPECT_GT(coinsShare, 50) << "coins are the usual prize";
  engine::Random random(1);
  // The draw reports false for a table it cannot use, such as one whose weights pass 100 percent.
  EXPECT_TRUE(DailyRewardController::ChoiceRandom(table, random));
}

}  // namespace
