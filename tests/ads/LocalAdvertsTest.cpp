// The game's own advert service over the real overlay: loads on the unscaled clock, fill, the
// countdown and the payout at its end, the banner; and its settings file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "src/ads/AdvertOverlay.h"
#include "src/ads/AdvertSettings.h"
#include "src/ads/LocalAdverts.h"
#include "src/ads/rules/InterstitialCap.h"
#include "src/ads/rules/RetryDelay.h"
#include "src/layout/Adverts.h"
#include "src/layout/ClassWide.h"
#include "src/layout/Services.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/services/ActionEventDispatcher.h"
#include "tests/support/Frames.h"

namespace {

using engine::AdEvent;
using engine::AdKind;

class LocalAdvertsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    // Class-wide values outlive a test, so they are reset before and after each one; the banner
    // test below changes the catalogue text.
    layout::ResetClassWideValues();
    engine_.RegisterScene("Main", 0, [](engine::Scene&) {});
    engine_.LoadSceneNow("Main");
    // Indexed by kind: banner 0, interstitial 1, rewarded 2. The delays differ so that a test can
    // tell which kind became ready at which moment.
    settings.loadSeconds[0] = 1;
    settings.loadSeconds[1] = 2;
    settings.loadSeconds[2] = 3;
    settings.rewardedSeconds = 5;
    settings.interstitialSeconds = 4;
  }
  void TearDown() override { layout::ResetClassWideValues(); }

  // The service under test, listening to what it reports.
  LocalAdverts& Make() {
    // Tests that need other settings change them before calling this, as the no-fill test does.
    service = std::make_unique<LocalAdverts>(engine_, settings, layout::BuildAdvertOverlay);
    service->SetListener([this](const engine::AdNotification& n) { heard.push_back(n); });
    service->Initialise(nullptr);
    return *service;
  }
  // Real seconds in whole frames (the game clock may be stopped).
  void Seconds(float s) {
    // Adding a half rounds to the nearest frame, so a product just under a whole number does not
    // lose one: 3.1 s is 186 frames.
    Frames(int(s * 60 + 0.5f));
    // Notifications are queued until delivered, and heard fills here. Tests that act without
    // waiting call Deliver themselves.
    service->Deliver();
  }
  void Frames(int n) { testsupport::Frames(engine_, n); }
  int Heard(AdKind kind, AdEvent event) const {
    int n = 0;
    // The comparisons bind before the addition, so each matching notification adds 1.
    for (const auto& h : heard) n += h.kind == kind && h.event == event;
    return n;
  }
  AdvertOverlay& Overlay() const {
    // Neither lookup is checked, so the overlay must already exist: call this after Make.
    return *engine_.FindObject("AdvertOverlay")->Get<AdvertOverlay>();
  }

  engine::NullRenderBackend render_;
  engine::NullAudioBackend audio_;
  // Declared before service, which is built on it, so the engine is destroyed after the service.
  engine::Engine engine_{QUILTRA_RESOURCES, render_, audio_, 7};
  AdvertSettings settings;
  std::unique_ptr<LocalAdverts> service;
  std::vector<engine::AdNotification> heard;
};

TEST_F(LocalAdvertsTest, EachKindIsReadyAfterItsDelayEvenWithTheGameClockStopped) {
  LocalAdverts& ads = Make();
  engine_.time().timeScale = 0;  // an advert waits on real time, not on the game
  const AdKind kinds[] = {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded};
  // The three loads start together, so their delays run side by side and not one after another.
  for (AdKind k : kinds) ads.Load(k, "unit", {{"SIMULATOR"}});
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(engine::AdKindName(kinds[k]));
    float delay = settings.loadSeconds[k];
    // Stops a tenth of a second before this kind is due, taking off the time already waited. The
    // waits are 0.9, 0.8 and 0.8 s, each followed by 0.2 s, so the looks fall at 0.9 and 1.1, 1.9
    // and 2.1, then 2.9 and 3.1 s.
    Seconds(delay - 0.1f - (k ? settings.loadSeconds[k - 1] + 0.1f : 0));
    EXPECT_FALSE(ads.IsLoaded(kinds[k]));
    Seconds(0.2f);
    EXPECT_TRUE(ads.IsLoaded(kinds[k]));
    EXPECT_EQ(Heard(kinds[k], AdEvent::Loaded), 1);
  }
  EXPECT_TRUE(Overlay().banner->activeSelf()) << "a loaded banner shows itself";
  EXPECT_TRUE(engine::Log::Contains("test devices: SIMULATOR"));
}

