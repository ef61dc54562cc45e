// The main menu's own scene: the quick-actions fan's menu buttons, the two sets of sound and music
// buttons, and the coin balance that opens the store.
#include "tests/support/GameScene.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/ads/StoreManager.h"
#include "src/profile/PlayerData.h"
#include "src/screens/GameController.h"
#include "src/services/SceneNames.h"

namespace {

using engine::Object;

struct MainMenuTest : testsupport::GameScene {
  MainMenuTest() : GameScene("mainmenu") {}
  GameController* gc = nullptr;

  void SetUp() override {
    GameScene::SetUp();
    // A returning player: no how-to-play pages over the menu.
    PlayerData::SavePref(PlayerData::KeyFirstDownload, 1);
    engine_->LoadSceneNow(scenes::kMain);
    Frames(2);
    gc = GameController::gcInstance.get();
    ASSERT_NE(gc, nullptr);
  }

  void OpenFan() {
    TapObject("QuickButton");
    Seconds(3);
  }
  std::string Picture(const std::string& path) const {
    Object* o = Find(path);
    engine::Image* image = o ? o->Get<engine::Image>() : nullptr;
    return image && image->picture ? image->picture->name : "<none>";
  }
  int Clicks() const { return Played("Audio/Click"); }
};

}  // namespace

TEST_F(MainMenuTest, TheFanOpensTheLanguagePickerWithOneClickAndTheChoiceShowsInSettings) {
  OpenFan();
  int clicks = Clicks();
  TapObject("QuickLanguage");
  EXPECT_EQ(Clicks(), clicks + 1);
  Seconds(0.3f);
  ASSERT_TRUE(Active("LanguageScreen/Hub"));
  TapObject("Language_fr");
  // The picker stores the language's own name with its code: settings shows both.
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyDefaultLanguage, std::string()), "fr");
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyNativeLanguage, std::string()), "Français");
  TapObject("LanguageScreen/Hub/Card/CloseButton");
  Seconds(0.6f);
  EXPECT_FALSE(Active("LanguageScreen/Hub"));
  EXPECT_FALSE(Active("SettingScreen")) << "opened from the fan, the picker goes back to the menu";
  EXPECT_EQ(LabelAt("ColorFlipButton/Label")->text, "Couleurs");

  // The fan folded behind the picker.
  EXPECT_FALSE(Active("QuickScrim"));
  TapObject("SettingsButton");
  Seconds(0.3f);
  EXPECT_EQ(LabelAt("LanguageButton/Label")->text, "Français");
  EXPECT_EQ(Picture("LanguageButton/Icon"), "Sprites/Flags/fr");
}

TEST_F(MainMenuTest, TheFanSharesTheStorePageAsTheSettingsPanelDoes) {
  OpenFan();
  int clicks = Clicks();
  TapObject("QuickShare");
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(Logged("share: Quiltra | Try Quiltra, a calm patchwork puzzle: "
                   "https://play.google.com/store/apps/details?id=app.quiltra.game"),
            1);
}

