// The text catalogue: every text of the current language in class-wide strings that the screens
// read.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/services/StringTables.h"
#include "src/localisation/LanguageEnums.h"
#include "src/services/Singleton.h"

class ApplicationLanguage : public Singleton<ApplicationLanguage> {
 public:
  ApplicationLanguage() = default;
  // A copy adds its own listener in its creation step; it must never hold (and so remove) the
  // original's.
  ApplicationLanguage(const ApplicationLanguage& other)
      : Singleton(other),
        share_instance(other.share_instance),
        size_title_notification(other.size_title_notification),
        size_description_notification(other.size_description_notification) {}
  ApplicationLanguage& operator=(const ApplicationLanguage&) = delete;

  engine::Handle<engine::LocalisationService> share_instance;
  // The tables hold this many numbered notification titles and descriptions.
  int size_title_notification = 5;
  int size_description_notification = 5;

  // Each string is named after its text key and is empty until the first language load.
  static inline std::string Text_label_colorflip;
  static inline std::string Text_label_lightout;
  static inline std::string Text_label_normal;
  static inline std::string Text_label_patterns;
  static inline std::string Text_label_play;
  static inline std::string Text_label_quit;
  static inline std::string Text_label_quit_details;
  static inline std::string Text_label_yes;
  static inline std::string Text_label_no;
  static inline std::string Text_label_language;
  static inline std::string Text_label_selectlanguage;
  static inline std::string Text_label_howToPlay;
  static inline std::string Text_label_credits;
  static inline std::string Text_label_settings;
  static inline std::string Text_label_sound;
  static inline std::string Text_label_levels;
  static inline std::string Text_label_level;
  static inline std::string Text_label_goal;
  static inline std::string Text_label_dailyBonus;
  static inline std::string Text_label_gift;
  static inline std::string Text_label_freeItem;
  static inline std::string Text_label_claim;
  static inline std::string Text_label_congratulations;
  static inline std::string Text_label_freeCoins;
  static inline std::string Text_label_withADVideo;
  static inline std::string Text_label_rulePage1_1;
  static inline std::string Text_label_rulePage1_2;
  static inline std::string Text_label_rulePage1_3;
  static inline std::string Text_label_rulePage2_1;
  static inline std::string Text_label_rulePage3_1;
  static inline std::string Text_label_rulePage4_1;
  static inline std::string Text_label_rulePage5_1;
  static inline std::string Text_label_rulePage6_1;
  static inline std::string Text_label_rulePage7_1;
  static inline std::string Text_label_powers;
  static inline std::string Text_label_next;
  static inline std::string Text_label_Claim_x2;
  static inline std::string Text_label_ok;
  static inline std::string Text_label_time;
  static inline std::string Text_label_bestTime;
  static inline std::string Text_label_rateUs;
  static inline std::string Text_label_rateText1;
  static inline std::string Text_label_rateText2;
  static inline std::string Text_label_rateNow;

