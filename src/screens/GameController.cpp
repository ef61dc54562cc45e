// The main menu's controller: start-up of the menu, the mode buttons, the panels and the links.
#include "src/screens/GameController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Animator.h"
#include "src/ads/AdManager.h"
#include "src/ads/StoreManager.h"
#include "src/board/SharedBoard.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/localisation/UILanguageManager.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/services/Contains.h"
#include "src/services/SceneNames.h"
#include "src/services/SoundManager.h"

namespace {

// Runs the main menu. Start finds the panels, seeds a new player's coins and power stock, drops
// any shared board, and then opens a code handed to the game or, on a first run, the how-to-play
// pages. A mode button writes the session's folder name and loads a scene, which is how the choice
// reaches the play scenes. Opening a panel shows it, fires a trigger on its card and fills its
// labels by screen name. Panels with a closing animation are hidden by a coroutine after a fixed
// wait, which looks its handle up again because the menu may be gone.
void Click() {
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
}

void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (label) label->text = text;
}

void Show(const engine::Handle<engine::Object>& o, bool shown) {
  if (engine::Object* p = o.get()) p->SetActive(shown);
}

// Fires a trigger on the animator of a panel's first child.
void FireOnCard(const engine::Handle<engine::Object>& panel, const std::string& trigger) {
  engine::Object* p = panel.get();
  engine::Object* card = p ? p->child(0) : nullptr;
  if (auto* anim = card ? card->Get<engine::Animator>() : nullptr) anim->SetTrigger(trigger);
}

}  // namespace

void GameController::Awake() {
  gcInstance = this;
}

void GameController::OnDestroy() {
  // Cleared only while it still names this menu: a newer one may have woken before this one is
  // destroyed, and its entry has to stay.
  if (gcInstance.get() == this) gcInstance.Reset();
}

void GameController::Start() {
  // Start-up of the main menu: its panels, texts, the first coins and the power stock.
  mainCanvas = engine().FindObject("MainCanvas");
  // Both panels are found by name, so these strings have to match the scene. Without the canvas
  // the two handles keep what they held.
  if (engine::Object* canvas = mainCanvas.get()) {
    mainPanel = canvas->Find("MainPanel");
    colorFlipPanel = canvas->Find("ColorFlipPanel");
  }
  if (colorFlipPanel) colorFlipPanel->SetActive(false);
  RefreshLanguage("Main");
  // Has to come before SetCoins: the label shows the stored balance, and an absent one reads as 0,
  // so a new player would see 0 instead of 1000.
  SeedNewPlayer();
  SetCoins();
  // Back on the menu, the numbered levels are what the lists play; a code handed to the game
  // (the command line, a link) opens now, once.
  ForgetSharedBoard();
  // The code is emptied as it is read, so a later return to the menu does not open it again. This
  // has to follow ForgetSharedBoard, which would otherwise drop the board the code has just set.
  if (std::string code = std::exchange(Session::current.pendingCode, {}); !code.empty()) {
    // Leaving here skips the how-to-play pages but not for good: the first-run flag is still 0, so
    // the next visit to the menu brings them up.
    if (OpenBoardCode(engine(), code)) return;
  }
  if (PlayerData::LoadPref(PlayerData::KeyFirstDownload, 0) != 0) return;
  // First run: the how-to-play pages rise in over the menu once the menu's first frame is on
  // screen, so that a new player's window shows the game as soon as a returning player's does.
  object().Run(OpenFirstRunPages(this, engine().time().frameCount));
}

