// The text catalogue: start-up in the stored language, switching, numbered notification texts and
// what broken tables leave behind.
#include <set>
#include <string>
#include <vector>

#include "src/localisation/StringExtensions.h"
#include "tests/localisation/LocalisationFixture.h"

using namespace engine;
using nlohmann::ordered_json;

namespace {

// These tests build an ApplicationLanguage catalogue into a "Main" scene and compare what it
// leaves in its static text fields, the stored preferences, PlayerData, the renderer's language
// and the log with the shipped JSON tables. Start-up decides the language while the scene loads,
// so a test that needs other tables or a stored choice restarts and fills the store before it
// calls LoadMain. Later switches go through the catalogue, or straight to the string-table service
// where the catalogue's listener is under test. ExpectAllTextsOf is the shared proof that a whole
// language arrived, and the counting callback shows how often a load was announced.
struct CatalogueTest : LocalisationFixture {
  // Every catalogue and extra string against a shipped table.
  static void ExpectAllTextsOf(const std::string& code) {
    ordered_json table = Shipped(code);
    for (const auto* fields :
         {&ApplicationLanguage::CatalogueFields(), &ApplicationLanguage::ExtraFields()}) {
      for (const auto& f : *fields) {
        // The check has to come before the look-up: operator[] on a non-const table would insert a
        // null for a missing key, and get<std::string>() would then throw. A failed ASSERT leaves
        // only this helper, so the calling test goes on.
        ASSERT_TRUE(table.contains(f.key)) << code << " lacks " << f.key;
        EXPECT_EQ(*f.field, table[f.key].get<std::string>()) << code << " " << f.key;
      }
    }
  }
  int refreshPosts = 0;
  // The lambda captures the fixture itself. Googletest makes a new fixture for each test, so the
  // count starts at 0 every time.
  ActionCallback countRefresh = MakeActionCallback([this](const std::any&) { ++refreshPosts; });
};

}  // namespace

TEST_F(CatalogueTest, AFirstStartStoresEnglishAndLoadsEveryEnglishText) {
  LoadMain();
  // The "?" default tells a key that was never written from one that holds the English value.
  EXPECT_EQ(store->GetString("PlayerLanguage", "?"), "en");
  EXPECT_EQ(store->GetString("NativeLanguage", "?"), "English");
  EXPECT_EQ(PlayerData::DefaultLanguage, "en");
  ExpectAllTextsOf("en");
  EXPECT_EQ(render.language, "en");
  EXPECT_FALSE(Logged("no text for")) << "the shipped table lacks none of the catalogue's keys";
}

TEST_F(CatalogueTest, TheStoredLanguageIsLoadedAtStartAndTheStoreIsLeftAsItWas) {
  // Both values must be in the store before LoadMain, because start-up reads them while the scene
  // loads.
  store->SetString("PlayerLanguage", "zh-CHS");
  store->SetString("NativeLanguage", "简体中文");
  LoadMain();
  ExpectAllTextsOf("zh-CHS");
  EXPECT_EQ(PlayerData::DefaultLanguage, "zh-CHS");
  EXPECT_EQ(PlayerData::NativeLanguage, "简体中文");
  EXPECT_EQ(render.language, "zh-CHS") << "Chinese needs its own face";
  EXPECT_EQ(store->GetString("PlayerLanguage"), "zh-CHS");
}

TEST_F(CatalogueTest, ChangeLanguageStoresTheCodeAndNameAndEveryTextIsFrenchOnReturn) {
  LoadMain();
  // Dropped so that the single click expected below can only come from the switch, not from
  // loading the scene.
  audio.played.clear();
  PlayerData::NativeLanguage = "Français";  // the picker sets the name first
  EXPECT_TRUE(catalogue->ChangeLanguage("fr"));
  EXPECT_EQ(store->GetString("PlayerLanguage"), "fr");
  // ChangeLanguage is given the code alone; the name it stores has to match what was put in
  // PlayerData before the call.
  EXPECT_EQ(store->GetString("NativeLanguage"), "Français");
  EXPECT_EQ(ApplicationLanguage::Text_label_play, "Jouer");
  ExpectAllTextsOf("fr");
  EXPECT_EQ(render.language, "fr");
  ASSERT_EQ(audio.played.size(), 1u);
  EXPECT_EQ(audio.played[0].name, "Audio/Click");
}

