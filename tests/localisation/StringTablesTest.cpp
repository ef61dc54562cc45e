// The string-table service on its own: the language list, switching, listeners and look-ups.
#include <string>
#include <vector>

#include "tests/localisation/LocalisationFixture.h"

using namespace engine;

namespace {

// These tests run StringTables directly on an engine's resources, mostly without a scene or
// catalogue, to pin down how it reads the language list, switches tables, calls listeners and
// answers look-ups. Over prepares a scratch folder, restarts the engine on it and builds the
// tables. From there LoadLanguages and ChangeLanguage work independently: the list can fail while
// the texts still load. The last but one test uses the scene component that owns such tables.
struct StringTablesTest : LocalisationFixture {
  std::unique_ptr<StringTables> made;
  // The restart comes first because the tables are built on the new engine's resources. Each call
  // replaces the object in `made`, so a reference from an earlier call must not be used
  // afterwards.
  StringTables& Over(const std::map<std::string, std::string>& files) {
    Restart(ResourcesWith(files));
    made = std::make_unique<StringTables>(engine->resources(), render);
    return *made;
  }
};

}  // namespace

TEST_F(StringTablesTest, UnusableLanguageEntriesAreSkippedAndTheRestKept) {
  // Of seven entries two survive. The others lack a name, have a number as code, are no object,
  // hold a path as code, or repeat "en", where the first entry wins.
  StringTables& t = Over({{"languages.json", R"({"languages": [
      {"code": "en", "name": "English"},
      {"code": "fr"},
      {"code": 7, "name": "Seven"},
      "de",
      {"code": "../x", "name": "Escape"},
      {"code": "en", "name": "Again"},
      {"code": "vi", "name": "Tiếng Việt"}]})"}});
  ASSERT_TRUE(t.LoadLanguages());
  std::vector<std::string> codes;
  for (const auto& r : t.Languages()) codes.push_back(r.code + "=" + r.name);
  EXPECT_EQ(codes, (std::vector<std::string>{"en=English", "vi=Tiếng Việt"}));
  EXPECT_EQ(t.LanguageCount(), 2);
  EXPECT_TRUE(Logged("language \"en\" is listed twice"));
}

