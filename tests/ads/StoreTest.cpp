// The coin store on the real scenes: free coins from the menu and from the colour-flip scene, the
// one store object, the back key, and the game held while an advert covers it.
#include "tests/ads/AdsScene.h"

#include "engine/ui/Button.h"
#include "src/screens/FlipGameController.h"

namespace adstest {

using Store = AdsScene;

// The coins land the moment the video has run to its end, as the x2 and power videos pay: the
// claim screen shows them as earned and its button only closes.
TEST_F(Store, AFreeCoinVideoInTheMenuPaysFiftyOnceAtItsEndAndShowsItOnBothLabels) {
  PlayerData::SavePref(PlayerData::KeyCoins, 1000);
  OpenStore();
  EXPECT_EQ(Text("StoreCanvas/StoreCard/Balance/CoinText"), "1000");
  // Opened and closed several times: the video button keeps one binding.
  for (int i = 0; i < 3; ++i) {
    TapObject("StoreCanvas/StoreCard/FreeCoinsButton");
    EXPECT_TRUE(Active("FreeCoinScreen"));
    TapObject("FreeCoinScreen/Card/CloseFreeCoins");
    Seconds(0.6f);
    EXPECT_FALSE(Active("StoreCanvas"));
    OpenStore();
  }
  TapObject("StoreCanvas/StoreCard/FreeCoinsButton");
  VideoReady();
  TapObject("FreeCoinScreen/Card/ClaimAd");
  EXPECT_EQ(fake.shown[int(AdKind::Rewarded)], 1) << "one video per press";
  fake.WatchToEnd();
  Frames(1);
  ASSERT_TRUE(Active("ClaimFreeScreen"));
  EXPECT_FALSE(Active("FreeCoinScreen"));
  EXPECT_EQ(Coins(), 1050) << "paid when the video ends";
  EXPECT_EQ(Played("Audio/Coin-collect"), 1);
  EXPECT_EQ(Text("StoreCanvas/StoreCard/Balance/CoinText"), "1050");
  EXPECT_EQ(GameController::gcInstance->coinTxt->text, "1050");
  EXPECT_EQ(Text("ClaimFreeScreen/Card/Earned"), "You earned 50 coins!");
  EXPECT_EQ(Text("ClaimFreeScreen/Card/Claim/Label"), "OK");
  TapObject("ClaimFreeScreen/Card/Claim");
  EXPECT_EQ(Coins(), 1050) << "the button pays nothing more";
  EXPECT_EQ(Played("Audio/Coin-collect"), 1);
  EXPECT_FALSE(Active("StoreCanvas"));
  EXPECT_TRUE(fake.bannerVisible);
}

// Leaving the claim screen any other way than its button, or the game stopping there, keeps the
// coins: they were stored when the video ended.
TEST_F(Store, FreeCoinsStayPaidWhenTheClaimScreenIsLeftOtherwise) {
  const std::function<void()> leaves[] = {
      [this] { engine_->BackKey(); },
      [this] { StoreManager::instance->CloseCoinStore(); },
      [this] { engine_->LoadScene("Main"); },
  };
  int paid = 1000;
  for (const auto& leave : leaves) {
    PlayerData::SavePref(PlayerData::KeyCoins, paid);
    OpenStore();
    TapObject("StoreCanvas/StoreCard/FreeCoinsButton");
    VideoReady();
    TapObject("FreeCoinScreen/Card/ClaimAd");
    fake.WatchToEnd();
    Frames(1);
    ASSERT_TRUE(Active("ClaimFreeScreen"));
    leave();
    Seconds(0.6f);
    paid += StoreManager::kFreeCoins;
    EXPECT_EQ(Coins(), paid);
    // A fresh store read, as the next start would see it.
    EXPECT_EQ(store_->GetInt("Coins", -1), paid);
  }
}

TEST_F(Store, AVideoClosedEarlyOrNotReadyLeavesTheOfferOpenAndPaysNothing) {
  PlayerData::SavePref(PlayerData::KeyCoins, 300);
  OpenStore();
  TapObject("StoreCanvas/StoreCard/FreeCoinsButton");
  // Pressed before a video has loaded: the press must give a message and leave the offer usable,
  // as the second press below shows.
  TapObject("FreeCoinScreen/Card/ClaimAd");
  EXPECT_TRUE(engine::Log::Contains("Rewarded ad is not ready yet"));
  EXPECT_TRUE(engine::Log::Contains("No video available right now")) << "the player is told";
  VideoReady();
  TapObject("FreeCoinScreen/Card/ClaimAd");
  fake.CloseEarly();
  Frames(1);
  EXPECT_TRUE(Active("FreeCoinScreen"));
  EXPECT_FALSE(Active("ClaimFreeScreen"));
  EXPECT_EQ(Coins(), 300);
}

TEST_F(Store, EnteringTheMenuAgainKeepsTheFirstStore) {
  // Kept as a plain address to compare with later; it is not used to reach the store after the
  // scenes change.
  StoreManager* first = StoreManager::instance.get();
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 3; ++i) {
    engine_->LoadScene("Main");
    Frames(2);
  }
  EXPECT_EQ(StoreManager::instance.get(), first);
  int stores = 0;
  // Searches the roots of each loaded scene, because an object that outlives its scene need not
  // sit in the active one.
  for (engine::Scene* scene : engine_->loadedScenes()) {
    for (const auto& root : scene->roots()) stores += root->Get<StoreManager>() ? 1 : 0;
  }
  EXPECT_EQ(stores, 1);
}

