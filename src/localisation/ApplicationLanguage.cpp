// The text catalogue: loading the stored language at start, switching languages, filling the
// strings.
#include "src/localisation/ApplicationLanguage.h"

#include <utility>

#include "engine/log/Log.h"
#include "src/localisation/rules/TextFill.h"
#include "src/profile/PlayerData.h"
#include "src/services/ActionEventDispatcher.h"
#include "src/services/SoundManager.h"

namespace {

// The field's name is its key: spelling it once keeps the two from drifting apart.
#define QUILTRA_TEXT(name)            \
  ApplicationLanguage::TextField {    \
#name, &ApplicationLanguage::name \
  }

// InitLoad asks for this table only when the stored language fails to load and no other language
// is current.
const char* const kFallbackLanguage = "en";

// The store pointer is tested first, so a missing store reads as "key absent" and InitLoad then
// takes its first-run branches.
bool HasPref(const std::string& key) {
  return PlayerData::store && PlayerData::store->HasKey(key);
}

// Random pick by index. The empty list is answered first, because no index into it would be valid.
// The upper bound passed is the size itself, so this relies on Range leaving it out: three texts
// give Range(0, 3) and the indices 0, 1 and 2.
std::string PickOne(const std::vector<std::string>& texts, engine::Random& random) {
  if (texts.empty()) return "";
  return texts[size_t(random.Range(0, int(texts.size())))];
}

}  // namespace

// Pairs each key with the address of the static string it fills. LoadLanguage writes through these
// pointers and ResetTexts clears through them, so a new label must be listed here or in
// ExtraFields; otherwise neither of them touches it.
const std::vector<ApplicationLanguage::TextField>& ApplicationLanguage::CatalogueFields() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<TextField> fields = {
      QUILTRA_TEXT(Text_label_colorflip),
      QUILTRA_TEXT(Text_label_lightout),
      QUILTRA_TEXT(Text_label_normal),
      QUILTRA_TEXT(Text_label_patterns),
      QUILTRA_TEXT(Text_label_play),
      QUILTRA_TEXT(Text_label_quit),
      QUILTRA_TEXT(Text_label_quit_details),
      QUILTRA_TEXT(Text_label_yes),
      QUILTRA_TEXT(Text_label_no),
      QUILTRA_TEXT(Text_label_language),
      QUILTRA_TEXT(Text_label_selectlanguage),
      QUILTRA_TEXT(Text_label_howToPlay),
      QUILTRA_TEXT(Text_label_credits),
      QUILTRA_TEXT(Text_label_settings),
      QUILTRA_TEXT(Text_label_sound),
      QUILTRA_TEXT(Text_label_levels),
      QUILTRA_TEXT(Text_label_level),
      QUILTRA_TEXT(Text_label_goal),
      QUILTRA_TEXT(Text_label_dailyBonus),
      QUILTRA_TEXT(Text_label_gift),
      QUILTRA_TEXT(Text_label_freeItem),
      QUILTRA_TEXT(Text_label_claim),
      QUILTRA_TEXT(Text_label_congratulations),
      QUILTRA_TEXT(Text_label_freeCoins),
      QUILTRA_TEXT(Text_label_withADVideo),
      QUILTRA_TEXT(Text_label_rulePage1_1),
      QUILTRA_TEXT(Text_label_rulePage1_2),
      QUILTRA_TEXT(Text_label_rulePage1_3),
      QUILTRA_TEXT(Text_label_rulePage2_1),
      QUILTRA_TEXT(Text_label_rulePage3_1),
      QUILTRA_TEXT(Text_label_rulePage4_1),
      QUILTRA_TEXT(Text_label_rulePage5_1),
      QUILTRA_TEXT(Text_label_rulePage6_1),
      QUILTRA_TEXT(Text_label_rulePage7_1),
      QUILTRA_TEXT(Text_label_powers),
      QUILTRA_TEXT(Text_label_next),
      QUILTRA_TEXT(Text_label_Claim_x2),
      QUILTRA_TEXT(Text_label_ok),
      QUILTRA_TEXT(Text_label_time),
      QUILTRA_TEXT(Text_label_bestTime),
      QUILTRA_TEXT(Text_label_rateUs),
      QUILTRA_TEXT(Text_label_rateText1),
      QUILTRA_TEXT(Text_label_rateText2),
      QUILTRA_TEXT(Text_label_rateNow),
  };
  return fields;
}

