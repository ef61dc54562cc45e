// The invitation card after a first win: who gets it, when it rises over the menu, and that each
// way of answering it is stored once and for all.
#include "tests/support/GameScene.h"

#include <functional>
#include <string>

#include "engine/services/Adverts.h"
#include "engine/ui/KeyFocus.h"
#include "src/ads/AdManager.h"
#include "src/ads/StoreManager.h"
#include "src/profile/Keys.h"
#include "src/screens/GameController.h"
#include "src/services/Contains.h"

namespace {

const char* const kCard = "InvitationCanvas/InvitationScreen";

// What the player's system says about notifications. Provisional: shown (quietly) before any
// question, which may still be put, as some phones do.
enum class System { Desktop, NotAsked, Granted, Denied, Provisional };

class InvitationCardTest : public testsupport::GameScene {
 protected:
  InvitationCardTest() : GameScene("invitation-card") {}

  void BeforeScenes(engine::Engine& engine) override { engine.SetAdverts(&adverts); }

  // A returning player's start on this store, with the system as given.
  void Start(System system) {
    Launch();
    system_ = system;
    asked = 0;
    answer = {};
    engine::SystemActions& actions = engine_->system();
    if (system != System::Desktop) {
      actions.notificationsAllowed = [this] {
        return system_ == System::Granted || system_ == System::Provisional;
      };
      actions.notificationsAskable = [this] {
        return system_ == System::NotAsked || system_ == System::Provisional;
      };
    }
    actions.askNotifications = [this](std::function<void()> answered) {
      ++asked;
      answer = std::move(answered);
    };
    PlayerData::SavePref(keys::kFirstDownload, 1);
    engine_->LoadSceneNow("Main");
  }
  // The player's answer to the system's question.
  void Answer(System now) {
    system_ = now;
    if (answer) std::exchange(answer, {})();
  }
  bool Shown() const { return Active(kCard); }
  bool Stored(const std::string& key) const { return store_->HasKey(key); }
  GameController& Menu() const { return *GameController::gcInstance.get(); }

  engine::FakeAdverts adverts;
  int asked = 0;
  std::function<void()> answer;