engine::Sequence GameController::OpenFirstRunPages(engine::Handle<GameController> self,
                                                   uint64_t startFrame) {
  // A scene loaded before the loop starts is first drawn in frame 1; one loaded during a frame is
  // drawn at the end of that frame.
  const uint64_t drawn = std::max<uint64_t>(startFrame, 1);
  // The loop ends in the first frame after the drawn one. A start in frame 0 gives drawn = 1 and
  // opens the pages in frame 2; a start in frame 40 opens them in frame 41. The handle is looked
  // up after each frame, since the menu can be left while this waits.
  GameController* gc = nullptr;
  do {
    co_await engine::NextFrame();
    gc = self.get();
    if (!gc) co_return;
  } while (gc->engine().time().frameCount <= drawn);
  // The pages can only be left through the play button.
  gc->OpenRules();
  // Has to follow OpenRules, which shows the close button on every opening.
  Show(gc->ruleScreenClose, false);
  // Written only once the pages are up: a player who leaves the menu sooner still gets them next
  // time.
  PlayerData::SavePref(PlayerData::KeyFirstDownload, 1);
}

void GameController::SeedNewPlayer() {
  // A new player's coins, power stock and first-run flag land together: a start cut short never
  // leaves some of them written and the rest to be seeded again over a changed balance.
  auto seed = PlayerData::BeginTransaction();
  // The test is for the key, not for a balance of 0, so a player who has spent everything is not
  // given the first coins again.
  if (PlayerData::store && !PlayerData::store->HasKey(PlayerData::KeyCoins)) {
    PlayerData::SavePref(PlayerData::KeyCoins, PlayerData::coins);
  }
  SetPowerData();
  // Written only when absent, because a stored 1 means the pages have been shown and must not go
  // back to 0.
  if (PlayerData::store && !PlayerData::store->HasKey(PlayerData::KeyFirstDownload)) {
    PlayerData::SavePref(PlayerData::KeyFirstDownload, 0);
  }
  // No warning without a store or with a read-only one, where the writes cannot land anyway.
  if (!seed.Commit() && PlayerData::store && !PlayerData::store->ReadOnly()) {
    engine::Log::Warning("main menu: the first coins and power stock were not stored");
  }
}

void GameController::SetCoins() {
  SetText(coinTxt, std::to_string(PlayerData::StoredCoins()));
}

void GameController::SetPowerData() {
  // The members are references, so assigning to field changes the PlayerData value itself and the
  // table keeps no copy of its own.
  struct Stock {
    TavroPower power;
    const std::string& key;
    int& field;
  };
  Stock stocks[] = {
      {TavroPower::DragNextFlip, PlayerData::KeyDragNextPower, PlayerData::DragNextPower},
      {TavroPower::DragTargetFlip, PlayerData::KeyDragTargetPower, PlayerData::DragTargetPower},
      {TavroPower::DirectionFlip, PlayerData::KeyDirectionPower, PlayerData::DirectionPower},
      {TavroPower::MagicalTile, PlayerData::KeyMagicalTilePower, PlayerData::MagicalTilePower},
  };
  for (Stock& s : stocks) {
    // A stored 0 counts as present: a player who has used up a power keeps 0 and is not restocked.
    // Only an absent key takes the first stock from _PowerData and stores it, inside the
    // transaction SeedNewPlayer holds open.
    if (PlayerData::store && PlayerData::store->HasKey(s.key)) {
      s.field = PlayerData::LoadPref(s.key, 0);
    } else {
      s.field = _PowerData.GetPowerNo(s.power);
      PlayerData::SavePref(s.key, s.field);
    }
  }
}

