// The link addresses: the shipped file, and every kind of damage leaving only that link empty.
#include "src/services/Links.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/log/Log.h"

namespace {

// Parses JSON text into a Links value and checks which addresses can then be opened. This good
// text is the common starting point: the damage tests copy it, swap one piece and parse the
// result. A value that is refused shows up in two ways, as an empty address and as a log entry
// containing "links". The pieces are found by exact text, so a change here has to be repeated in
// the tests that search for them.
const char* kGood = R"({
  "storeHost": "store.example.org", "applicationId": "app.example.game",
  "facebook": "https://facebook.example/maker", "twitter": "https://twitter.example/maker",
  "privacyPolicy": "https://maker.example/privacy",
  "moreGames": [{"key": "a", "name": "Game A", "applicationId": "app.example.a"},
                {"key": "b", "name": "Game B", "applicationId": "app.example.b"}]
})";

struct LinksTest : ::testing::Test {
  void SetUp() override {
    // Quiet mode still records entries, which the tests depend on when they search the log. The
    // setting is global, so TearDown switches it back.
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
  }
  void TearDown() override { engine::Log::SetQuiet(false); }
};

}  // namespace

TEST_F(LinksTest, StorePagesAreBuiltFromTheHostAndTheIdentifier) {
  Links links = Links::Parse(kGood);
  EXPECT_EQ(links.StorePage("http"),
            "http://store.example.org/store/apps/details?id=app.example.game");
  EXPECT_EQ(links.StorePage("https"),
            "https://store.example.org/store/apps/details?id=app.example.game");
  // A game's page combines the shared store host with that game's own identifier; the key merely
  // selects the entry.
  EXPECT_EQ(links.MoreGamePage("b"),
            "https://store.example.org/store/apps/details?id=app.example.b");
  EXPECT_EQ(links.MoreGamePage("nope"), "");
  EXPECT_EQ(links.facebook, "https://facebook.example/maker");
  ASSERT_EQ(links.moreGames.size(), 2u);
  EXPECT_EQ(links.moreGames[0].name, "Game A");
}

TEST_F(LinksTest, TheShippedFileHasEveryLinkAndFiveGames) {
  std::ifstream in(std::string(QUILTRA_RESOURCES) + "/Data/links.json");
  std::stringstream text;
  // A file that cannot be opened yields empty text, which parses to empty links and so fails the
  // checks below.
  text << in.rdbuf();
  Links links = Links::Parse(text.str());
  EXPECT_FALSE(links.StorePage("https").empty());
  // Searching backwards from position 0 can match at the start alone, so this is a test for the
  // prefix.
  for (const std::string* page : {&links.facebook, &links.twitter, &links.privacyPolicy})
    EXPECT_EQ(page->rfind("https://", 0), 0u) << *page;
  ASSERT_EQ(links.moreGames.size(), 5u);
  for (const MoreGameEntry& e : links.moreGames) EXPECT_FALSE(links.MoreGamePage(e.key).empty());
  EXPECT_FALSE(engine::Log::Contains("links"));
}

TEST_F(LinksTest, ADamagedValueEmptiesOnlyItsOwnLink) {
  struct Case {
    std::string from, to;  // a piece of the good file and what replaces it
    // The store page needs both the host and the application identifier, so damage to either one
    // is listed as "store".
    std::string field;     // the link that must be empty afterwards
  } cases[] = {
      {R"("store.example.org")", R"("evil.example/x?y=")", "store"},
      {R"("store.example.org")", R"(42)", "store"},
      {R"("app.example.game")", R"("app&id=other")", "store"},
      {R"("https://facebook.example/maker")", "\"javascript:alert(1)\"", "facebook"},
      {R"("https://twitter.example/maker")", R"("https://twitter.example/a b")", "twitter"},
      {R"("https://maker.example/privacy")", R"("file:///etc/passwd")", "privacy"},
      {R"("https://maker.example/privacy")", R"("https://")", "privacy"},
  };
  for (const Case& c : cases) {
    std::string text = kGood;
    // The quotes in the searched piece make it match a whole value. A piece that is not in the
    // text makes replace throw, so a case that has gone out of date cannot pass unnoticed.
    text.replace(text.find(c.from), c.from.size(), c.to);
    engine::Log::ClearRecent();
    Links links = Links::Parse(text);
    std::string store = links.StorePage("https");
    EXPECT_TRUE(engine::Log::Contains("links")) << c.to;
    // Comparing two truth values checks both directions: the damaged link must be empty, and the
    // same line requires the store page to survive in the cases that damage something else.
    EXPECT_EQ(c.field == "store", store.empty()) << c.to;
    EXPECT_EQ(c.field == "facebook", links.facebook.empty()) << c.to;
    EXPECT_EQ(c.field == "twitter", links.twitter.empty()) << c.to;
    EXPECT_EQ(c.field == "privacy", links.privacyPolicy.empty()) << c.to;
    EXPECT_EQ(links.moreGames.size(), 2u) << c.to;
  }
}

TEST_F(LinksTest, ABrokenEntryIsLeftOutAndTheOthersStay) {
  std::string text = kGood;
  // Has to match the entry in the good text character for character, or the replacement below
  // throws.
  const std::string b = R"({"key": "b", "name": "Game B", "applicationId": "app.example.b"})";
  for (const std::string& broken :
       {std::string(R"({"key": "b", "name": "Game B"})"),
        std::string(R"({"key": "", "name": "Game B", "applicationId": "app.example.b"})"),
        std::string(R"({"key": "b", "name": "Game B", "applicationId": "a/b?c"})"),
        std::string(R"("just text")")}) {
    std::string t = text;
    t.replace(t.find(b), b.size(), broken);
    Links links = Links::Parse(t);
    // Stops the test before moreGames[0] is read from a list that might be empty.
    ASSERT_EQ(links.moreGames.size(), 1u) << broken;
    EXPECT_EQ(links.moreGames[0].key, "a");
    EXPECT_EQ(links.MoreGamePage("b"), "") << broken;
  }
}

TEST_F(LinksTest, TextThatIsNotAnObjectOpensNothing) {
  // The first three are not objects at all; the last is one, but it has no links and its list is a
  // number.
  for (const char* text : {"", "not json", "[1, 2]", "{\"moreGames\": 3}"}) {
    Links links = Links::Parse(text);
    EXPECT_EQ(links.StorePage("http"), "") << text;
    EXPECT_TRUE(links.facebook.empty() && links.twitter.empty() && links.privacyPolicy.empty());
    EXPECT_TRUE(links.moreGames.empty()) << text;
    EXPECT_TRUE(engine::Log::Contains("links")) << text;
  }
}