TEST_F(MainMenuTest, EverySoundAndMusicButtonShowsTheSwitchWhicheverSetTurnedIt) {
  struct Case {
    const char* turn;   // the button pressed
    const char* other;  // the other set's button of the same switch
    const char* key;
    const char* off;
    const char* on;
  };
  const Case cases[] = {
      {"QuickSound", "SettingScreen/Card/SoundButton", "IsSoundOn", "Sprites/Icons/SoundOff",
       "Sprites/Icons/SoundOn"},
      {"SettingScreen/Card/SoundButton", "QuickSound", "IsSoundOn", "Sprites/Icons/SoundOff",
       "Sprites/Icons/SoundOn"},
      {"QuickMusic", "SettingScreen/Card/MusicButton", "IsMusicOn", "Sprites/Icons/MusicOff",
       "Sprites/Icons/MusicOn"},
      {"SettingScreen/Card/MusicButton", "QuickMusic", "IsMusicOn", "Sprites/Icons/MusicOff",
       "Sprites/Icons/MusicOn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    const bool fan = std::string(c.turn).rfind("Quick", 0) == 0;
    if (fan) {
      OpenFan();
    } else {
      TapObject("SettingsButton");
      Seconds(0.3f);
    }
    TapObject(c.turn);
    EXPECT_EQ(PlayerData::LoadPref(c.key, -1), 0);
    // The other set is hidden now; it shows the switch when it is seen next.
    EXPECT_EQ(Picture(std::string(c.turn) + "/Icon"), c.off);
    EXPECT_EQ(Picture(std::string(c.other) + "/Icon"), c.off);
    TapObject(c.turn);
    EXPECT_EQ(PlayerData::LoadPref(c.key, -1), 1);
    EXPECT_EQ(Picture(std::string(c.other) + "/Icon"), c.on);
    if (fan) {
      TapObject("QuickButton");
    } else {
      gc->OnClick_CloseSettingScreen();
    }
    Seconds(3);
  }
}

TEST_F(MainMenuTest, TheCoinBalanceOpensTheCoinStoreWithAClickAndNoBanner) {
  StoreManager* store = StoreManager::instance.get();
  ASSERT_NE(store, nullptr);
  PlayerData::SavePref(PlayerData::KeyCoins, 345);
  int clicks = Clicks();
  TapObject("CoinPill");
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_TRUE(StoreManager::Showing());
  EXPECT_FALSE(Active("AdvertOverlay/Banner"));
  EXPECT_EQ(store->coinTxt->text, "345");
  store->CloseCoinStore();
  Seconds(1);
  ASSERT_FALSE(StoreManager::Showing());

  // The same operation by its name.
  gc->OpenCoinStore();
  EXPECT_TRUE(StoreManager::Showing());
}

TEST_F(MainMenuTest, TheSettingsCardLeavesNoEmptyBandUnderItsLastRow) {
  for (const char* language : {"en", "fr", "de", "ru", "vi", "zh-CHS"}) {
    SCOPED_TRACE(language);
    PlayerData::SavePref(PlayerData::KeyDefaultLanguage, std::string(language));
    engine_->LoadSceneNow(scenes::kMain);
    Frames(2);
    GameController::gcInstance->OnClick_Setting();
    Seconds(0.5f);
    Object* card = Find("SettingScreen/Card");
    Object* heading = Find("SettingScreen/Card/Heading");
    Object* last = Find("SettingScreen/Card/PrivacyButton");
    ASSERT_TRUE(card && heading && last);
    const engine::Rect c = engine_->ScreenRectOf(*card);
    const engine::Rect h = engine_->ScreenRectOf(*heading);
    const engine::Rect l = engine_->ScreenRectOf(*last);
    const float above = h.y - c.y;
    const float below = (c.y + c.h) - (l.y + l.h);
    EXPECT_GT(below, 16) << "the last row keeps a margin";
    EXPECT_NEAR(below, above, 16) << "as much card under the last row as over the heading";
  }
}

TEST_F(MainMenuTest, TheSettingsRowsShareTheirEdgesAndPairsKeepAGapBetween) {
  GameController::gcInstance->OnClick_Setting();
  Seconds(0.5f);
  auto rect = [&](const char* row) {
    Object* o = Find(std::string("SettingScreen/Card/") + row);
    EXPECT_NE(o, nullptr) << row;
    return o ? engine_->ScreenRectOf(*o) : engine::Rect{};
  };
  const engine::Rect wide = rect("HowToPlayButton");
  // Each line of the card: its leftmost and rightmost button (the follow-us line starts with a
  // caption set in line with the rows' icons, so only its right end is measured).
  const struct {
    const char* left;
    const char* right;
  } kLines[] = {{"CreditsButton", "CreditsButton"},
                {"LanguageButton", "LanguageButton"},
                {"NotificationButton", "NotificationButton"},
                {"SoundButton", "MusicButton"},
                {"RateButton", "ShareButton"},
                {nullptr, "TwitterButton"},
                {"PrivacyButton", "PrivacyButton"}};
  for (const auto& line : kLines) {
    SCOPED_TRACE(line.right);
    const engine::Rect r = rect(line.right);
    EXPECT_NEAR(r.x + r.w, wide.x + wide.w, 0.5f);
    if (!line.left) continue;
    const engine::Rect l = rect(line.left);
    EXPECT_NEAR(l.x, wide.x, 0.5f);
    if (line.left != line.right) {
      EXPECT_GE(r.x - (l.x + l.w), 8) << "a gap between a pair";
    }
  }
}

TEST_F(MainMenuTest, TheCoinPillCountsUpOnlyWhenCoinsComeIn) {
  engine::Label* pill = gc->coinTxt.get();
  ASSERT_NE(pill, nullptr);
  // The balance the menu opened with shows as it is.
  EXPECT_EQ(pill->drawnText, "");
  auto drawn = [&] { return pill->drawnText.empty() ? pill->text : pill->drawnText; };
  const int start = std::stoi(pill->text);

  pill->text = std::to_string(start + 100);
  Frames(6);
  const int early = std::stoi(drawn());
  EXPECT_GT(early, start);
  EXPECT_LT(early, start + 100);
  // More coins while it rolls: it goes on from where it is, never back.
  pill->text = std::to_string(start + 300);
  Frames(1);
  EXPECT_GE(std::stoi(drawn()), early);
  Seconds(1);
  EXPECT_EQ(pill->drawnText, "") << "at rest on the number written";

  // Coins paid show at once.
  pill->text = std::to_string(start + 40);
  Frames(1);
  EXPECT_EQ(drawn(), std::to_string(start + 40));
}

// A toast answers a tap in one of the menu's cards (share in settings, a video not ready in the
// coin store); it must not hide any card while it shows.
TEST_F(MainMenuTest, TheToastLeavesEveryCardOfTheMenuClear) {
  Object* toast = Find("ToastCanvas/Toast");
  ASSERT_NE(toast, nullptr);
  const engine::Rect t = engine_->ScreenRectOf(*toast);
  for (const char* path : {"SettingScreen/Card", "StoreCanvas/StoreCard", "FreeCoinScreen/Card",
                           "ClaimFreeScreen/Card"}) {
    SCOPED_TRACE(path);
    Object* card = Find(path);
    ASSERT_NE(card, nullptr);
    engine::Rect face = engine_->ScreenRectOf(*card);  // less the card picture's shadow margin
    face = {face.x + 6, face.y + 6, face.w - 12, face.h - 12};
    const engine::Rect both = t.Intersect(face);
    EXPECT_TRUE(both.w <= 0 || both.h <= 0)
        << "toast " << t.y << ".." << t.y + t.h << " over a card from " << both.y;
  }
}