// Fills the labels of one screen, chosen by its exact name: "How To Play" finds its branch, while
// "HowToPlay" would match none and leave every label as it was. Handlers call it at each opening,
// so a language changed in between shows up then.
void GameController::RefreshLanguage(const std::string& screenName) {
  if (screenName == "Main") {
    SetText(_LabelColorFlip, ApplicationLanguage::Text_label_colorflip);
    SetText(_LabelLightOut, ApplicationLanguage::Text_label_lightout);
    SetText(_LabelMoreGames, ApplicationLanguage::Text_label_moreGames);
  } else if (screenName == "OpenColorFlip") {
    SetText(_LabelNormal, ApplicationLanguage::Text_label_normal);
    SetText(_LabelPatterns, ApplicationLanguage::Text_label_patterns);
  } else if (screenName == "Setting") {
    SetText(_LabelSetting, ApplicationLanguage::Text_label_settings);
    SetText(_LabelHowToPlay, ApplicationLanguage::Text_label_howToPlay);
    SetText(_LabelButtonCredits, ApplicationLanguage::Text_label_credits);
    SetText(_LabelLanguagename,
            PlayerData::LoadPref(PlayerData::KeyNativeLanguage, PlayerData::NativeLanguage));
    if (engine::Image* flag = _flag.get())
      flag->picture =
          _LanguageIcon.GetIcon(LanguageEnums::GetLanguageId(PlayerData::DefaultLanguage));
  } else if (screenName == "Credits") {
    SetText(_LabelCredits, ApplicationLanguage::Text_label_credits);
  } else if (screenName == "How To Play") {
    using AL = ApplicationLanguage;
    SetText(_LabelHowToPlayHeading, AL::Text_label_howToPlay);
    SetText(_LabelColorFlipHeader, AL::Text_label_colorflip);
    SetText(_LabelNormalHeader, AL::Text_label_normal);
    SetText(_LabelPatternHeader, AL::Text_label_patterns);
    for (const auto& label : _LabelPowers) SetText(label, AL::Text_label_powers);
    // Nine texts matched to the labels by position, the first three belonging to page 1. The loop
    // runs over the labels, so _LabelrulePage must not hold more than nine; a new text needs its
    // entry here in the same place as its label.
    const std::string* pages[] = {
        &AL::Text_label_rulePage1_1, &AL::Text_label_rulePage1_2, &AL::Text_label_rulePage1_3,
        &AL::Text_label_rulePage2_1, &AL::Text_label_rulePage3_1, &AL::Text_label_rulePage4_1,
        &AL::Text_label_rulePage5_1, &AL::Text_label_rulePage6_1, &AL::Text_label_rulePage7_1};
    for (size_t i = 0; i < _LabelrulePage.size(); ++i) SetText(_LabelrulePage[i], *pages[i]);
    SetText(_LabelNext, AL::Text_label_next);
    SetText(_LabelPlayBtn, AL::Text_label_play);
  } else if (screenName == "Exit") {
    SetText(_LabelQuit, ApplicationLanguage::Text_label_quit);
    SetText(_LabelQuitText, ApplicationLanguage::Text_label_quit_details);
    SetText(_LabelYes, ApplicationLanguage::Text_label_yes);
    SetText(_LabelNo, ApplicationLanguage::Text_label_no);
  } else if (screenName == "MoreGames") {
    for (const auto& label : _LabelPlay) SetText(label, ApplicationLanguage::Text_label_play);
  }
}

void GameController::OpenColorFlip() {
  Click();
  if (engine::Object* panel = colorFlipPanel.get()) {
    panel->SetActive(true);
    if (engine::Object* card = panel->child(0)) {
      if (auto* anim = card->Get<engine::Animator>()) anim->SetTrigger("OpenColorFlip");
    }
  }
  RefreshLanguage("OpenColorFlip");
}

engine::Sequence GameController::CloseChooser(engine::Handle<engine::Object> panel) {
  if (engine::Object* p = panel.get()) {
    if (engine::Object* card = p->child(0)) {
      if (auto* anim = card->Get<engine::Animator>()) anim->SetTrigger("CloseColorFlip");
    }
  }
  // The panel stays active while the card's closing animation plays; hiding it at once would cut
  // the animation off.
  co_await engine::Wait(kChooserCloseSeconds);
  if (engine::Object* p = panel.get()) p->SetActive(false);
}

void GameController::CloseColorFlip() {
  Click();
  object().Run(CloseChooser(colorFlipPanel));
}

