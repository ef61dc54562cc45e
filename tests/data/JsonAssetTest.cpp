// The checked JSON reader: limits refused before parsing, typed fields, log values kept short.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/JsonAsset.h"
#include "engine/log/Log.h"

using engine::JsonRecord;
using engine::Log;
using nlohmann::json;

namespace {

// Feeds the JSON reader texts at and past its limits, records with fields of the wrong kind or
// range, and values too long to log, then checks both the result and the log line. Nested makes
// the deep texts by wrapping a 1 in the given number of brackets. The log is shared by the whole
// process, so the fixture empties it before each test, and loops that look for a message empty it
// again per case. A record remembers its first problem, so each field case reads through a fresh
// one.
std::string Nested(int depth, const std::string& open, const std::string& close) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += "1";
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// True when text is whole UTF-8: no sequence cut short.
bool WholeUtf8(const std::string& text) {
  // The step is the length of the character just checked, so i stands on a lead byte at every
  // turn.
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length: 0xC3 starts two bytes, 0xE7 three. A continuation byte (0x80
    // to 0xBF) in this place gives 0, which means the text is broken.
    size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      // Continuation bytes have the top bits 10, which the mask 0xC0 isolates.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

class JsonAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    Log::ClearRecent();
  }
};

TEST_F(JsonAssetTest, TextsBeyondTheLimitsAreRefusedBeforeParsingAndNamed) {
  const int limit = engine::kJsonMaxDepth;
  struct Case {
    std::string name, text, logged;  // logged "" means accepted
  };
  // The depth limit is inclusive: limit levels pass and one more is refused. The unclosed text
  // must be reported as too deep, not as invalid, which shows that depth is judged first. In the
  // bracket text an escaped quote stands between the two runs; a scan that took it for the end of
  // the text would count the braces after it. The large text exceeds the byte limit by the four
  // characters around its x's.
  const std::vector<Case> cases = {
      {"plain", "{\"a\": [1, {\"b\": \"c\"}]}", ""},
      {"at the depth limit", Nested(limit, "[", "]"), ""},
      {"one deeper", Nested(limit + 1, "[", "]"), "is nested deeper than"},
      {"100,000 arrays", Nested(100000, "[", "]"), "is nested deeper than"},
      {"100,000 objects", Nested(100000, "{\"a\":", "}"), "is nested deeper than"},
      {"unclosed, deep", std::string(100000, '['), "is nested deeper than"},
      {"brackets inside a text count for nothing",
       "{\"a\": \"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"}", ""},
      {"too large", "[\"" + std::string(engine::kJsonMaxBytes, 'x') + "\"]", "is too large"},
      {"not JSON", "{\"a\": ", "is not valid JSON"},
      {"empty", "", "is not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases in a row expect the same words, so a line left from the one before could hide
    // a missing message.
    Log::ClearRecent();
    std::optional<json> parsed = engine::ParseJsonAsset(c.text, "test asset \"T\"");
    EXPECT_EQ(parsed.has_value(), c.logged.empty());
    if (!c.logged.empty()) {
      EXPECT_TRUE(Log::Contains("test asset \"T\" " + c.logged));
    }
  }
}

TEST_F(JsonAssetTest, EachFieldIsCheckedForItsKindAndRange) {
  // The numbers sit at the edges of a 32-bit int: max is the largest that fits, while big and low
  // lie one step outside.
  const json record = json::parse(R"({"id": 5, "name": "Tile", "big": 2147483648,
      "low": -2147483649, "max": 2147483647, "half": 1.5, "huge": 1e300, "time": 2.5,
      "flag": true})");
  struct Case {
    std::string name;
    std::function<void(JsonRecord&)> read;
    std::string problem;  // "" means the record stays ok
  };
  // Both bounds are themselves allowed, as the case reading max shows.
  const long long kMin = -2147483648LL, kMax = 2147483647LL;
  const std::vector<Case> cases = {
      {"a text", [](JsonRecord& r) { EXPECT_EQ(r.Text("name"), "Tile"); }, ""},
      {"a number as text", [](JsonRecord& r) { r.Text("id"); }, "\"id\" is a number, not a text"},
      {"missing", [](JsonRecord& r) { r.Text("icon"); }, "no \"icon\""},
      {"optional absent", [](JsonRecord& r) { EXPECT_FALSE(r.OptionalText("icon")); }, ""},
      {"optional of the wrong kind", [](JsonRecord& r) { r.OptionalText("id"); },
       "\"id\" is a number, not a text"},
      {"the largest int", [&](JsonRecord& r) { EXPECT_EQ(r.Int("max", kMin, kMax), kMax); }, ""},
      {"2^31 in an int", [&](JsonRecord& r) { r.Int("big", kMin, kMax); },
       "\"big\" is 2147483648, outside"},
      {"below the int range", [&](JsonRecord& r) { r.Int("low", kMin, kMax); },
       "\"low\" is -2147483649, outside"},
      {"a fraction", [&](JsonRecord& r) { r.Int("half", kMin, kMax); }, "not a whole number"},
      {"a boolean", [&](JsonRecord& r) { r.Int("flag", kMin, kMax); }, "not a whole number"},
      {"a number", [](JsonRecord& r) { EXPECT_EQ(r.Number("time", 0, 10), 2.5); }, ""},
      {"a whole number is a number", [](JsonRecord& r) { EXPECT_EQ(r.Number("id", 0, 10), 5); },
       ""},
      {"out of range", [](JsonRecord& r) { r.Number("huge", 0, 1e6); }, "\"huge\" is 1e+300"},
      {"a text as number", [](JsonRecord& r) { r.Number("name", 0, 1); }, "not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JsonRecord r(record);
    c.read(r);
    EXPECT_EQ(r.ok(), c.problem.empty());
    // An empty problem is found in any string, so for good records the check of ok() above is the
    // one that counts.
    EXPECT_NE(r.problem().find(c.problem), std::string::npos) << r.problem();
  }
  const json list = json::array({1, 2});
  JsonRecord notObject(list);
  EXPECT_EQ(notObject.problem(), "a array, not an object");
  notObject.Text("id");  // the first problem stays the one reported
  EXPECT_EQ(notObject.problem(), "a array, not an object");
}

TEST_F(JsonAssetTest, LoggedValuesAreShortAndWholeCharacters) {
  // The third text is a row of two-byte lead bytes with no continuation. The JSON library's dump
  // throws on such text by default, so ShortJson has to handle it another way.
  const std::vector<std::string> texts = {std::string(20000, 'a'),
                                          "\xC3\xA9" + std::string(20000, 'a'),
                                          std::string(30000, '\xD0') /* invalid UTF-8 */};
  std::string accents;
  for (int i = 0; i < 10000; ++i) accents += "\xC3\xA9";  // é: two bytes each
  std::string cjk;
  for (int i = 0; i < 10000; ++i) cjk += "\xE7\xBF\xBB";  // 翻: three bytes each
  for (const std::string& text : {texts[0], texts[1], texts[2], accents, cjk}) {
    std::string shown = engine::ShortJson(json{{"name", text}});
    // The three dots count toward the limit.
    EXPECT_LE(shown.size(), engine::kJsonLogChars);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // A cut at a fixed byte could split a two-byte or three-byte character; the shortened text
    // must end on a whole one, and the invalid bytes must not come through.
    EXPECT_TRUE(WholeUtf8(shown)) << shown;
  }
  EXPECT_EQ(engine::ShortJson(json{{"a", 1}}), "{\"a\":1}");
  EXPECT_EQ(engine::ShortText("Coins"), "\"Coins\"");

  const json withLongNote = {{"id", 5}, {"note", std::string(20000, 'z')}};
  JsonRecord record(withLongNote);
  // Reading the number as a text gives the record the problem that LogSkipped reports.
  record.Text("id");
  Log::ClearRecent();
  record.LogSkipped("power catalogue", 3);
  ASSERT_EQ(Log::Recent().size(), 1u);
  const std::string& line = Log::Recent().back().text;
  EXPECT_NE(line.find("power catalogue: record 3 skipped (\"id\" is a number, not a text): {"),
            std::string::npos)
      << line;
  // The 20000-letter note must be shortened inside the line too.
  EXPECT_LT(line.size(), 300u);
}

TEST_F(JsonAssetTest, TheArrayOfTheRootIsFoundOrTheAssetIsNamedMalformed) {
  // An empty array is still found. The pointer is only compared, because the parsed value is gone
  // after this statement.
  EXPECT_NE(engine::JsonArrayAt(json::parse(R"({"powers": []})"), "powers", "A"), nullptr);
  // In turn: the key holds a number, the root is an array, the key is absent, the root is a text.
  for (const char* text : {R"({"powers": 3})", R"([])", R"({"other": []})", R"("powers")"}) {
    SCOPED_TRACE(text);
    Log::ClearRecent();
    EXPECT_EQ(engine::JsonArrayAt(json::parse(text), "powers", "A"), nullptr);
    EXPECT_TRUE(Log::Contains("A is malformed: expected {\"powers\": [...]}"));
  }
}

}  // namespace