  // Texts of the tables beyond the catalogue (result, store, power and pause screens).
  static inline std::string Text_label_title;
  static inline std::string Text_label_nextLevel;
  static inline std::string Text_label_replay;
  static inline std::string Text_label_home;
  static inline std::string Text_label_back;
  static inline std::string Text_label_solved;
  static inline std::string Text_label_newBest;
  static inline std::string Text_label_stars;
  static inline std::string Text_label_coins;
  static inline std::string Text_label_reward;
  static inline std::string Text_label_buy;
  static inline std::string Text_label_buyFor;
  static inline std::string Text_label_notEnoughCoins;
  static inline std::string Text_label_watchVideo;
  static inline std::string Text_label_getOne;
  static inline std::string Text_label_noVideo;
  static inline std::string Text_label_locked;
  static inline std::string Text_label_size;
  static inline std::string Text_label_boardSize;
  static inline std::string Text_label_chooseMode;
  static inline std::string Text_label_target;
  static inline std::string Text_label_tapToZoom;
  static inline std::string Text_label_paused;
  static inline std::string Text_label_resume;
  static inline std::string Text_label_noThanks;
  static inline std::string Text_label_music;
  static inline std::string Text_label_notifications;
  // The invitation card after a first win: its heading, its line, and its two answers.
  static inline std::string Text_label_reminderTitle;
  static inline std::string Text_label_reminderText;
  static inline std::string Text_label_remindMe;
  static inline std::string Text_label_notNow;
  static inline std::string Text_label_on;
  static inline std::string Text_label_off;
  static inline std::string Text_label_close;
  static inline std::string Text_label_seconds;
  static inline std::string Text_label_power_DragNextFlip;
  static inline std::string Text_label_power_DragTargetFlip;
  static inline std::string Text_label_power_MagicalTile;
  static inline std::string Text_label_power_DirectionFlip;
  static inline std::string Text_label_power_PlusFlip;
  static inline std::string Text_label_power_HorizontalLine;
  static inline std::string Text_label_power_VerticalLine;
  static inline std::string Text_label_powerHelp_DragNextFlip;
  static inline std::string Text_label_powerHelp_DragTargetFlip;
  static inline std::string Text_label_powerHelp_MagicalTile;
  static inline std::string Text_label_powerHelp_DirectionFlip;
  static inline std::string Text_label_powerHelp_PlusFlip;
  static inline std::string Text_label_powerHelp_HorizontalLine;
  static inline std::string Text_label_powerHelp_VerticalLine;
  static inline std::string Text_label_lightoutHelp;
  // Light out's press counter, its solved card ("{0}" presses, "{1}" the fewest), its page, and
  // the keys' line of the pages on a desktop.
  static inline std::string Text_label_presses;
  static inline std::string Text_label_pressesFewest;
  static inline std::string Text_label_solvedWithHint;
  static inline std::string Text_label_lightoutRule;
  static inline std::string Text_label_keysHelp;
  static inline std::string Text_label_allLevelsDone;
  static inline std::string Text_label_codeDamaged;
  static inline std::string Text_label_codeNewer;
  static inline std::string Text_label_sharedBoard;
  static inline std::string Text_label_sharedNoReward;
  static inline std::string Text_label_dailyPuzzle;
  static inline std::string Text_label_dailyStreak;
  static inline std::string Text_label_dailyPaid;
  static inline std::string Text_label_dailyDone;
  static inline std::string Text_label_dailyPassed;
  static inline std::string Text_label_showFewest;
  static inline std::string Text_label_skipReplay;
  static inline std::string Text_label_credits_text;
  static inline std::string Text_label_copied;
  // Said once at the start when the preference store cannot be opened or written.
  static inline std::string Text_label_notSaving;
  static inline std::string Text_label_share;
  // What sharing the game hands over: an invitation with the store page in its "{0}".
  static inline std::string Text_label_shareText;
  static inline std::string Text_label_privacyPolicy;
  static inline std::string Text_label_moreGames;
  static inline std::string Text_label_followUs;
  // Adverts and the coin store.
  static inline std::string Text_label_advert;
  static inline std::string Text_label_rewardIn;
  static inline std::string Text_label_rewardEarned;
  static inline std::string Text_label_houseBanner;
  static inline std::string Text_label_housePatternsTitle;
  static inline std::string Text_label_housePatternsBody;
  static inline std::string Text_label_houseLightOutTitle;
  static inline std::string Text_label_houseLightOutBody;
  static inline std::string Text_label_coinStore;
  static inline std::string Text_label_freeCoinsOffer;
  static inline std::string Text_label_coinsEarned;
  // Under a level's coins on its reward strip: they are in the balance already.
  static inline std::string Text_label_coinsAdded;
  static inline std::string Text_label_freeCoinsButton;

  static inline std::vector<std::string> Text_title_notification;
  static inline std::vector<std::string> Text_description_notification;

  // A text key and the class-wide string it fills, in load order.
  struct TextField {
    const char* key;
    std::string* field;
  };
  static const std::vector<TextField>& CatalogueFields();
  static const std::vector<TextField>& ExtraFields();

  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override { map.Remap(share_instance); }

  void InitConfig();
  void InitEvent();
  void InitLoad();

  // Every catalogue string is in the new language when this returns. Only a language that loaded
  // is stored in the profile: after a failure the stored language and its name stay as they were,
  // and false is returned.
  bool ChangeLanguage(LanguageEnums::LanguageId id);
  bool ChangeLanguage(const std::string& language_Code);
  void LoadLanguage();

  int GetSizeLanguage() const;
  std::vector<engine::LanguageRecord> GetSupportLanguage() const;

  // One of the loaded texts at random; "" when there is none.
  static std::string GetRandomTitleNotification(engine::Random& random);
  static std::string GetRandomDescriptionNotification(engine::Random& random);

  // The text with every "{0}" replaced by the value.
  static std::string FillIn(std::string text, const std::string& value);
  // "Level 7": the level text and the number, or the number put in the text's "{0}" where a
  // language says it another way round ("第 7 关").
  static std::string LevelCaption(int levelNo);

  // Empties every catalogue string, as before the first load (tests use it).
  static void ResetTexts();

 private:
  engine::StringTables* tables() const;
  static std::vector<std::string> LoadNumbered(engine::StringTables& tables,
                                               const std::string& stem, int count);

  int listener_ = 0;
};