void GameController::StartScene(const std::string& folder, const std::string& scene) {
  Click();
  // Written before the load, because the next scene reads it as it starts. Colour flip and pattern
  // flip load the same scene, and this name alone tells them apart.
  Session::current.folderName = folder;
  engine().LoadScene(scene);
}

void GameController::ColorFlip() {
  StartScene(modes::kColorFlip, scenes::kTavro);
}
void GameController::PatternFlip() {
  StartScene(modes::kPatternFlip, scenes::kTavro);
}
void GameController::OpenInvert() {
  StartScene(modes::kInvert, scenes::kInvert);
}

// ---- settings

void GameController::OnClick_Setting() {
  Click();
  Show(settingScreen, true);
  FireOnCard(settingScreen, "OpenSettingScreen");
  RefreshLanguage("Setting");
  RefreshLanguage("Main");
  // Before the first press the toggle shows what is stored, as every later opening does.
  RefreshNotificationUI(false);
}

void GameController::OnClick_CloseSettingScreen() {
  Click();
  FireOnCard(settingScreen, "CloseSettingScreen");
  object().Run(CloseSettings(this));
}

engine::Sequence GameController::CloseSettings(engine::Handle<GameController> self) {
  co_await engine::Wait(kSettingCloseSeconds);
  GameController* gc = self.get();
  if (!gc) co_return;
  Show(gc->settingScreen, false);
}

bool GameController::NotificationSwitchOn() const {
  // On only while the game may show them too: a switch that reads "on" while the browser holds
  // them back would promise invitations that never come.
  return Contains::IsNotificationOn() && engine().NotificationsAllowed();
}

void GameController::InteractNotification() {
  // Taken from what the switch shows, not from the stored setting alone. With the setting stored
  // as on but permission refused, the switch reads off, so a tap means "on" and asks again instead
  // of storing "off".
  bool turnOn = !NotificationSwitchOn();
  Contains::IsNotificationOn(turnOn);
  RefreshNotificationUI(false);
  // Asked when the player turns them on, with the switch just tapped: the moment the question
  // makes sense (a browser also asks only during a tap). The switch shows the answer.
  if (!turnOn) return;
  engine::Handle<GameController> self = this;
  // The answer may come long after the tap, when the menu is gone, so the callback goes through a
  // handle.
  engine().AskNotificationPermission([self] {
    if (GameController* gc = self.get()) gc->RefreshNotificationUI(false);
  });
}

void GameController::RefreshNotificationUI(bool /*isAnimation*/) {
  if (engine::Image* image = image_notification_button.get())
    image->picture = NotificationSwitchOn() ? _SpriteActiveButton : _SpriteDeActiveButton;
}

// ---- how to play

void GameController::OnClick_HowToPlay() {
  Click();
  OpenRules();
}

void GameController::OpenRules() {
  Show(settingScreen, false);
  Show(ruleScreen, true);
  // Shown on each opening; the first-run opening hides it again afterwards.
  Show(ruleScreenClose, true);
  FireOnCard(ruleScreen, "OpenRule");
  // Each opening begins at the first page, and the number has to be reset before ShowRulePage
  // reads it.
  ruleNo = 0;
  ShowRulePage();
  RefreshLanguage("How To Play");
}

void GameController::ShowRulePage() {
  const int pages = int(rules.size());
  // ruleNo counts from 0 and the label from 1: with seven pages, ruleNo 6 shows "7/7".
  SetText(ruleLevelNo, std::to_string(ruleNo + 1) + "/" + std::to_string(pages));
  for (int i = 0; i < pages; ++i) Show(rules[size_t(i)], i == ruleNo);
  // Next and play are never shown together. With an empty page list the test is 0 >= -1, so play
  // is shown and the player still has a way out.
  bool last = ruleNo >= pages - 1;
  Show(nextBtn, !last);
  Show(playBtn, last);
}