TEST_F(LocalAdvertsTest, LoadsFailWithoutFillOrWhenMadeTo) {
  // A fill rate of 0 for rewarded videos makes the failure certain instead of a matter of chance.
  // It is still reported after the 3 s load delay.
  settings.fillRate[2] = 0;
  LocalAdverts& ads = Make();
  ads.Load(AdKind::Rewarded, "unit", {});
  Seconds(3.1f);
  EXPECT_FALSE(ads.IsLoaded(AdKind::Rewarded));
  ASSERT_EQ(Heard(AdKind::Rewarded, AdEvent::FailedToLoad), 1);
  EXPECT_EQ(heard.back().message, "No fill");

  // A failure asked for before the load starts hits that load, at once.
  ads.FailLoad(AdKind::Interstitial);
  ads.Load(AdKind::Interstitial, "unit", {});
  // No frame has passed since the load was asked for, so the failure must already be waiting in
  // the queue.
  ads.Deliver();
  EXPECT_EQ(Heard(AdKind::Interstitial, AdEvent::FailedToLoad), 1);
  EXPECT_EQ(heard.back().message, "Request failed");
  // Longer than the 2 s an interstitial takes to load, so a load still running would have filled
  // by now.
  Seconds(2.5f);
  EXPECT_FALSE(ads.IsLoaded(AdKind::Interstitial)) << "the failed load does not fill later";
}

TEST_F(LocalAdvertsTest, AVideoPaysAtTheEndOfItsCountdownAndWaitsForItsClose) {
  LocalAdverts& ads = Make();
  ads.Load(AdKind::Rewarded, "unit", {});
  Seconds(3.1f);
  ads.Show(AdKind::Rewarded);
  ads.Deliver();
  EXPECT_TRUE(ads.Showing());
  EXPECT_EQ(Heard(AdKind::Rewarded, AdEvent::Opening), 1);
  EXPECT_EQ(Heard(AdKind::Rewarded, AdEvent::Started), 1);
  EXPECT_TRUE(Overlay().screen->activeSelf());
  EXPECT_EQ(Overlay().countdown->text, "5");
  Seconds(2.05f);
  // 2.95 s are left and 3 is shown: the countdown rounds up, so 0 does not appear while time
  // remains.
  EXPECT_EQ(Overlay().countdown->text, "3");
  EXPECT_EQ(Heard(AdKind::Rewarded, AdEvent::Rewarded), 0);
  // 5.05 s in all, just past the 5 s the video runs.
  Seconds(3);
  EXPECT_EQ(Heard(AdKind::Rewarded, AdEvent::Rewarded), 1);
  EXPECT_TRUE(ads.Showing()) << "a finished video stays until closed";
  Overlay().close->Click();
  ads.Deliver();
  EXPECT_FALSE(ads.Showing());
  EXPECT_FALSE(Overlay().screen->activeSelf());
  EXPECT_EQ(Heard(AdKind::Rewarded, AdEvent::Closed), 1);
  EXPECT_FALSE(ads.IsLoaded(AdKind::Rewarded)) << "a shown video is used up";
}

TEST_F(LocalAdvertsTest, AVideoClosedBeforeItsEndPaysNothing) {
  LocalAdverts& ads = Make();
  ads.Load(AdKind::Rewarded, "unit", {});
  Seconds(3.1f);
  ads.Show(AdKind::Rewarded);
  // Half a second short of the 5 s end. The 2 s waited after the close go past that end, so a
  // countdown still running behind the closed screen would show up as a payout.
  Seconds(4.5f);
  Overlay().close->Click();
  Seconds(2);
  EXPECT_EQ(Heard(AdKind::Rewarded, AdEvent::Rewarded), 0);
  EXPECT_EQ(Heard(AdKind::Rewarded, AdEvent::Closed), 1);
}