// A second table of the same shape, which LoadLanguage and ResetTexts walk right after
// CatalogueFields. A label needs to be in only one of the two; listed in both, it would just be
// looked up twice.
const std::vector<ApplicationLanguage::TextField>& ApplicationLanguage::ExtraFields() {
  static const std::vector<TextField> fields = {
      QUILTRA_TEXT(Text_label_title),
      QUILTRA_TEXT(Text_label_nextLevel),
      QUILTRA_TEXT(Text_label_replay),
      QUILTRA_TEXT(Text_label_home),
      QUILTRA_TEXT(Text_label_back),
      QUILTRA_TEXT(Text_label_solved),
      QUILTRA_TEXT(Text_label_newBest),
      QUILTRA_TEXT(Text_label_stars),
      QUILTRA_TEXT(Text_label_coins),
      QUILTRA_TEXT(Text_label_reward),
      QUILTRA_TEXT(Text_label_buy),
      QUILTRA_TEXT(Text_label_buyFor),
      QUILTRA_TEXT(Text_label_notEnoughCoins),
      QUILTRA_TEXT(Text_label_watchVideo),
      QUILTRA_TEXT(Text_label_getOne),
      QUILTRA_TEXT(Text_label_noVideo),
      QUILTRA_TEXT(Text_label_locked),
      QUILTRA_TEXT(Text_label_size),
      QUILTRA_TEXT(Text_label_boardSize),
      QUILTRA_TEXT(Text_label_chooseMode),
      QUILTRA_TEXT(Text_label_target),
      QUILTRA_TEXT(Text_label_tapToZoom),
      QUILTRA_TEXT(Text_label_paused),
      QUILTRA_TEXT(Text_label_resume),
      QUILTRA_TEXT(Text_label_noThanks),
      QUILTRA_TEXT(Text_label_music),
      QUILTRA_TEXT(Text_label_notifications),
      QUILTRA_TEXT(Text_label_reminderTitle),
      QUILTRA_TEXT(Text_label_reminderText),
      QUILTRA_TEXT(Text_label_remindMe),
      QUILTRA_TEXT(Text_label_notNow),
      QUILTRA_TEXT(Text_label_on),
      QUILTRA_TEXT(Text_label_off),
      QUILTRA_TEXT(Text_label_close),
      QUILTRA_TEXT(Text_label_seconds),
      QUILTRA_TEXT(Text_label_power_DragNextFlip),
      QUILTRA_TEXT(Text_label_power_DragTargetFlip),
      QUILTRA_TEXT(Text_label_power_MagicalTile),
      QUILTRA_TEXT(Text_label_power_DirectionFlip),
      QUILTRA_TEXT(Text_label_power_PlusFlip),
      QUILTRA_TEXT(Text_label_power_HorizontalLine),
      QUILTRA_TEXT(Text_label_power_VerticalLine),
      QUILTRA_TEXT(Text_label_powerHelp_DragNextFlip),
      QUILTRA_TEXT(Text_label_powerHelp_DragTargetFlip),
      QUILTRA_TEXT(Text_label_powerHelp_MagicalTile),
      QUILTRA_TEXT(Text_label_powerHelp_DirectionFlip),
      QUILTRA_TEXT(Text_label_powerHelp_PlusFlip),
      QUILTRA_TEXT(Text_label_powerHelp_HorizontalLine),
      QUILTRA_TEXT(Text_label_powerHelp_VerticalLine),
      QUILTRA_TEXT(Text_label_lightoutHelp),
      QUILTRA_TEXT(Text_label_presses),
      QUILTRA_TEXT(Text_label_pressesFewest),
      QUILTRA_TEXT(Text_label_solvedWithHint),
      QUILTRA_TEXT(Text_label_lightoutRule),
      QUILTRA_TEXT(Text_label_keysHelp),
      QUILTRA_TEXT(Text_label_allLevelsDone),
      QUILTRA_TEXT(Text_label_codeDamaged),
      QUILTRA_TEXT(Text_label_codeNewer),
      QUILTRA_TEXT(Text_label_sharedBoard),
      QUILTRA_TEXT(Text_label_sharedNoReward),
      QUILTRA_TEXT(Text_label_dailyPuzzle),
      QUILTRA_TEXT(Text_label_dailyStreak),
      QUILTRA_TEXT(Text_label_dailyPaid),
      QUILTRA_TEXT(Text_label_dailyDone),
      QUILTRA_TEXT(Text_label_dailyPassed),
      QUILTRA_TEXT(Text_label_showFewest),
      QUILTRA_TEXT(Text_label_skipReplay),
      QUILTRA_TEXT(Text_label_credits_text),
      QUILTRA_TEXT(Text_label_copied),
      QUILTRA_TEXT(Text_label_notSaving),
      QUILTRA_TEXT(Text_label_share),
      QUILTRA_TEXT(Text_label_shareText),
      QUILTRA_TEXT(Text_label_privacyPolicy),
      QUILTRA_TEXT(Text_label_moreGames),
      QUILTRA_TEXT(Text_label_followUs),
      QUILTRA_TEXT(Text_label_advert),
      QUILTRA_TEXT(Text_label_rewardIn),
      QUILTRA_TEXT(Text_label_rewardEarned),
      QUILTRA_TEXT(Text_label_houseBanner),
      QUILTRA_TEXT(Text_label_housePatternsTitle),
      QUILTRA_TEXT(Text_label_housePatternsBody),
      QUILTRA_TEXT(Text_label_houseLightOutTitle),
      QUILTRA_TEXT(Text_label_houseLightOutBody),
      QUILTRA_TEXT(Text_label_coinStore),
      QUILTRA_TEXT(Text_label_freeCoinsOffer),
      QUILTRA_TEXT(Text_label_coinsEarned),
      QUILTRA_TEXT(Text_label_coinsAdded),
      QUILTRA_TEXT(Text_label_freeCoinsButton),
  };
  return fields;
}

