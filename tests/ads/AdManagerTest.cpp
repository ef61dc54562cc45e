// The advert wrapper over the hand-driven advert service: what it asks for, what it logs, and who
// a finished video pays.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/services/Adverts.h"
#include "src/ads/AdManager.h"

namespace {

using engine::AdKind;

// Stands for a screen that asks for a video: it counts what it was paid.
class Asker : public engine::ComponentOf<Asker> {
 public:
  int paid = 0;
  RewardSink Sink() {
    // The callback holds a handle and tests it before counting, so it does not rely on the asker
    // still being there when the video ends.
    engine::Handle<Asker> self(this);
    return {engine::Handle<engine::Component>(this), [self] {
              if (self) ++self->paid;
            }};
  }
};

class AdManagerTest : public ::testing::Test {
 protected:
  // The order matters: the static instance left by an earlier test is dropped first, and the fake
  // service is installed before the menu loads, so the requests the wrapper makes as it starts
  // land in fake_.loads. The closing frame lets that start happen.
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    AdManager::ResetInstance();
    engine_.SetAdverts(&fake_);
    // Build indices as in the game: the menu 0, the colour-flip scene 1, light out 2.
    engine_.RegisterScene("Main", 0, [](engine::Scene& scene) {
      AdManager& ads = scene.CreateRoot("Adverts").Add<AdManager>();
      // Keeps the wrapper across scene loads; the tests that change scene still show adverts
      // through it.
      ads._IsPersistent = true;
      ads.units = {"unit-banner", "unit-interstitial", "unit-rewarded", {"SIMULATOR", "dev-1"}};
      scene.CreateRoot("Menu").Add<Asker>();
    });
    engine_.RegisterScene("tavro", 1,
                          [](engine::Scene& scene) { scene.CreateRoot("Board").Add<Asker>(); });
    engine_.RegisterScene("Invert", 2, [](engine::Scene&) {});
    engine_.LoadSceneNow("Main");
    Frames(1);
  }
  void TearDown() override { AdManager::ResetInstance(); }

  // Each step is a sixtieth of a second, so 60 frames make one second for the interstitial limits.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(1.f / 60.f);
  }
  Asker* FindAsker(const char* name) {
    engine::Object* o = engine_.FindObject(name);
    return o ? o->Get<Asker>() : nullptr;
  }
  int LoadsOf(AdKind kind) const {
    int n = 0;
    // The comparison adds 1 for a load of that kind and 0 for another.
    for (const auto& call : fake_.loads) n += call.kind == kind;
    return n;
  }
  // A rewarded video loaded and reported.
  void LoadVideo() {
    // The finished load reaches the wrapper through the frame loop, hence the frame after it.
    fake_.FinishLoad(AdKind::Rewarded);
    Frames(1);
  }

  // The engine takes references to the backends and a pointer to the fake, so it is declared last:
  // members are destroyed in reverse order, and the engine goes before what it points to.
  engine::NullRenderBackend render_;
  engine::NullAudioBackend audio_;
  engine::FakeAdverts fake_;
  engine::Engine engine_{QUILTRA_RESOURCES, render_, audio_, 7};
};

TEST_F(AdManagerTest, StartAsksForBannerInterstitialAndVideoNamingTheTestDevices) {
  ASSERT_EQ(fake_.loads.size(), 3u);
  EXPECT_TRUE(fake_.initialised);
  const AdKind kinds[] = {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded};
  const char* units[] = {"unit-banner", "unit-interstitial", "unit-rewarded"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(fake_.loads[i].kind, kinds[i]);
    EXPECT_EQ(fake_.loads[i].unitId, units[i]);
    EXPECT_EQ(fake_.loads[i].request.testDevices, (std::vector<std::string>{"SIMULATOR", "dev-1"}));
  }
}

TEST_F(AdManagerTest, EnteringTheMenuAgainKeepsOneWrapperAndAsksNothingMore) {
  // The scene builder adds another AdManager each time the menu loads. The instance must still be
  // the first one, and the count of three shows that the newcomer requested no adverts of its own.
  AdManager* first = AdManager::Instance.get();
  engine_.LoadScene("Main");
  Frames(2);
  EXPECT_EQ(AdManager::Instance.get(), first);
  EXPECT_EQ(fake_.loads.size(), 3u);
}