void GameController::NextRule() {
  Click();
  FireOnCard(ruleScreen, "ExitRule");
  // The page changes only after the wait, so the old one is still there while its exit animation
  // plays.
  object().Run(TurnRulePage(this));
}

engine::Sequence GameController::TurnRulePage(engine::Handle<GameController> self) {
  co_await engine::Wait(kRulePageSeconds);
  GameController* gc = self.get();
  if (!gc) co_return;
  // The bound is checked after the wait because quick taps start several of these runs. With seven
  // pages ruleNo stops at 6 however many are pending.
  if (gc->ruleNo < int(gc->rules.size()) - 1) ++gc->ruleNo;
  gc->ShowRulePage();
  FireOnCard(gc->ruleScreen, "OpenRule");
}

// Ends on the menu itself, at once and without an exit animation, whereas closing the pages
// through CloseRules leads back to the settings.
void GameController::PlayGame() {
  Click();
  Show(ruleScreen, false);
  Show(settingScreen, false);
}

void GameController::OnClick_CloseHowToPlay() {
  Click();
  FireOnCard(ruleScreen, "ExitRule");
  object().Run(CloseRules(this));
}

engine::Sequence GameController::CloseRules(engine::Handle<GameController> self) {
  co_await engine::Wait(kRuleCloseSeconds);
  GameController* gc = self.get();
  if (!gc) co_return;
  gc->ReopenSettings();
  Show(gc->ruleScreen, false);
}

// The pages and the credits both hide the settings when they open, so their closing coroutines
// bring them back through here, with the labels and the notification switch filled afresh.
void GameController::ReopenSettings() {
  Show(settingScreen, true);
  FireOnCard(settingScreen, "OpenSettingScreen");
  RefreshLanguage("Setting");
  RefreshNotificationUI(false);
}

// ---- credits

void GameController::OnClick_Credits() {
  Click();
  Show(settingScreen, false);
  Show(creditScreen, true);
  FireOnCard(creditScreen, "OpenCredit");
  if (engine::Animator* roll = creditAnimation.get()) {
    // Update may have left the speed at 0 if the credits were closed during a press, and the roll
    // would then stand still.
    roll->speed = 1;
    roll->SetTrigger("Roll");
  }
  RefreshLanguage("Credits");
}

void GameController::OnClick_CloseCredits() {
  Click();
  object().Run(CloseCredits(this));
}

engine::Sequence GameController::CloseCredits(engine::Handle<GameController> self) {
  if (GameController* gc = self.get()) FireOnCard(gc->creditScreen, "CloseCredit");
  co_await engine::Wait(kCreditCloseSeconds);
  GameController* gc = self.get();
  if (!gc) co_return;
  Show(gc->creditScreen, false);
  gc->ReopenSettings();
}

void GameController::Update() {
  const engine::InputState& input = engine().input();
  engine::Object* credits = creditScreen.get();
  engine::Animator* roll = creditAnimation.get();
  // Presses matter only while the credits are in view; elsewhere on the menu they leave the roll
  // alone.
  if (!credits || !roll || !credits->activeInHierarchy()) return;
  // Holding pauses the roll. A speed of 0 also keeps the restart below from firing until the press
  // ends.
  if (input.held) roll->speed = 0;
  // Tested after the hold, so if both are reported in one frame the release wins and the roll goes
  // on.
  if (input.releasedThisFrame) roll->speed = 1;
  // The roll starts again from the bottom once the last line has gone by.
  if (!roll->playing() && roll->speed > 0) roll->SetTrigger("Roll");
}

// ---- language

void GameController::OpenLanguage() {
  Click();
  Show(settingScreen, false);
  if (UILanguageManager* screen = UILanguageManager::Instance.get()) screen->EnableHud();
}

// The settings are left as they are here, whereas OpenLanguage hides them before the language
// screen comes up.
void GameController::OpenLanguageOverMenu() {
  Click();
  if (UILanguageManager* screen = UILanguageManager::Instance.get()) screen->EnableHudOverMenu();
}

