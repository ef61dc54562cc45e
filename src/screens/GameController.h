// The main menu's controller: its panels, the first coins and power stock, and the buttons that
// choose a mode and load its play scene.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/localisation/LanguageIcon.h"
#include "src/powers/PowerData.h"
#include "src/services/Links.h"

class GameController : public engine::ComponentOf<GameController> {
 public:
  // The live controller of "Main"; reads as gone once that scene is. What the play scenes need of
  // the menu's choice lives in Session::current.
  static inline engine::Handle<GameController> gcInstance;
  engine::Handle<engine::Object> mainCanvas;      // found by name "MainCanvas" at start
  engine::Handle<engine::Object> mainPanel;       // its child "MainPanel"
  engine::Handle<engine::Object> colorFlipPanel;  // its child "ColorFlipPanel": Normal or Patterns
  engine::Handle<engine::Label> coinTxt;
  engine::Handle<engine::Object> exitGameScreen;
  engine::Handle<engine::Label> _LabelQuit;
  engine::Handle<engine::Label> _LabelQuitText;
  engine::Handle<engine::Label> _LabelYes;
  engine::Handle<engine::Label> _LabelNo;
  // Each panel's first child carries its animator.
  engine::Handle<engine::Object> settingScreen;
  engine::Handle<engine::Object> creditScreen;
  engine::Handle<engine::Object> ruleScreen;
  engine::Handle<engine::Object> ruleScreenClose;
  std::vector<engine::Handle<engine::Object>> rules;  // the how-to-play pages, in order
  engine::Handle<engine::Label> ruleLevelNo;          // "page/pages"
  int ruleNo = 0;                                     // the page shown, from 0
  engine::Handle<engine::Object> nextBtn;
  engine::Handle<engine::Object> playBtn;
  engine::Handle<engine::Animator> creditAnimation;
  engine::Handle<engine::Label> _LabelLanguagename;
  engine::Handle<engine::Label> _LabelHowToPlay;
  engine::Handle<engine::Label> _LabelButtonCredits;
  engine::Handle<engine::Label> _LabelSetting;
  engine::Handle<engine::Label> _LabelCredits;
  engine::Handle<engine::Image> _flag;
  engine::Handle<engine::Label> _LabelColorFlip;
  engine::Handle<engine::Label> _LabelLightOut;
  engine::Handle<engine::Label> _LabelMoreGames;  // the main menu's more-games button
  engine::Handle<engine::Label> _LabelNormal;
  engine::Handle<engine::Label> _LabelPatterns;
  engine::Handle<engine::Label> _LabelHowToPlayHeading;
  std::array<engine::Handle<engine::Label>, 6> _LabelPowers;  // pages 2 to 7
  engine::Handle<engine::Label> _LabelColorFlipHeader;
  engine::Handle<engine::Label> _LabelNormalHeader;
  engine::Handle<engine::Label> _LabelPatternHeader;
  engine::Handle<engine::Label> _LabelNext;
  engine::Handle<engine::Label> _LabelPlayBtn;
  // Page 1's three texts, then one text for each of pages 2 to 7.
  std::array<engine::Handle<engine::Label>, 9> _LabelrulePage;
  LanguageIcon _LanguageIcon;
  engine::Handle<engine::Image> image_notification_button;
  engine::PictureRef _SpriteActiveButton;
  engine::PictureRef _SpriteDeActiveButton;
  // The power catalogue, for the starting stock of a new player.
  PowerData _PowerData;
  engine::Handle<engine::Object> moreGameScreen;
  std::vector<engine::Handle<engine::Label>> _LabelPlay;  // one per more-games entry
  // The store and maker addresses ("Data/links").
  Links links;

  // Where the adverts and the coin store join the menu; the layout wires them.
  std::function<void(bool)> onMoreGamesShown;  // true on opening (banner hidden), false on closing

  static constexpr float kChooserCloseSeconds = 0.25f;
  static constexpr float kRulePageSeconds = 0.5f;
  static constexpr float kRuleCloseSeconds = 0.2f;
  static constexpr float kSettingCloseSeconds = 0.2f;
  static constexpr float kCreditCloseSeconds = 0.3f;
  static constexpr float kMoreGamesCloseSeconds = 0.2f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void RefreshLanguage(const std::string& screenName);
  // Copies each stored power stock into the profile, or seeds it from the catalogue when not stored
  // yet.
  void SetPowerData();
  // The first start's coins, power stock and first-run flag, in one store change.
  void SeedNewPlayer();
  void SetCoins();
  void OpenColorFlip();
  void CloseColorFlip();
  void ColorFlip();
  void PatternFlip();
  void OpenInvert();

  void OnClick_Setting();
  void OnClick_CloseSettingScreen();
  void OnClick_HowToPlay();
  void NextRule();
  void PlayGame();
  void OnClick_CloseHowToPlay();
  void OnClick_Credits();
  void OnClick_CloseCredits();
  void OpenLanguage();
  // The language screen from the menu's quick actions; closing it goes back to the menu.
  void OpenLanguageOverMenu();
  void CloseLanguage();
  void InteractNotification();
  void RefreshNotificationUI(bool isAnimation);
  // The coin balance's button: the coin store over the menu, in place of the banner.
  void OpenCoinStore();
  void RateUs();
  void Share();
  void OnClick_Facebook();
  void OnClick_Twitter();
  void OnClick_PrivacyPolicy();
  void OpenExitGameScreen();
  void CloseExitGameScreen();
  void QuitGame();
  // What the notification switch shows: on when stored on and the system lets the game show them.
  bool NotificationSwitchOn() const;
  void OpenMoreGames();
  void CloseMoreGames();
  // Opens the store page of the more-games entry with this key.
  void OpenMoreGame(const std::string& key);

  // The credits pause while a finger is held on them. (The back key is the level timer's: it opens
  // the exit dialog through the scene's BackKeyTargets.)
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  static engine::Sequence CloseChooser(engine::Handle<engine::Object> panel);
  static engine::Sequence OpenFirstRunPages(engine::Handle<GameController> self,
                                            uint64_t startFrame);
  static engine::Sequence TurnRulePage(engine::Handle<GameController> self);
  static engine::Sequence CloseRules(engine::Handle<GameController> self);
  static engine::Sequence CloseSettings(engine::Handle<GameController> self);
  static engine::Sequence CloseCredits(engine::Handle<GameController> self);
  static engine::Sequence HideAfter(engine::Handle<engine::Object> panel, float seconds);
  void StartScene(const std::string& folder, const std::string& scene);
  void ShowRulePage();
  // The how-to-play pages at page 1, without the button's click.
  void OpenRules();
  void ReopenSettings();
};