TEST_F(CatalogueTest, ChangeLanguageByIdUsesTheIdsCode) {
  LoadMain();
  // The id has to end up on the same path as a code: Russian becomes "ru", which is then stored
  // and loaded.
  EXPECT_TRUE(catalogue->ChangeLanguage(LanguageEnums::LanguageId::Russian));
  EXPECT_EQ(store->GetString("PlayerLanguage"), "ru");
  ExpectAllTextsOf("ru");
}

TEST_F(CatalogueTest, ALevelCaptionPutsTheNumberWhereEachLanguageSaysIt) {
  LoadMain();
  struct Case {
    const char* code;
    const char* caption;
  };
  // The Chinese caption has the number between its two characters, so code that merely appended 12
  // to the text would fail here.
  const Case cases[] = {{"en", "Level 12"}, {"ru", "Уровень 12"}, {"zh-CHS", "第 12 关"}};
  for (const Case& c : cases) {
    // A refused switch would leave the previous language's pattern in place and make the caption
    // check misleading, so the test stops here.
    ASSERT_TRUE(catalogue->ChangeLanguage(c.code));
    EXPECT_EQ(ApplicationLanguage::LevelCaption(12), c.caption) << c.code;
  }
  // A table whose level text has no place for the number gets it after a space.
  ApplicationLanguage::Text_label_level = "Level";
  EXPECT_EQ(ApplicationLanguage::LevelCaption(3), "Level 3");
}