 private:
  System system_ = System::Desktop;
};

// Only a player who has won, where the system would still put the question, and who has not
// answered it any other way.
TEST_F(InvitationCardTest, ComesOnlyToAWinnerWhoseSystemWouldStillAsk) {
  const struct Case {
    const char* name;
    System system;
    std::function<void(engine::PrefStore&)> stored;
    bool shown;
    bool damaged = false;  // said in the log
  } cases[] = {
      {"after a win, in a browser that has not asked yet", System::NotAsked,
       [](engine::PrefStore& s) { s.SetInt(keys::kFirstWin, 1); }, true},
      {"before any win", System::NotAsked, [](engine::PrefStore&) {}, false},
      {"on a desktop, which shows them unasked", System::Desktop,
       [](engine::PrefStore& s) { s.SetInt(keys::kFirstWin, 1); }, false},
      {"allowed already", System::Granted,
       [](engine::PrefStore& s) { s.SetInt(keys::kFirstWin, 1); }, false},
      {"allowed before any question", System::Provisional,
       [](engine::PrefStore& s) { s.SetInt(keys::kFirstWin, 1); }, false},
      {"refused already: asking again would not reach the player", System::Denied,
       [](engine::PrefStore& s) { s.SetInt(keys::kFirstWin, 1); }, false},
      {"the switch turned off", System::NotAsked,
       [](engine::PrefStore& s) {
         s.SetInt(keys::kFirstWin, 1);
         s.SetInt(keys::kIsNotificationOn, 0);
       },
       false},
      {"the switch turned on (and asked)", System::NotAsked,
       [](engine::PrefStore& s) {
         s.SetInt(keys::kFirstWin, 1);
         s.SetInt(keys::kIsNotificationOn, 1);
       },
       false},
      {"answered once", System::NotAsked,
       [](engine::PrefStore& s) {
         s.SetInt(keys::kFirstWin, 1);
         s.SetInt(keys::kInvitationCardSeen, 1);
       },
       false},
      {"a damaged mark: never a nag", System::NotAsked,
       [](engine::PrefStore& s) {
         s.SetInt(keys::kFirstWin, 1);
         s.SetString(keys::kInvitationCardSeen, "garbled");
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearRecent();
    store_->DeleteAll();
    c.stored(*store_);
    Start(c.system);
    Seconds(2);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(asked, 0) << "the card itself asks nothing until it is answered";
    EXPECT_EQ(
        Logged(
            "invitation card: \"InvitationCardSeen\" holds \"garbled\", not 1; it counts as set"),
        c.damaged ? 1 : 0);
  }
}

// Whichever way it is answered, the answer is stored with the mark, and the card never comes
// back: not in this run, not after a restart.
TEST_F(InvitationCardTest, EachAnswerIsStoredOnceAndTheCardNeverReturns) {
  const struct Case {
    const char* name;
    const char* button;  // none: the back key
    int asked;
    bool storedOn;  // the switch stored on; otherwise never touched
  } cases[] = {
      {"remind me", "InvitationScreen/Card/RemindMeButton", 1, true},
      {"not now", "InvitationScreen/Card/NotNowButton", 0, false},
      {"the back key", nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_->DeleteAll();
    store_->SetInt(keys::kFirstWin, 1);
    Start(System::NotAsked);
    Seconds(1);
    ASSERT_TRUE(Shown());
    if (c.button) {
      TapObject(c.button);
    } else {
      engine_->BackKey();
      Frames(1);
    }
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(store_->GetInt(keys::kInvitationCardSeen, 0), 1);
    EXPECT_EQ(Stored(keys::kIsNotificationOn), c.storedOn);
    if (c.storedOn) {
      EXPECT_EQ(store_->GetInt(keys::kIsNotificationOn, 0), 1);
    }
    // A second answer while it sinks away changes nothing.
    engine_->BackKey();
    Frames(1);
    EXPECT_EQ(asked, c.asked);
    Seconds(0.3f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Active("ExitGameScreen")) << "the key went to the card, not to the exit dialog";
    // The menu again, then a restart on the same store: the question is still open in the
    // system (the player answered "later", or was never asked), yet the card stays away.
    engine_->LoadScene("Main");
    Seconds(2);
    EXPECT_FALSE(Shown());
    Start(System::NotAsked);
    Seconds(2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(asked, 0);
  }
}

// "Remind me" asks the system, and the settings switch shows the player's answer.
TEST_F(InvitationCardTest, RemindMeAsksAndTheSwitchShowsTheAnswer) {
  for (System reply : {System::Granted, System::Denied}) {
    const bool yes = reply == System::Granted;
    SCOPED_TRACE(yes ? "allowed" : "refused");
    store_->DeleteAll();
    store_->SetInt(keys::kFirstWin, 1);
    Start(System::NotAsked);
    Seconds(1);
    TapObject("InvitationScreen/Card/RemindMeButton");
    ASSERT_EQ(asked, 1);
    EXPECT_TRUE(engine::Log::Contains("notifications: the system is asked"));
    Answer(reply);
    Seconds(0.3f);
    Menu().OnClick_Setting();
    Seconds(0.5f);
    EXPECT_TRUE(Contains::IsNotificationOn());
    EXPECT_EQ(Menu().NotificationSwitchOn(), yes);
  }
}

// The card rises only over a free menu: not while a panel, the daily gift's card, the coin store
// or an advert shows; something that comes over it puts it away unanswered, and it rises again
// once the menu is free.
TEST_F(InvitationCardTest, RisesOnlyOverAFreeMenu) {
  store_->SetInt(keys::kFirstWin, 1);
  Start(System::NotAsked);
  Frames(1);
  Menu().OnClick_Setting();
  Seconds(2);
  EXPECT_FALSE(Shown()) << "over the settings";
  Menu().OnClick_CloseSettingScreen();
  Seconds(0.4f);
  EXPECT_FALSE(Shown()) << "the menu is looked at first";
  Seconds(0.6f);
  EXPECT_TRUE(Shown());

  // Something over the card (the coin store, as a script might open it) puts it away unanswered.
  Menu().OpenCoinStore();
  Frames(2);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Stored(keys::kInvitationCardSeen));
  StoreManager::instance->CloseCoinStore();
  Seconds(2);
  EXPECT_TRUE(Shown()) << "back once the store has gone";

  // A full-screen advert over the menu holds it back too.
  TapObject("InvitationScreen/Card/NotNowButton");
  store_->DeleteKey(keys::kInvitationCardSeen);
  Start(System::NotAsked);
  adverts.FinishLoad(engine::AdKind::Rewarded);
  Frames(1);
  AdManager::ShowRewardedAd({engine::Handle<engine::Component>(&Menu()), [] {}});
  ASSERT_TRUE(AdManager::Showing());
  // The advert holds the game's clock: frames, not game seconds.
  Frames(120);
  EXPECT_FALSE(Shown()) << "over an advert";
  adverts.CloseEarly();
  Seconds(2);
  EXPECT_TRUE(Shown());
}

// A window or a page draws no frame while nothing on screen moves or waits: the card still rises
// once what covered the menu has gone, with no touch to wake the loop.
TEST_F(InvitationCardTest, RisesOverAMenuAtRestWithoutATouch) {
  const struct Case {
    const char* name;
    bool covers;  // something stands over the menu until `close`
    std::function<void()> before, open, close;
  } cases[] = {
      {"nothing over the menu", false, [] {}, [] {}, [] {}},
      {"the settings closed", true, [] {}, [this] { Menu().OnClick_Setting(); },
       [this] { Menu().OnClick_CloseSettingScreen(); }},
      {"the coin store closed", true, [] {}, [this] { Menu().OpenCoinStore(); },
       [] { StoreManager::instance->CloseCoinStore(); }},
      {"the daily gift claimed", true,
       [this] {
         store_->SetInt(keys::kFirstInstall, 1);
         store_->SetString(keys::kLastRewardTime, "2024-05-01T09:30:00.0000000+02:00");
       },
       [this] {
         TapObject("Gift0");
         Seconds(1.3f);
       },
       [this] { TapObject("ClaimButton"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_->DeleteAll();
    store_->SetInt(keys::kFirstWin, 1);
    c.before();
    Start(System::NotAsked);
    Frames(1);
    c.open();
    Seconds(2);
    if (c.covers) {
      ASSERT_FALSE(Shown());
    }
    c.close();
    Frames(1);
    testsupport::SecondsAsTheLoopSleeps(*engine_, 3);
    EXPECT_TRUE(Shown());
  }
}

// The daily gift, which waits for its answer at the menu's start, comes first.
TEST_F(InvitationCardTest, TheDailyGiftComesFirst) {
  store_->SetInt(keys::kFirstWin, 1);
  store_->SetInt(keys::kFirstInstall, 1);
  store_->SetString(keys::kLastRewardTime, "2024-05-01T09:30:00.0000000+02:00");
  Start(System::NotAsked);
  Seconds(2);
  ASSERT_TRUE(Active("DailyRewardCanvas"));
  EXPECT_FALSE(Shown());
  TapObject("Gift0");
  Seconds(1.3f);
  TapObject("ClaimButton");
  Seconds(0.5f);
  ASSERT_FALSE(Active("DailyRewardCanvas"));
  Seconds(1);
  EXPECT_TRUE(Shown());
}

// Keys play the card as they play any panel: the ring stays on its two answers, Enter presses.
TEST_F(InvitationCardTest, KeysReachOnlyItsAnswers) {
  store_->SetInt(keys::kFirstWin, 1);
  Start(System::NotAsked);
  Seconds(1);
  ASSERT_TRUE(Shown());
  engine::Object* remind = Find("InvitationScreen/Card/RemindMeButton");
  engine::Object* notNow = Find("InvitationScreen/Card/NotNowButton");
  ASSERT_TRUE(remind && notNow);
  engine::KeyFocus* ring = engine_->FindComponent<engine::KeyFocus>();
  ASSERT_NE(ring, nullptr);
  for (int press = 0; press < 4; ++press) {
    engine_->KeyDown(engine::InputKey::Tab);
    Frames(1);
    engine::Object* framed = ring->Focused();
    EXPECT_TRUE(framed == remind || framed == notNow)
        << "Tab " << press + 1 << " framed " << (framed ? framed->name : std::string("nothing"));
  }
  for (int press = 0; press < 2 && ring->Focused() != notNow; ++press) {
    engine_->KeyDown(engine::InputKey::Tab);
    Frames(1);
  }
  ASSERT_EQ(ring->Focused(), notNow);
  engine_->KeyDown(engine::InputKey::Enter);
  Frames(2);
  EXPECT_EQ(store_->GetInt(keys::kInvitationCardSeen, 0), 1);
  EXPECT_EQ(asked, 0);
}

}  // namespace