TEST_F(LocalAdvertsTest, AnInterstitialClosesByItselfAndNothingShowsUnloaded) {
  LocalAdverts& ads = Make();
  // Asked for before any load; the same call after the load below does show.
  ads.Show(AdKind::Interstitial);
  EXPECT_FALSE(ads.Showing()) << "nothing loaded, nothing shown";
  ads.Load(AdKind::Interstitial, "unit", {});
  Seconds(2.1f);
  ads.Show(AdKind::Interstitial);
  EXPECT_TRUE(ads.Showing());
  // Past the 4 s an interstitial stays up, with no click on its close button.
  Seconds(4.1f);
  EXPECT_FALSE(ads.Showing());
  EXPECT_EQ(Heard(AdKind::Interstitial, AdEvent::Closed), 1);
}

TEST_F(LocalAdvertsTest, TheBannerHidesAndComesBack) {
  LocalAdverts& ads = Make();
  // The wish to hide is given before there is a banner and must outlast the load, which would
  // otherwise show it.
  ads.Hide(AdKind::Banner);
  ads.Load(AdKind::Banner, "unit", {});
  Seconds(1.1f);
  EXPECT_FALSE(Overlay().banner->activeSelf()) << "hidden before it loaded, it stays hidden";
  ads.Show(AdKind::Banner);
  EXPECT_TRUE(Overlay().banner->activeSelf());
}

// The catalogue is read again when the player picks a language, and says so by the language
// event of the scene then loaded; the banner on screen, which outlives every scene, follows in
// each.
TEST_F(LocalAdvertsTest, TheBannerShowsTheLanguageChosenWhileItIsUp) {
  // The scene gets services, and with them an event dispatcher, but neither a catalogue nor
  // adverts, so the texts set below are not read over.
  engine_.RegisterScene("Play", 1, [](engine::Scene& s) {
    layout::BuildServices(s, /*withCatalogue=*/false, /*withAdverts=*/false);
  });
  LocalAdverts& ads = Make();
  ads.Load(AdKind::Banner, "unit", {});
  Seconds(1.1f);
  ads.Show(AdKind::Banner);
  ASSERT_TRUE(Overlay().banner->activeSelf());
  for (const char* text : {"New in Quiltra", "Nouveau dans Quiltra", "Neu in Quiltra"}) {
    // A scene loads with the catalogue in another language (the menu reads it as it is created).
    const std::string atLoad = std::string(text) + " (as the scene loads)";
    ApplicationLanguage::Text_label_houseBanner = atLoad;
    engine_.LoadSceneNow("Play");  // a new scene, with its own event dispatcher
    Frames(1);
    EXPECT_EQ(Overlay().bannerText->text, atLoad);
    ApplicationLanguage::Text_label_houseBanner = text;
    // Fetched again in each pass, because every load of the scene brings its own dispatcher.
    ActionEventDispatcher* events = Singleton<ActionEventDispatcher>::InstanceAwake(engine_);
    ASSERT_NE(events, nullptr);
    events->PostEvent(ActionEnums::ActionID::RefreshLanguage, {});
    EXPECT_EQ(Overlay().bannerText->text, text);
  }
}

TEST(AdvertSettings, TheShippedFileReadsWithoutProblems) {
  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  engine::Resources resources(QUILTRA_RESOURCES, render, audio);
  std::vector<std::string> problems;
  AdvertSettings s = ParseAdvertSettings(*resources.LoadText("Data/adverts"), problems);
  // The message is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(s.rewardedUnit, "quiltra-house-rewarded");
  EXPECT_GE(s.testDevices.size(), 2u);
  EXPECT_EQ(s.cards, (std::vector<std::string>{"Patterns", "LightOut"}));
  EXPECT_EQ(s.interstitialGapSeconds, 120);
  // The same limits that the wrapper's own test expects of AdManager: 120 s apart, none in the
  // first 60 s.
  EXPECT_EQ(s.firstInterstitialSeconds, 60);
}