TEST_F(AdManagerTest, AVideoPaysOnlyWhenWatchedToItsEndAndTheNextOneLoads) {
  struct Case {
    const char* name;
    bool toTheEnd;
    int paid;
  } cases[] = {{"watched", true, 1}, {"closed early", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Asker* menu = FindAsker("Menu");
    ASSERT_NE(menu, nullptr);
    // Both cases use the same menu asker, so the payment from the watched video is cleared before
    // the one closed early.
    menu->paid = 0;
    LoadVideo();
    // Counted after this video has loaded, so the one extra load expected below can come from
    // nothing but the close. The first pass goes from 1 to 2, the second from 2 to 3.
    int loadsBefore = LoadsOf(AdKind::Rewarded);
    AdManager::ShowRewardedAd(menu->Sink());
    EXPECT_TRUE(engine::Log::Contains("Rewarded ad is ready"));
    EXPECT_TRUE(fake_.Showing());
    if (c.toTheEnd) {
      fake_.WatchToEnd();
    } else {
      fake_.CloseEarly();
    }
    EXPECT_EQ(menu->paid, 0) << "notifications wait for the frame loop";
    Frames(1);
    EXPECT_EQ(menu->paid, c.paid);
    EXPECT_TRUE(engine::Log::Contains("HandleRewardBasedVideoClosed event received"));
    EXPECT_EQ(LoadsOf(AdKind::Rewarded), loadsBefore + 1) << "closing starts the next load";
  }
}

TEST_F(AdManagerTest, ASecondAskBeforeTheNextLoadIsNotReadyAndPaysNothing) {
  Asker* menu = FindAsker("Menu");
  LoadVideo();
  AdManager::ShowRewardedAd(menu->Sink());
  fake_.WatchToEnd();
  Frames(1);
  // Closing the first video has asked for another, but nothing finishes that load. The log is
  // cleared because the first ask wrote the "is ready" line that must be absent after the second.
  engine::Log::ClearRecent();
  AdManager::ShowRewardedAd(menu->Sink());
  EXPECT_TRUE(engine::Log::Contains("Rewarded ad is not ready yet"));
  EXPECT_FALSE(engine::Log::Contains("Rewarded ad is ready"));
  EXPECT_FALSE(fake_.Showing());
  EXPECT_EQ(fake_.shown[int(AdKind::Rewarded)], 1);
  EXPECT_EQ(menu->paid, 1);
}

TEST_F(AdManagerTest, AVideoAskedForInOneSceneThatEndsInAnotherPaysNobody) {
  // The asker lives on across scenes, so only the scene change can stop the payout.
  engine::Object& keeper = engine_.activeScene()->CreateRoot("Keeper");
  Asker& asker = keeper.Add<Asker>();
  engine_.KeepAcrossLoads(keeper);
  LoadVideo();
  AdManager::ShowRewardedAd(asker.Sink());
  engine_.LoadScene("Invert");
  // This frame carries out the scene change while the video is still showing, so its end arrives
  // in build index 2 although it was asked for in 0.
  Frames(1);
  fake_.WatchToEnd();
  Frames(1);
  EXPECT_EQ(asker.paid, 0);
  EXPECT_EQ(engine_.activeScene()->buildIndex(), 2);
}

TEST_F(AdManagerTest, AVideoWhoseAskerIsGonePaysNothing) {
  // Asking and ending both happen in a scene with build index 1, so comparing indices could not
  // tell them apart. The rebuilt board has an asker of its own, which must not receive the payment
  // of the one before it.
  engine_.LoadScene("tavro");
  Frames(1);
  Asker* board = FindAsker("Board");
  ASSERT_NE(board, nullptr);
  LoadVideo();
  AdManager::ShowRewardedAd(board->Sink());
  engine_.LoadScene("tavro");  // the board is rebuilt; the one that asked is gone
  Frames(1);
  fake_.WatchToEnd();
  Frames(1);
  Asker* rebuilt = FindAsker("Board");
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->paid, 0);
}