#undef QUILTRA_TEXT

// The text is taken by value and moved on, so a caller that passes one of the label fields keeps
// its template unchanged for the next fill.
std::string ApplicationLanguage::FillIn(std::string text, const std::string& value) {
  return textfill::FillIn(std::move(text), value);
}

// Built from the level label as it is at the moment of the call. A caption kept by the caller does
// not follow a language switch and has to be asked for again.
std::string ApplicationLanguage::LevelCaption(int levelNo) {
  return textfill::LevelCaption(Text_label_level, levelNo);
}

// The base class runs first because it decides whether this object stays the single instance; the
// check below depends on that result.
void ApplicationLanguage::Awake() {
  Singleton<ApplicationLanguage>::Awake();
  // A second catalogue has just removed itself: it must not load or listen.
  if (object().pendingDestroy()) return;
  // The order matters: InitConfig finds the service, InitEvent registers on it, and InitLoad then
  // changes the language. Awake never calls LoadLanguage itself, so a listener registered after
  // InitLoad would miss that first change and leave the labels unfilled.
  InitConfig();
  InitEvent();
  InitLoad();
}

void ApplicationLanguage::OnDestroy() {
  // The service may outlive this object; its notification must not reach a catalogue that is gone.
  if (engine::StringTables* t = tables(); t && listener_ != 0) t->RemoveChangeListener(listener_);
  // Zero means "not registered", so a repeated call does not try to remove the same listener
  // again.
  listener_ = 0;
  Singleton<ApplicationLanguage>::OnDestroy();
}