TEST_F(Store, TheBackKeyWithTheStoreShowingOpensTheFreeCoinsInsteadOfLeaving) {
  OpenStore();
  engine_->BackKey();
  Frames(1);
  EXPECT_TRUE(Active("FreeCoinScreen"));
  PlayNormal(4);
  TapObject("PlayingCanvas/CoinPill");
  // The offer is hidden by hand, so that finding it active afterwards can only come from the
  // second back key.
  StoreManager::instance->freeCoinScreen->SetActive(false);
  engine_->BackKey();
  Frames(2);
  EXPECT_EQ(engine_->activeScene()->name(), "tavro");
  EXPECT_TRUE(Active("FreeCoinScreen"));
}

TEST_F(Store, FreeCoinsInThePlaySceneGoToTheStoreAndTheClockGoesOnFromWhereItStood) {
  PlayerData::SavePref(PlayerData::KeyCoins, 500);
  PlayNormal(4);
  Seconds(3);
  TapObject("PlayingCanvas/CoinPill");
  float shown = Timer::t;
  EXPECT_NEAR(shown, 3.0f, 0.1f);
  Seconds(2);
  EXPECT_FLOAT_EQ(Timer::t, shown) << "the clock stands while the store shows";
  TapObject("StoreCanvas/StoreCard/FreeCoinsButton");
  VideoReady();
  TapObject("FreeCoinScreen/Card/ClaimAd");
  fake.WatchToEnd();
  Frames(1);
  EXPECT_EQ(Coins(), 550) << "the store's coins, not a board reward";
  EXPECT_FLOAT_EQ(Timer::t, shown) << "the clock stands while the claim shows";
  TapObject("ClaimFreeScreen/Card/Claim");
  EXPECT_EQ(Coins(), 550);
  EXPECT_EQ(Text("PlayingCanvas/CoinPill/CoinText"), "550");
  EXPECT_FALSE(Active("StoreCanvas"));
  Seconds(1);
  EXPECT_NEAR(Timer::t, shown + 1, 0.1f);
}

TEST_F(Store, ClosingTheStoreInThePlaySceneResumesTheClockAfterHalfASecond) {
  PlayNormal(4);
  Seconds(2);
  TapObject("PlayingCanvas/CoinPill");
  float shown = Timer::t;
  // These four seconds must not appear in the clock afterwards.
  Seconds(4);
  TapObject("StoreCanvas/StoreCard/CloseStore");
  Seconds(0.3f);
  EXPECT_TRUE(Active("StoreCanvas")) << "the close waits half a second";
  Seconds(0.3f);
  EXPECT_FALSE(Active("StoreCanvas"));
  // The clock went on at the half second, a tenth before the look above.
  Seconds(1);
  // Had the clock resumed with the tap it would be 1.6 s on, well outside the tolerance.
  EXPECT_NEAR(Timer::t, shown + 1.1f, 0.05f);
}