TEST_F(StringTablesTest, ABrokenLanguageListIsRefusedAndTheLastGoodOneKept) {
  struct Case {
    std::string content;
    const char* logged;
  };
  // The last two contents nest 100000 levels deep, which could exhaust the stack of a recursive
  // parser. The final one is never closed, yet the depth must be reported and not the syntax
  // error.
  const std::vector<Case> cases = {
      {"{\"languages\": [", "is not valid JSON"},
      {"{\"langs\": []}", "has no \"languages\" array"},
      {"{\"languages\": {\"en\": \"English\"}}", "has no \"languages\" array"},
      {"[1, 2]", "has no \"languages\" array"},
      {"{\"languages\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}",
       "is nested deeper than"},
      {"{\"languages\": [{\"code\": " + std::string(100000, '{'), "is nested deeper than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 60));
    StringTables& t = Over({});
    ASSERT_TRUE(t.LoadLanguages());
    ASSERT_EQ(t.LanguageCount(), 6);
    // The good list is already loaded when the file is overwritten, so the count of 6 below can
    // only come from the list kept in memory.
    testsupport::WriteBytes(engine->resources().root() + "/Localisation/languages.json", c.content);
    Log::ClearRecent();
    EXPECT_FALSE(t.LoadLanguages());
    EXPECT_TRUE(Logged(c.logged));
    EXPECT_EQ(t.LanguageCount(), 6);
  }
}

TEST_F(StringTablesTest, AMissingLanguageListGivesNoLanguagesButTablesStillLoad) {
  StringTables& t = Over({{"languages.json", ""}});
  EXPECT_FALSE(t.LoadLanguages());
  EXPECT_TRUE(Logged("language list \"Localisation/languages\" is missing"));
  EXPECT_EQ(t.LanguageCount(), 0);
  EXPECT_TRUE(t.ChangeLanguage("fr"));
  EXPECT_EQ(t.Get("Text_label_play"), "Jouer");
}

TEST_F(StringTablesTest, ListenersHearOnlyChangesThatLoadedAndNotOnceRemoved) {
  StringTables& t = Over({{"de.json", "{"}});
  std::vector<std::string> heard;
  int id =
      t.AddChangeListener([&](StringTables& s) { heard.push_back("a:" + s.CurrentLanguage()); });
  // This listener reads a text during the call, so "b:Oui" also proves that the new table is in
  // place before listeners are told.
  t.AddChangeListener([&](StringTables& s) { heard.push_back("b:" + s.Get("Text_label_yes")); });
  EXPECT_TRUE(t.ChangeLanguage("fr"));
  EXPECT_FALSE(t.ChangeLanguage("de"));
  EXPECT_EQ(t.CurrentLanguage(), "fr");
  t.RemoveChangeListener(id);
  EXPECT_TRUE(t.ChangeLanguage("en"));
  EXPECT_EQ(heard, (std::vector<std::string>{"a:fr", "b:Oui", "b:Yes"}));
}

TEST_F(StringTablesTest, AListenerMayRemoveAnotherWhileTheyAreCalled) {
  StringTables& t = Over({});
  std::vector<std::string> heard;
  int second = 0;
  // The id in `second` is assigned after this lambda is made, which works because it is captured
  // by reference. In the same round a removed listener must not be called any more, and one just
  // added must not be called yet.
  t.AddChangeListener([&](StringTables&) {
    heard.push_back("first");
    t.RemoveChangeListener(second);
    t.AddChangeListener([&](StringTables&) { heard.push_back("late"); });
  });
  second = t.AddChangeListener([&](StringTables&) { heard.push_back("second"); });
  t.ChangeLanguage("en");
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST_F(StringTablesTest, MissingKeysGiveTheKeyAndAreWarnedOncePerTable) {
  StringTables& t = Over({});
  EXPECT_EQ(t.Get("Text_label_play"), "Text_label_play") << "nothing loaded yet";
  t.ChangeLanguage("en");
  // Three look-ups give one warning. Loading Russian starts afresh, so the fourth look-up warns
  // again and the total is 2.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.Get("Nope"), "Nope");
  t.ChangeLanguage("ru");
  EXPECT_EQ(t.Get("Nope"), "Nope");
  int warnings = 0;
  for (const auto& line : Log::Recent()) {
    if (line.text.find("no text for \"Nope\"") != std::string::npos) ++warnings;
  }
  EXPECT_EQ(warnings, 2) << "once in English, once in Russian";
}

TEST_F(StringTablesTest, TheServiceComponentIsFoundLazilyAndACopyHasTablesOfItsOwn) {
  LocalisationService* placed = nullptr;
  Load("Main", [&](Scene& s) {
    placed = &s.CreateRoot("Deep").CreateChild("StringTables").Add<LocalisationService>();
  });
  LocalisationService::ResetInstance();
  // Current only reports the known instance, while InstanceAwake searches the engine, finds the
  // component below "Deep" and remembers it.
  EXPECT_EQ(LocalisationService::Current(), nullptr);
  EXPECT_EQ(LocalisationService::InstanceAwake(*engine), placed);
  EXPECT_EQ(LocalisationService::Current(), placed);
  placed->tables().ChangeLanguage("fr");

  Object& copy = Object::Instantiate(placed->object(), *engine->FindObject("Deep"));
  auto* cloned = copy.Get<LocalisationService>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_NE(&cloned->tables(), &placed->tables());
  // The original is in French by now, so the empty language shows that the copy did not take over
  // its state.
  EXPECT_EQ(cloned->tables().CurrentLanguage(), "");
  EXPECT_EQ(LocalisationService::Current(), placed) << "the first one stays the service";
}

TEST_F(StringTablesTest, AnOverlongTextIsCutOnACharacterWithALogLine) {
  std::string huge;
  // 20000 characters of two bytes make the 40000 bytes named in the log line.
  for (int i = 0; i < 20000; ++i) huge += "\xD0\x96";  // Ж, two bytes each
  StringTables& t =
      Over({{"ru.json", "{\"Text_label_play\": \"" + huge + "\", \"Text_label_goal\": \"Цель\"}"}});
  Log::ClearRecent();
  ASSERT_TRUE(t.ChangeLanguage("ru"));
  EXPECT_TRUE(Logged("\"Text_label_play\" in \"Localisation/ru\" is 40000 bytes long; it is cut"));
  const std::string cut = t.Get("Text_label_play");
  EXPECT_LE(cut.size(), 2000u);
  // Stepping back to a character boundary may cost a few bytes, so the length is checked as a
  // range. The comparison below shows that the result is an unchanged beginning of the text.
  EXPECT_GE(cut.size(), 1998u);
  EXPECT_EQ(cut.size() % 2, 0u) << "no character is split";
  EXPECT_EQ(huge.compare(0, cut.size(), cut), 0);
  EXPECT_EQ(t.Get("Text_label_goal"), "Цель");
}