TEST(AdvertSettings, ABrokenFieldKeepsItsDefaultAndIsNamed) {
  const AdvertSettings defaults;
  // Each text breaks one thing: the document itself, a type, an empty name or list, or a range.
  // The ranges have two ends, since a fill rate of 1.5 and a wait of 1e9 s are refused as well as
  // negative numbers. An empty object is no problem at all.
  struct Case {
    const char* text;
    const char* named;  // in the first problem; "" for none
  } cases[] = {
      {"not json", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"units": 7})", "units"},
      {R"({"units": {"banner": ""}})", "banner"},
      {R"({"fillRate": {"rewarded": 1.5}})", "rewarded"},
      {R"({"loadSeconds": {"banner": "soon"}})", "banner"},
      {R"({"rewardedSeconds": -3})", "rewardedSeconds"},
      {R"({"testDevices": []})", "testDevices"},
      {R"({"cards": "Patterns"})", "cards"},
      {R"({"interstitialGapSeconds": -1})", "interstitialGapSeconds"},
      {R"({"interstitialGapSeconds": "often"})", "interstitialGapSeconds"},
      {R"({"firstInterstitialSeconds": 1e9})", "firstInterstitialSeconds"},
      {"{}", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> problems;
    AdvertSettings s = ParseAdvertSettings(c.text, problems);
    // An empty name starts with the terminating zero, which marks the case that expects no
    // problem.
    if (*c.named) {
      // Must stop the test here, since the next line reads the first problem.
      ASSERT_FALSE(problems.empty());
      EXPECT_NE(problems.front().find(c.named), std::string::npos) << problems.front();
    } else {
      EXPECT_TRUE(problems.empty());
    }
    EXPECT_EQ(s.bannerUnit, defaults.bannerUnit);
    EXPECT_EQ(s.fillRate[2], defaults.fillRate[2]);
    EXPECT_EQ(s.loadSeconds[0], defaults.loadSeconds[0]);
    EXPECT_EQ(s.rewardedSeconds, defaults.rewardedSeconds);
    EXPECT_EQ(s.testDevices, defaults.testDevices);
    EXPECT_EQ(s.cards, defaults.cards);
    EXPECT_EQ(s.interstitialGapSeconds, defaults.interstitialGapSeconds);
    EXPECT_EQ(s.firstInterstitialSeconds, defaults.firstInterstitialSeconds);
  }
}

TEST(AdvertSettings, GoodFieldsBesideABadOneAreKept) {
  std::vector<std::string> problems;
  // The bad value sits beside a good one in fillRate and ahead of interstitialSeconds, so neither
  // its neighbour nor what follows may be dropped. The rewarded rate falls back to its default of
  // 1.
  AdvertSettings s = ParseAdvertSettings(
      R"({"units": {"rewarded": "r-1"}, "fillRate": {"banner": 0.5, "rewarded": "x"},
          "interstitialSeconds": 7})",
      problems);
  EXPECT_EQ(problems.size(), 1u);
  EXPECT_EQ(s.rewardedUnit, "r-1");
  EXPECT_FLOAT_EQ(s.fillRate[0], 0.5f);
  EXPECT_FLOAT_EQ(s.fillRate[2], 1.0f);
  EXPECT_FLOAT_EQ(s.interstitialSeconds, 7.0f);
}

TEST(InterstitialCap, NoneEarlyInTheSessionNorSoonAfterTheLast) {
  struct Case {
    double session;
    std::optional<double> sinceLast;
    bool mayShow;
  };
  // Both limits are inclusive: 60 s into the session and 120 s after the last are enough, 59.9 and
  // 119.9 are not. No value for the last means none has shown yet. The 30 s case shows that a long
  // gap does not excuse an early session.
  const Case cases[] = {
      {0, std::nullopt, false}, {59.9, std::nullopt, false},
      {60, std::nullopt, true}, {600, std::nullopt, true},
      {600, 0.0, false},        {600, 119.9, false},
      {600, 120.0, true},       {600, 1e6, true},
      {30, 500.0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InterstitialMayShow(c.session, c.sinceLast, 120, 60), c.mayShow)
        << c.session << " s in, " << c.sinceLast.value_or(-1) << " s since the last";
  }
  EXPECT_TRUE(InterstitialMayShow(0, 0.0, 0, 0)) << "a cap of zero lets every one show";
}

TEST(RetryDelay, DoublesFromFiveSecondsUpToTwoMinutes) {
  // The wait is 5 s doubled for each failure after the first: five failures give 5 * 16 = 80. Six
  // would give 160 and are held at 120. No failures count as one, and 40 checks that a large count
  // still ends at the ceiling.
  const std::pair<int, float> cases[] = {{0, 5},  {1, 5},   {2, 10},  {3, 20},
                                         {5, 80}, {6, 120}, {40, 120}};
  for (const auto& [failures, seconds] : cases)
    EXPECT_FLOAT_EQ(RetryDelaySeconds(failures), seconds) << failures;
}

}  // namespace