TEST_F(Store, TheStoreOverALevelHoldsItsClockHandAndAtRestAsksForNoFrame) {
  PlayNormal(4);
  Seconds(2);
  const engine::Object* hand = FlipBoard::flipboardInstance->clockHand.get();
  ASSERT_NE(hand, nullptr);
  EXPECT_GT(engine_->IdleSeconds(), 0) << "a running clock wakes for its next change";
  TapObject("PlayingCanvas/CoinPill");
  Seconds(1);  // the store rises in, then rests
  const float held = hand->transform.rotation;
  Seconds(5);
  EXPECT_EQ(hand->transform.rotation, held) << "the hand stops with its clock";
  EXPECT_LT(engine_->IdleSeconds(), 0) << "nothing over the held level asks for a frame";
  TapObject("StoreCanvas/StoreCard/CloseStore");
  Seconds(1.5f);
  EXPECT_LT(hand->transform.rotation, held) << "the hand turns on with the clock";
}

TEST_F(Store, AnAdvertOnScreenHoldsTheClockAndTheSoundUntilItCloses) {
  PlayNormal(4);
  AdManager::Instance->firstInterstitialSeconds = 0;
  Seconds(1);
  float before = Timer::t;
  fake.FinishLoad(AdKind::Interstitial);
  Frames(1);
  AdManager::ShowInterstialAd();
  Frames(1);
  EXPECT_EQ(engine_->time().timeScale, 0.f);
  EXPECT_TRUE(audio.paused);
  Frames(120);
  EXPECT_NEAR(Timer::t, before, 0.05f);
  // Leaving the game and coming back while the advert shows does not start the clock.
  engine_->ApplicationPause(true);
  Frames(2);
  engine_->ApplicationPause(false);
  Frames(60);
  EXPECT_EQ(engine_->time().timeScale, 0.f);
  EXPECT_NEAR(Timer::t, before, 0.05f);
  fake.CloseEarly();
  Frames(1);
  EXPECT_EQ(engine_->time().timeScale, 1.f);
  EXPECT_FALSE(audio.paused);
  Seconds(1);
  EXPECT_NEAR(Timer::t, before + 1, 0.1f);
}

TEST_F(Store, TheDoubleRewardPaysTheLevelRewardAgainOnlyForAWholeVideo) {
  struct Case {
    const char* name;
    bool watched;
    // The balance expected at the end, including the 50 coins of the first clear: 50 + 50 for a
    // watched video, 50 alone otherwise.
    int paid;
    int coinSounds;
  } cases[] = {{"watched", true, 100, 1}, {"closed early", false, 50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerData::SavePref(PlayerData::KeyCoins, 0);
    // With a best time stored, the second round would no longer be a first clear and would not
    // earn its 50 coins.
    PlayerData::store->DeleteKey("ColorFlipLevel_besttime_4");
    PlayNormal(4);
    // Solves the board by giving each cell its target colour, then ends the game directly instead
    // of playing the moves.
    for (const auto& cell : board->flipCells) cell->currentcolor = cell->targetcolor;
    board->GameOver();
    ASSERT_TRUE(board->isGameOver);
    EXPECT_EQ(Coins(), 50) << "the first clear is stored with the solve";
    VideoReady();
    const int coinSounds = Played("Audio/Coin-collect");
    board->claimAd->Click();
    if (c.watched) {
      fake.WatchToEnd();
    } else {
      fake.CloseEarly();
    }
    Frames(1);
    EXPECT_EQ(Coins(), c.paid);
    EXPECT_EQ(Played("Audio/Coin-collect"), coinSounds + c.coinSounds);
    // A second payout of a watched offer, and leaving the board, add nothing.
    if (c.watched) board->CollectAdReward();
    board->ClaimCoin();
    EXPECT_EQ(Coins(), c.paid);
  }
}

TEST_F(Store, APowerUnitForAWholeVideo) {
  PlayerData::SavePref(PlayerData::KeyMagicalTilePower, 0);
  PlayNormal(4);
  TapObject("PowerButton3");
  VideoReady();
  TapObject("BuyPanel3/Card/AdButton");
  fake.WatchToEnd();
  Frames(1);
  // The default of -1 differs from both 0 and 1, so a missing entry cannot pass for a count.
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyMagicalTilePower, -1), 1);
  EXPECT_FALSE(board->PowerBuyPanels[3]->activeSelf());
}

}  // namespace adstest