// Null when InitConfig found no service. Every user of this pointer tests it, and none of them
// owns what it points to.
engine::StringTables* ApplicationLanguage::tables() const {
  return share_instance ? &share_instance->tables() : nullptr;
}

// Without a service share_instance stays null: InitEvent then registers nothing, and InitLoad
// still settles the preferences but loads no table.
void ApplicationLanguage::InitConfig() {
  share_instance = engine::LocalisationService::InstanceAwake(engine());
  if (!share_instance) {
    engine::Log::Error(
        "ApplicationLanguage: no string-table service in the loaded scenes; no text is loaded");
    return;
  }
  // The languages have to be loaded before InitLoad asks for one of them by code.
  share_instance->tables().LoadLanguages();
}

void ApplicationLanguage::InitEvent() {
  engine::StringTables* t = tables();
  if (!t) return;
  // The callback holds a handle instead of a bare this, so a notification that arrives after the
  // object is gone finds the handle empty and does nothing.
  engine::Handle<ApplicationLanguage> self(this);
  // The returned id is kept because OnDestroy needs it to unregister. The callback ignores its
  // argument, since LoadLanguage fetches the tables itself.
  listener_ = t->AddChangeListener([self](engine::StringTables&) {
    if (self) self->LoadLanguage();
  });
}

// Settles the two stored preferences first and loads a table second, so the preferences are
// handled even when there is no service.
void ApplicationLanguage::InitLoad() {
  // On a first run the built-in default is written out, so the read that follows finds a value
  // under the key.
  if (!HasPref(PlayerData::KeyDefaultLanguage)) {
    PlayerData::SavePref(PlayerData::KeyDefaultLanguage, PlayerData::DefaultLanguage);
  }
  // A value stored as another kind reads as the current one.
  PlayerData::DefaultLanguage =
      PlayerData::LoadPref(PlayerData::KeyDefaultLanguage, PlayerData::DefaultLanguage);
  // Same steps for the language's display name. It plays no part in choosing the table; only the
  // code in DefaultLanguage does.
  if (!HasPref(PlayerData::KeyNativeLanguage)) {
    PlayerData::SavePref(PlayerData::KeyNativeLanguage, PlayerData::NativeLanguage);
  }
  PlayerData::NativeLanguage =
      PlayerData::LoadPref(PlayerData::KeyNativeLanguage, PlayerData::NativeLanguage);

  engine::StringTables* t = tables();
  if (!t) return;
  // The usual way out. The fallback below needs both a failure here and no current language: a
  // stored "fr" that fails leads to "en", while a stored "en" that fails is not tried a second
  // time.
  if (t->ChangeLanguage(PlayerData::DefaultLanguage)) return;
  // Blank labels on every screen would leave the game unusable: show English instead, but keep the
  // stored choice, which a repaired table brings back.
  if (t->CurrentLanguage().empty() && PlayerData::DefaultLanguage != kFallbackLanguage) {
    engine::Log::Error("ApplicationLanguage: the stored language \"" + PlayerData::DefaultLanguage +
                       "\" cannot be loaded; English is shown");
    // The result is not checked: if English fails as well, the labels keep what they hold.
    t->ChangeLanguage(kFallbackLanguage);
  }
}

// Translates the id into its code and hands over, so both overloads share the click sound, the
// saving and the restoring of the name.
bool ApplicationLanguage::ChangeLanguage(LanguageEnums::LanguageId id) {
  return ChangeLanguage(LanguageEnums::GetLanguageKey(id));
}