TEST_F(AdManagerTest, TheInterstitialShowsOnlyWhenLoadedAndAFreshOneLoadsAfterEachClose) {
  // With both limits at zero, whether an advert has loaded is the one thing left to decide if it
  // shows.
  AdManager::Instance->firstInterstitialSeconds = 0;
  AdManager::Instance->interstitialGapSeconds = 0;
  AdManager::ShowInterstialAd();
  EXPECT_EQ(fake_.shown[int(AdKind::Interstitial)], 0);
  EXPECT_FALSE(engine::Log::Contains("Intertial Ad"));

  fake_.FinishLoad(AdKind::Interstitial);
  Frames(1);
  AdManager::ShowInterstialAd();
  EXPECT_EQ(fake_.shown[int(AdKind::Interstitial)], 1);
  EXPECT_TRUE(engine::Log::Contains("Intertial Ad"));
  fake_.CloseEarly();
  Frames(1);
  // One load from the start and one from the close.
  EXPECT_EQ(LoadsOf(AdKind::Interstitial), 2);

  // Until the replacement has loaded, asking shows nothing.
  AdManager::ShowInterstialAd();
  EXPECT_EQ(fake_.shown[int(AdKind::Interstitial)], 1);
}

TEST_F(AdManagerTest, InterstitialsWaitForTheSessionsFirstMinuteThenTwoMinutesApart) {
  // The shipped settings hold the cap.
  EXPECT_EQ(AdManager::Instance->firstInterstitialSeconds, 60);
  EXPECT_EQ(AdManager::Instance->interstitialGapSeconds, 120);
  // Waits, makes sure an advert is loaded, offers it, and tells from the shown count whether it
  // appeared. A shown advert is closed, and the close delivered, so the next step can load
  // another. The extra frames put the real time slightly past the sum of the waits.
  auto offerAfter = [&](float seconds) {
    Frames(int(seconds * 60));
    fake_.FinishLoad(AdKind::Interstitial);
    Frames(1);
    const int before = fake_.shown[int(AdKind::Interstitial)];
    AdManager::ShowInterstialAd();
    const bool shown = fake_.shown[int(AdKind::Interstitial)] > before;
    if (shown) {
      fake_.CloseEarly();
      Frames(1);
    }
    return shown;
  };
  struct Step {
    float wait;  // seconds before the offer
    bool shown;
  };
  // The waits add up: 58 s is refused and 61 s shows. Counted from that one, 30 s and 118 s are
  // refused and 120 s shows. Refused offers do not restart the gap, or the 2 s step would fail.
  const Step steps[] = {
      {1, false},   // the session's first seconds
      {57, false},  // still inside its first minute
      {3, true},    // a minute in
      {30, false},  // half a minute after it
      {88, false},  // just under two minutes after it
      {2, true},    // two minutes after it
      {400, true},  // long after
      {120.5f, true},
  };
  // Used in the failure message alone; it leaves out the extra frames of each offer, hence
  // "about".
  float at = 0;
  for (const Step& s : steps) {
    at += s.wait;
    EXPECT_EQ(offerAfter(s.wait), s.shown) << "at about " << at << " s";
  }
  EXPECT_TRUE(engine::Log::Contains("Interstitial held"));
}

TEST_F(AdManagerTest, TheBannerHidesAndShowsOnRequest) {
  // The fake changes bannerVisible within these calls, so no frame is stepped between them.
  fake_.FinishLoad(AdKind::Banner);
  EXPECT_TRUE(fake_.bannerVisible);
  AdManager::HideBannerAd();
  EXPECT_FALSE(fake_.bannerVisible);
  AdManager::ShowBannerAd();
  EXPECT_TRUE(fake_.bannerVisible);
}

// No SetAdverts call here: the wrapper starts with no service installed. The fixture is not used,
// so the static instance is reset by hand at both ends.
TEST(AdManagerWithoutService, EveryRequestIsHarmlessAndNoVideoIsReady) {
  engine::Log::SetQuiet(true);
  engine::Log::ClearRecent();
  AdManager::ResetInstance();
  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  engine::Engine engine{QUILTRA_RESOURCES, render, audio, 7};
  engine.RegisterScene("Main", 0,
                       [](engine::Scene& scene) { scene.CreateRoot("Adverts").Add<AdManager>(); });
  engine.LoadSceneNow("Main");
  engine.Step(1.f / 60.f);
  // These three have nothing to check afterwards; getting past them without a crash is the test.
  AdManager::HideBannerAd();
  AdManager::ShowBannerAd();
  AdManager::ShowInterstialAd();
  bool paid = false;
  // The sink has no owner component, but its callback would set paid if it ran, so false shows
  // that it was not called.
  AdManager::ShowRewardedAd({nullptr, [&paid] { paid = true; }});
  EXPECT_FALSE(paid);
  EXPECT_TRUE(engine::Log::Contains("Rewarded ad is not ready yet"));
  AdManager::ResetInstance();
}

}  // namespace