TEST_F(CatalogueTest, ABrokenTableKeepsTheTextsAndTheStoredLanguageAndLogsWhy) {
  struct Case {
    const char* name;
    std::string content;  // "" removes fr.json
    const char* logged;
  };
  // The last two contents are valid JSON whose root is not an object, so they pass the parser and
  // must be caught by a separate check with its own message. The second one breaks off after a
  // comma and fails in the parser.
  const std::vector<Case> cases = {
      {"missing", "", "string table \"Localisation/fr\" is missing"},
      {"not JSON", "{\"Text_label_play\": \"Jouer\",", "\"Localisation/fr\" is not valid JSON"},
      {"a list", "[\"Jouer\"]", "\"Localisation/fr\" is not a key-to-text object"},
      {"a bare text", "\"Jouer\"", "\"Localisation/fr\" is not a key-to-text object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own resource folder and a fresh start in English, so one broken table
    // cannot influence the next case.
    Restart(ResourcesWith({{"fr.json", c.content}}));
    LoadMain();
    // Without this, a line written during start-up could satisfy the Logged checks below.
    Log::ClearRecent();
    // The name runs ahead of the switch here, so a failed switch has to put it back. Otherwise
    // PlayerData would say "Français" over English texts.
    PlayerData::NativeLanguage = "Français";
    EXPECT_FALSE(catalogue->ChangeLanguage("fr"));
    EXPECT_TRUE(Logged(c.logged));
    // Two lines are expected for one failure: the table's own reason, checked above, and this one,
    // which says which language remains.
    EXPECT_TRUE(Logged("\"fr\" could not be loaded; the language stays \"en\""));
    ExpectAllTextsOf("en");
    EXPECT_EQ(render.language, "en");
    EXPECT_EQ(store->GetString("PlayerLanguage"), "en");
    EXPECT_EQ(store->GetString("NativeLanguage"), "English");
    EXPECT_EQ(PlayerData::DefaultLanguage, "en");
    EXPECT_EQ(PlayerData::NativeLanguage, "English") << "the name of the language still shown";
  }
}

TEST_F(CatalogueTest, ACodeThatIsNoLanguageIsRefusedBeforeAnyFileIsRead) {
  LoadMain();
  // Joined to a folder path, "../Audio/Music" would lead out of the localisation folder. The
  // others hold a path inside the code, nothing at all, and a space.
  for (const char* code : {"../Audio/Music", "fr/../en", "", "en us"}) {
    SCOPED_TRACE(code);
    Log::ClearRecent();
    EXPECT_FALSE(catalogue->ChangeLanguage(code));
    EXPECT_TRUE(Logged("is not a language code"));
    // A look-up of a file that does not exist would log this line, so its absence shows that the
    // form of the code is checked first.
    EXPECT_FALSE(Logged("resource not found"));
    EXPECT_EQ(store->GetString("PlayerLanguage"), "en");
  }
  ExpectAllTextsOf("en");
}

// A refused switch can stay with the language on screen, but start-up has none yet, so English is
// loaded instead. The stored code is not overwritten by that fallback.
TEST_F(CatalogueTest, AStoredLanguageThatCannotLoadShowsEnglishButStaysStored) {
  Restart(ResourcesWith({{"de.json", "{ broken"}}));
  store->SetString("PlayerLanguage", "de");
  store->SetString("NativeLanguage", "Deutsch");
  LoadMain();
  ExpectAllTextsOf("en");
  EXPECT_TRUE(Logged("the stored language \"de\" cannot be loaded; English is shown"));
  EXPECT_EQ(store->GetString("PlayerLanguage"), "de") << "a repaired table brings the choice back";
}

// Key 0 is present only to show that it is skipped. With a title size of 3, keys 1 to 3 give
// "one", "two", "three"; with a description size of 1, only "d-one" is read, although the shipped
// table has further descriptions.
TEST_F(CatalogueTest, TheNotificationArraysReadKeysNumberedFromOne) {
  ordered_json changes = {{"Text_title_notification_0", "zero"},
                          {"Text_title_notification_1", "one"},
                          {"Text_title_notification_2", "two"},
                          {"Text_title_notification_3", "three"},
                          {"Text_description_notification_1", "d-one"}};
  Restart(ResourcesWith({{"en.json", EnglishWith(changes)}}));
  // The sizes are set in the tune step because it runs before the catalogue is created, and the
  // arrays are filled during that load.
  LoadMain([](ApplicationLanguage& c) {
    c.size_title_notification = 3;
    c.size_description_notification = 1;
  });
  EXPECT_EQ(ApplicationLanguage::Text_title_notification,
            (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(ApplicationLanguage::Text_description_notification,
            (std::vector<std::string>{"d-one"}));
}

TEST_F(CatalogueTest, EmptyNotificationArraysMakeThePickersReturnNothing) {
  // A negative size has to act like 0; taken as an unsigned count, -2 would become a huge number
  // of keys to read.
  for (int size : {0, -2}) {
    SCOPED_TRACE(size);
    Restart(QUILTRA_RESOURCES);
    LoadMain([size](ApplicationLanguage& c) {
      c.size_title_notification = size;
      c.size_description_notification = size;
    });
    EXPECT_TRUE(ApplicationLanguage::Text_title_notification.empty());
    EXPECT_TRUE(ApplicationLanguage::Text_description_notification.empty());
    // An empty array has no valid index to draw, so the picker must return before it indexes.
    EXPECT_EQ(ApplicationLanguage::GetRandomTitleNotification(engine->random()), "");
    EXPECT_EQ(ApplicationLanguage::GetRandomDescriptionNotification(engine->random()), "");
  }
}

TEST_F(CatalogueTest, ThePickersDrawEveryShippedNotificationTextAndNothingElse) {
  LoadMain();
  ordered_json en = Shipped("en");
  std::set<std::string> titles, descriptions, expectedTitles, expectedDescriptions;
  for (int k = 1; k <= 5; ++k) {
    expectedTitles.insert(en["Text_title_notification_" + std::to_string(k)].get<std::string>());
    expectedDescriptions.insert(
        en["Text_description_notification_" + std::to_string(k)].get<std::string>());
  }
  // If the five texts are drawn evenly, the chance of missing a given one in 300 draws is 0.8 to
  // the power 300, about 1e-29, so the test does not fail by bad luck. Comparing whole sets
  // catches an index range that is too short as well as one that is too long.
  for (int i = 0; i < 300; ++i) {
    titles.insert(ApplicationLanguage::GetRandomTitleNotification(engine->random()));
    descriptions.insert(ApplicationLanguage::GetRandomDescriptionNotification(engine->random()));
  }
  EXPECT_EQ(titles, expectedTitles);
  EXPECT_EQ(descriptions, expectedDescriptions);
}

TEST_F(CatalogueTest, EveryLoadPostsRefreshLanguageThroughTheDispatcher) {
  LoadMain();
  // Registered after LoadMain, so the post of the start-up load is not counted and the total below
  // is 1 for "de" plus 0 for "xx".
  ActionEventDispatcher::Instance->RegisterEvent(ActionEnums::ActionID::RefreshLanguage,
                                                 countRefresh);
  catalogue->ChangeLanguage("de");
  catalogue->ChangeLanguage("xx");  // no table: no load, no post
  EXPECT_EQ(refreshPosts, 1);
}

TEST_F(CatalogueTest, WithoutADispatcherTheTextsStillLoad) {
  // Both the load at start-up and the later switch have to cope with the absent dispatcher.
  LoadMain({}, /*withDispatcher=*/false);
  ExpectAllTextsOf("en");
  EXPECT_TRUE(catalogue->ChangeLanguage("vi"));
  ExpectAllTextsOf("vi");
}

TEST_F(CatalogueTest, AKeyTheTableLacksIsShownAsTheKeyAndWarnedOnce) {
  // The null takes the key out of the table, while 42 leaves it there with the wrong type. Both
  // must end with the key shown as the text, but they are logged differently.
  Restart(ResourcesWith(
      {{"en.json", EnglishWith({{"Text_label_ok", nullptr}, {"Text_label_yes", 42}})}}));
  LoadMain();
  EXPECT_EQ(ApplicationLanguage::Text_label_ok, "Text_label_ok");
  EXPECT_EQ(ApplicationLanguage::Text_label_yes, "Text_label_yes") << "a number is no text";
  EXPECT_EQ(ApplicationLanguage::Text_label_no, "No");
  EXPECT_TRUE(Logged("\"Text_label_yes\" in \"Localisation/en\" is not a text"));
  // This asks for the lacking key a second time in the same language. The log is not cleared, so a
  // repeated warning would raise the count to 2.
  catalogue->LoadLanguage();
  int warnings = 0;
  for (const auto& line : Log::Recent()) {
    if (line.text.find("no text for \"Text_label_ok\"") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 1);
}

TEST_F(CatalogueTest, ASecondCatalogueRemovesItselfWithoutLoadingAgain) {
  Load("Main", [&](Scene& s) {
    catalogue = &BuildServices(s);
    s.CreateRoot("Copy").Add<ApplicationLanguage>();
  });
  ActionEventDispatcher::Instance->RegisterEvent(ActionEnums::ActionID::RefreshLanguage,
                                                 countRefresh);
  // The look-up waits one frame for the duplicate to be removed.
  Frames(1);
  EXPECT_EQ(engine->FindObject("Copy"), nullptr);
  catalogue->ChangeLanguage("fr");
  // Had the duplicate stayed subscribed to the service, one switch would have posted twice.
  EXPECT_EQ(refreshPosts, 1) << "only the registered catalogue listens";
}

TEST_F(CatalogueTest, ACatalogueThatIsGoneNoLongerHearsTheServiceItLeftBehind) {
  // A handle can be tested after the scene change, which shows whether the service really survived
  // it.
  Handle<LocalisationService> service;
  Load("Main", [&](Scene& s) {
    Object& tablesObject = s.CreateRoot("StringTables");
    service = &tablesObject.Add<LocalisationService>();
    catalogue = &s.CreateRoot("Language").Add<ApplicationLanguage>();
  });
  // Only the service's object is carried over. Loading "Play" destroys the catalogue, so the raw
  // catalogue pointer must not be used after that.
  engine->KeepAcrossLoads(service->object());
  engine->RegisterScene("Play", 1, [](Scene&) {});
  engine->LoadSceneNow("Play");
  ASSERT_TRUE(service);
  EXPECT_FALSE(ApplicationLanguage::Instance);
  // This calls the service directly. A listener still registered for the destroyed catalogue would
  // run on a dead object here.
  EXPECT_TRUE(service->tables().ChangeLanguage("fr"));
  EXPECT_EQ(ApplicationLanguage::Text_label_play, "Play")
      << "the catalogue's strings stay as loaded";
}

TEST_F(CatalogueTest, WithoutAStringTableServiceNothingLoadsAndNothingBreaks) {
  Load("Main", [&](Scene& s) { catalogue = &s.CreateRoot("Language").Add<ApplicationLanguage>(); });
  EXPECT_TRUE(Logged("no string-table service in the loaded scenes"));
  // No look-up took place, so the field is empty; Localize below, in contrast, answers with the
  // key.
  EXPECT_EQ(ApplicationLanguage::Text_label_play, "");
  EXPECT_EQ(catalogue->GetSizeLanguage(), 0);
  EXPECT_TRUE(catalogue->GetSupportLanguage().empty());
  EXPECT_FALSE(catalogue->ChangeLanguage("fr"));
  EXPECT_EQ(store->GetString("PlayerLanguage"), "en");
  EXPECT_EQ(StringExtensions::Localize("Text_label_play"), "Text_label_play");
}

TEST_F(CatalogueTest, TheServiceListsTheShippedLanguagesWithTheirOwnNames) {
  LoadMain();
  std::vector<std::pair<std::string, std::string>> listed;
  for (const auto& r : catalogue->GetSupportLanguage()) listed.emplace_back(r.code, r.name);
  std::vector<std::pair<std::string, std::string>> expected = {
      {"en", "English"}, {"fr", "Français"},   {"de", "Deutsch"},
      {"ru", "Русский"}, {"vi", "Tiếng Việt"}, {"zh-CHS", "简体中文"}};
  // Vectors are compared, so the order of the list counts as well as its contents.
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(catalogue->GetSizeLanguage(), 6);
}

TEST_F(CatalogueTest, LocalizeAsksTheServiceForTheCurrentLanguage) {
  LoadMain();
  catalogue->ChangeLanguage("de");
  // Localize takes no language argument, so the German text shows that it follows the last switch.
  // An unknown key comes back unchanged.
  EXPECT_EQ(StringExtensions::Localize("Text_label_nextLevel"),
            Shipped("de")["Text_label_nextLevel"]);
  EXPECT_EQ(StringExtensions::Localize("No_such_key"), "No_such_key");
}

// The catalogue's field list and the shipped tables describe the same keys.
TEST_F(CatalogueTest, EveryTableKeyHasAFieldAndEveryFieldAKeyInEveryTable) {
  std::set<std::string> fieldKeys;
  for (const auto* fields :
       {&ApplicationLanguage::CatalogueFields(), &ApplicationLanguage::ExtraFields()}) {
    // insert reports false for a key already in the set, which finds repeats within either list
    // and between the two.
    for (const auto& f : *fields) EXPECT_TRUE(fieldKeys.insert(f.key).second) << "twice: " << f.key;
  }
  // This counts the catalogue list without the extra fields; adding a field there means changing
  // the number.
  EXPECT_EQ(ApplicationLanguage::CatalogueFields().size(), 44u);
  for (const char* code : {"en", "fr", "de", "ru", "vi", "zh-CHS"}) {
    SCOPED_TRACE(code);
    ordered_json table = Shipped(code);
    for (const auto& [key, value] : table.items()) {
      // rfind with position 0 can match only at the start, so this is a prefix test. Numbered keys
      // fill the notification arrays and have no field of their own.
      bool numbered = key.rfind("Text_title_notification_", 0) == 0 ||
                      key.rfind("Text_description_notification_", 0) == 0;
      if (!numbered) {
        EXPECT_TRUE(fieldKeys.count(key)) << key << " has no field";
      }
    }
    for (const std::string& key : fieldKeys) EXPECT_TRUE(table.contains(key)) << key;
    for (int k = 1; k <= 5; ++k) {
      EXPECT_TRUE(table.contains("Text_title_notification_" + std::to_string(k)));
      EXPECT_TRUE(table.contains("Text_description_notification_" + std::to_string(k)));
    }
    // The shipped tables stop at five, the number the pickers are expected to draw from; a sixth
    // text would never be shown.
    EXPECT_FALSE(table.contains("Text_title_notification_6"));
    EXPECT_FALSE(table.contains("Text_description_notification_6"));
  }
}

TEST_F(CatalogueTest, ACopyOfTheCatalogueGoesWithoutCuttingTheOriginalOffTheService) {
  LoadMain();
  Object::Instantiate(catalogue->object(), *engine->FindObject("Services"));
  Frames(1);
  // If the departing copy had removed the original's listener, the tables would switch but the
  // static text would still read "Play".
  EXPECT_TRUE(catalogue->ChangeLanguage("fr"));
  EXPECT_EQ(ApplicationLanguage::Text_label_play, "Jouer");
}