// The new code is stored only after its table has loaded. On failure DefaultLanguage is untouched,
// so the next start does not ask for a language that could not be loaded.
bool ApplicationLanguage::ChangeLanguage(const std::string& language_Code) {
  // Played before the outcome is known, so a failed switch clicks too. The sound manager may be
  // absent.
  if (SoundManager* sound = SoundManager::Instance.get()) sound->ClickSound();
  engine::StringTables* t = tables();
  // A missing service takes the same failure path as a table that does not load.
  if (!t || !t->ChangeLanguage(language_Code)) {
    engine::Log::Error("ApplicationLanguage: \"" + language_Code +
                       "\" could not be loaded; the language stays \"" +
                       PlayerData::DefaultLanguage + "\"");
    // The caller set the new language's name first: put back the name of the language still shown.
    PlayerData::NativeLanguage =
        PlayerData::LoadPref(PlayerData::KeyNativeLanguage, PlayerData::NativeLanguage);
    // The name listed for the current code overrides the stored one just read. Without a service
    // the list is empty and the stored name stands.
    for (const engine::LanguageRecord& r : GetSupportLanguage()) {
      if (r.code == PlayerData::DefaultLanguage) PlayerData::NativeLanguage = r.name;
    }
    return false;
  }
  // Assigned before saving, because SaveDefaultLanguage takes no argument.
  PlayerData::DefaultLanguage = language_Code;
  PlayerData::SaveDefaultLanguage();
  return true;
}

// The text for key number k lands at index k - 1: a count of 3 asks for the stem followed by 1, 2
// and 3 and fills indices 0 to 2. A count of zero or less gives an empty list.
std::vector<std::string> ApplicationLanguage::LoadNumbered(engine::StringTables& tables,
                                                           const std::string& stem, int count) {
  std::vector<std::string> texts;
  // The keys are numbered from 1.
  for (int k = 1; k <= count; ++k) texts.push_back(tables.Get(stem + std::to_string(k)));
  return texts;
}

// Refills every text from the current table. Without a service it returns before the first
// assignment, so the old texts stay whole.
void ApplicationLanguage::LoadLanguage() {
  engine::StringTables* t = tables();
  if (!t) {
    engine::Log::Error("ApplicationLanguage: no string-table service; the texts are unchanged");
    return;
  }
  for (const TextField& f : CatalogueFields()) *f.field = t->Get(f.key);
  for (const TextField& f : ExtraFields()) *f.field = t->Get(f.key);
  // The lists are replaced, not appended to, so no notification of the previous language remains
  // among them.
  Text_title_notification = LoadNumbered(*t, "Text_title_notification_", size_title_notification);
  Text_description_notification =
      LoadNumbered(*t, "Text_description_notification_", size_description_notification);
  // Posted last, when every field already holds the new language, so a receiver that rereads the
  // labels does not pick up a mix of old and new.
  ActionManagerExtension::PostActionEvent(*this, ActionEnums::ActionID::RefreshLanguage);
}

// Zero without a service, in step with the empty list from GetSupportLanguage.
int ApplicationLanguage::GetSizeLanguage() const {
  engine::StringTables* t = tables();
  return t ? t->LanguageCount() : 0;
}

std::vector<engine::LanguageRecord> ApplicationLanguage::GetSupportLanguage() const {
  engine::StringTables* t = tables();
  return t ? t->Languages() : std::vector<engine::LanguageRecord>{};
}

// Empty when no titles are loaded, as before the first LoadLanguage or after ResetTexts.
std::string ApplicationLanguage::GetRandomTitleNotification(engine::Random& random) {
  return PickOne(Text_title_notification, random);
}

// Drawn separately from the title, so the two numbers need not match; the texts must make sense in
// any pairing.
std::string ApplicationLanguage::GetRandomDescriptionNotification(engine::Random& random) {
  return PickOne(Text_description_notification, random);
}

// Empties everything LoadLanguage fills. The chosen language and the preferences stay, and no
// event is posted, so labels already on screen are not told of it.
void ApplicationLanguage::ResetTexts() {
  for (const TextField& f : CatalogueFields()) f.field->clear();
  for (const TextField& f : ExtraFields()) f.field->clear();
  Text_title_notification.clear();
  Text_description_notification.clear();
}