void GameController::CloseLanguage() {
  Click();
  if (UILanguageManager* screen = UILanguageManager::Instance.get()) screen->DisableHud();
}

// ---- coin store

void GameController::OpenCoinStore() {
  Click();
  AdManager::HideBannerAd();
  StoreManager* store = StoreManager::instance.get();
  if (!store) return;
  Show(store->storeCanvas, true);
  store->Init();
}

// ---- links

void GameController::RateUs() {
  Click();
  std::string page = links.StorePage("http");
  // Without a page for the store the button gives its click and nothing more.
  if (page.empty()) return;
  engine().OpenUrl(page);
}

void GameController::Share() {
  Click();
  std::string page = links.StorePage("https");
  if (page.empty()) return;
  // A table whose text lost its "{0}" still hands over the page, after the invitation.
  const std::string& invitation = ApplicationLanguage::Text_label_shareText;
  std::string text = invitation.find("{0}") == std::string::npos
                         ? invitation + " " + page
                         : ApplicationLanguage::FillIn(invitation, page);
  engine().Share("Quiltra", text);
}

void GameController::OnClick_Facebook() {
  if (!links.facebook.empty()) engine().OpenUrl(links.facebook);
}

void GameController::OnClick_Twitter() {
  if (!links.twitter.empty()) engine().OpenUrl(links.twitter);
}

void GameController::OnClick_PrivacyPolicy() {
  Click();
  if (!links.privacyPolicy.empty()) engine().OpenUrl(links.privacyPolicy);
}

// ---- exit

void GameController::OpenExitGameScreen() {
  Show(exitGameScreen, true);
  FireOnCard(exitGameScreen, "OpenExit");
  RefreshLanguage("Exit");
}

void GameController::CloseExitGameScreen() {
  Click();
  Show(exitGameScreen, false);
}

void GameController::QuitGame() {
  Click();
  // Logged before the call, since nothing after it is sure to run.
  engine::Log::Info("the player quit from the exit dialog");
  // The system may offer no way to quit; the exit dialog then simply stays open.
  if (engine().system().quit) engine().system().quit();
}

// ---- more games

void GameController::OpenMoreGames() {
  Click();
  Show(moreGameScreen, true);
  FireOnCard(moreGameScreen, "OpenMoreGames");
  RefreshLanguage("MoreGames");
  // The listener is optional. It hears true once the panel is up, and false from CloseMoreGames as
  // soon as closing begins, while the panel is still on screen.
  if (onMoreGamesShown) onMoreGamesShown(true);
}

void GameController::CloseMoreGames() {
  Click();
  FireOnCard(moreGameScreen, "CloseMoreGames");
  object().Run(HideAfter(moreGameScreen, kMoreGamesCloseSeconds));
  if (onMoreGamesShown) onMoreGamesShown(false);
}

void GameController::OpenMoreGame(const std::string& key) {
  Click();
  std::string page = links.MoreGamePage(key);
  if (page.empty()) {
    engine::Log::Warning("more games: no store page for \"" + key + "\"");
    return;
  }
  engine().OpenUrl(page);
}

// Needs only the panel, not the controller. The coroutine keeps its own copy of the handle, and
// Show skips a panel that has gone during the wait.
engine::Sequence GameController::HideAfter(engine::Handle<engine::Object> panel, float seconds) {
  co_await engine::Wait(seconds);
  Show(panel, false);
}

// Points the listed handles at the clone's objects when the menu is copied. A handle not listed
// here is not remapped, so a new one that has to follow the clone needs its own line.
void GameController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(mainCanvas);
  map.Remap(mainPanel);
  map.Remap(colorFlipPanel);
  map.Remap(coinTxt);
  map.Remap(_LabelColorFlip);
  map.Remap(_LabelLightOut);
  map.Remap(_LabelNormal);
  map.Remap(_LabelPatterns);
}
