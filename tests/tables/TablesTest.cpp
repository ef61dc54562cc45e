// Checks the shipped string tables: same keys in every language, real texts, sound placeholders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using nlohmann::ordered_json;

const std::string kDir = std::string(QUILTRA_RESOURCES) + "/Localisation/";

// The languages the picker offers, in its order, with the name each language calls itself.
const std::vector<std::pair<std::string, std::string>> kLanguages = {
    {"en", "English"}, {"fr", "Français"},   {"de", "Deutsch"},
    {"ru", "Русский"}, {"vi", "Tiếng Việt"}, {"zh-CHS", "简体中文"},
};

// The catalogue reads these in this order; en.json keeps the same order so the two are easy to
// compare by eye.
const std::vector<std::string> kCatalogue = {
    "Text_label_colorflip",
    "Text_label_lightout",
    "Text_label_normal",
    "Text_label_patterns",
    "Text_label_play",
    "Text_label_quit",
    "Text_label_quit_details",
    "Text_label_yes",
    "Text_label_no",
    "Text_label_language",
    "Text_label_selectlanguage",
    "Text_label_howToPlay",
    "Text_label_credits",
    "Text_label_settings",
    "Text_label_sound",
    "Text_label_levels",
    "Text_label_level",
    "Text_label_goal",
    "Text_label_dailyBonus",
    "Text_label_gift",
    "Text_label_freeItem",
    "Text_label_claim",
    "Text_label_congratulations",
    "Text_label_freeCoins",
    "Text_label_withADVideo",
    "Text_label_rulePage1_1",
    "Text_label_rulePage1_2",
    "Text_label_rulePage1_3",
    "Text_label_rulePage2_1",
    "Text_label_rulePage3_1",
    "Text_label_rulePage4_1",
    "Text_label_rulePage5_1",
    "Text_label_rulePage6_1",
    "Text_label_rulePage7_1",
    "Text_label_powers",
    "Text_label_next",
    "Text_label_Claim_x2",
    "Text_label_ok",
    "Text_label_time",
    "Text_label_bestTime",
    "Text_label_rateUs",
    "Text_label_rateText1",
    "Text_label_rateText2",
    "Text_label_rateNow",
};

const std::vector<std::string> kPowers = {"DragNextFlip",  "DragTargetFlip", "MagicalTile",
                                          "DirectionFlip", "PlusFlip",       "HorizontalLine",
                                          "VerticalLine"};

// Keys our own screens read besides the catalogue.
std::vector<std::string> ScreenKeys() {
  std::vector<std::string> keys;
  for (const char* k :
       {"title",          "nextLevel",    "replay",        "home",         "back",   "solved",
        "newBest",        "stars",        "coins",         "reward",       "buy",    "buyFor",
        "notEnoughCoins", "watchVideo",   "getOne",        "noVideo",      "locked", "size",
        "boardSize",      "chooseMode",   "target",        "tapToZoom",    "paused", "resume",
        "noThanks",       "music",        "notifications", "on",           "off",    "close",
        "seconds",        "lightoutHelp", "allLevelsDone", "credits_text", "copied", "share",
        "privacyPolicy",  "moreGames",    "followUs",      "remindMe",     "notNow", "reminderText",
        "reminderTitle"}) {
    keys.push_back(std::string("Text_label_") + k);
  }
  for (const auto& p : kPowers) {
    keys.push_back("Text_label_power_" + p);
    keys.push_back("Text_label_powerHelp_" + p);
  }
  return keys;
}

// Texts that sit on buttons or in the power buttons' captions.
std::vector<std::string> ButtonKeys() {
  std::vector<std::string> keys;
  for (const char* k :
       {"colorflip", "lightout",      "normal",    "patterns", "play",     "yes",
        "no",        "next",          "claim",     "Claim_x2", "ok",       "rateNow",
        "freeCoins", "nextLevel",     "replay",    "home",     "back",     "buy",
        "buyFor",    "watchVideo",    "getOne",    "resume",   "noThanks", "close",
        "on",        "off",           "howToPlay", "credits",  "language", "settings",
        "share",     "privacyPolicy", "moreGames", "rateUs",   "remindMe", "notNow"}) {
    keys.push_back(std::string("Text_label_") + k);
  }
  for (const auto& p : kPowers) keys.push_back("Text_label_power_" + p);
  return keys;
}

struct Table {
  std::string code;
  std::optional<ordered_json> json;
  std::string error;                       // why json is empty
  std::vector<std::string> duplicateKeys;  // the parser would silently keep only the last one
};

Table ReadTable(const std::string& path, const std::string& code) {
  Table table{code, std::nullopt, "", {}};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    table.error = "cannot open " + path;
    return table;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::set<std::string>> seen;
  auto watch = [&](int, ordered_json::parse_event_t event, ordered_json& parsed) {
    if (event == ordered_json::parse_event_t::object_start) seen.emplace_back();
    if (event == ordered_json::parse_event_t::object_end) seen.pop_back();
    if (event == ordered_json::parse_event_t::key && !seen.empty() &&
        !seen.back().insert(parsed.get<std::string>()).second) {
      table.duplicateKeys.push_back(parsed.get<std::string>());
    }
    return true;
  };
  try {
    table.json = ordered_json::parse(text.str(), watch);
  } catch (const ordered_json::exception& e) {
    table.error = path + ": " + e.what();
  }
  return table;
}

const std::vector<Table>& Tables() {
  static const std::vector<Table> tables = [] {
    std::vector<Table> all;
    for (const auto& [code, name] : kLanguages)
      all.push_back(ReadTable(kDir + code + ".json", code));
    return all;
  }();
  return tables;
}

const ordered_json& English() {
  return *Tables().front().json;
}

// Code points of a UTF-8 text; nullopt when the bytes are not well-formed UTF-8.
std::optional<std::vector<char32_t>> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80           ? 0
                      : (b >> 5) == 0x6  ? 1
                      : (b >> 4) == 0xE  ? 2
                      : (b >> 3) == 0x1E ? 3
                                         : -1;
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) return std::nullopt;
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 0x2) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6);
}

// Zero-width marks that steer line breaking: the zero-width space between Chinese words and the
// word joiner.
bool IsBreakMark(char32_t c) {
  return c == 0x200B || c == 0x2060;
}

// Width in columns of a Latin letter: a Han character takes about two, a break mark none.
size_t Columns(const std::string& s) {
  size_t n = 0;
  for (char32_t c : Decode(s).value_or(std::vector<char32_t>{})) {
    if (!IsBreakMark(c)) n += IsWide(c) ? 2 : 1;
  }
  return n;
}

// The placeholders of a text ("{0}", "{1}" ...), or nullopt when a brace does not form one.
std::optional<std::set<std::string>> Placeholders(const std::string& s) {
  std::set<std::string> found;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '}') return std::nullopt;
    if (s[i] != '{') continue;
    size_t j = i + 1;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    if (j == i + 1 || j >= s.size() || s[j] != '}') return std::nullopt;
    found.insert(s.substr(i, j - i + 1));
    i = j;
  }
  return found;
}

std::string Text(const ordered_json& table, const std::string& key) {
  const auto it = table.find(key);
  return it != table.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The key and text of every entry that is a text; entries of another type fail the flat-object
// test, so the other tests pass over them rather than throw.
std::vector<std::pair<std::string, std::string>> Texts(const ordered_json& table) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, value] : table.items()) {
    if (value.is_string()) out.emplace_back(key, value.get<std::string>());
  }
  return out;
}

// Runs body for every table that parsed; the parse itself is checked on its own.
template <typename F>
void ForEachParsed(F body) {
  for (const auto& t : Tables()) {
    if (!t.json) continue;
    SCOPED_TRACE(t.code);
    body(t.code, *t.json);
  }
}

TEST(LanguageList, NamesTheSixLanguagesEachWithATable) {
  const Table list = ReadTable(kDir + "languages.json", "languages");
  ASSERT_TRUE(list.json) << list.error;
  EXPECT_TRUE(list.duplicateKeys.empty());
  const auto it = list.json->find("languages");
  ASSERT_TRUE(it != list.json->end() && it->is_array())
      << "languages.json needs a \"languages\" array";
  ASSERT_EQ(it->size(), kLanguages.size());
  for (size_t i = 0; i < kLanguages.size(); ++i) {
    const auto& entry = (*it)[i];
    ASSERT_TRUE(entry.is_object());
    EXPECT_EQ(entry.value("code", ""), kLanguages[i].first) << "entry " << i;
    EXPECT_EQ(entry.value("name", ""), kLanguages[i].second) << "entry " << i;
    EXPECT_TRUE(std::ifstream(kDir + kLanguages[i].first + ".json").good())
        << "no table for " << kLanguages[i].first;
  }
}

TEST(Tables, EachIsAFlatObjectOfCleanTexts) {
  for (const auto& t : Tables()) {
    SCOPED_TRACE(t.code);
    ASSERT_TRUE(t.json) << t.error;
    EXPECT_TRUE(t.duplicateKeys.empty()) << "defined twice: " << t.duplicateKeys.front();
    ASSERT_TRUE(t.json->is_object());
    for (const auto& [key, value] : t.json->items()) {
      ASSERT_TRUE(value.is_string()) << key << " is not a text";
      const std::string text = value.get<std::string>();
      EXPECT_FALSE(text.empty()) << key;
      EXPECT_TRUE(key.rfind("Text_label_", 0) == 0 ||
                  key.rfind("Text_title_notification_", 0) == 0 ||
                  key.rfind("Text_description_notification_", 0) == 0)
          << "unexpected key name " << key;
      if (text.empty()) continue;
      EXPECT_NE(text.front(), ' ') << key;
      EXPECT_NE(text.back(), ' ') << key;
      EXPECT_NE(text.back(), '\n') << key;
      for (char c : text) {
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n')
            << key << " holds a control character";
      }
    }
  }
}

TEST(Tables, EveryLanguageHasExactlyTheKeysOfEnglish) {
  ASSERT_TRUE(Tables().front().json);
  std::set<std::string> english;
  for (const auto& [key, value] : English().items()) english.insert(key);
  ForEachParsed([&](const std::string&, const ordered_json& table) {
    std::set<std::string> keys;
    for (const auto& [key, value] : table.items()) keys.insert(key);
    std::vector<std::string> missing, extra;
    std::set_difference(english.begin(), english.end(), keys.begin(), keys.end(),
                        std::back_inserter(missing));
    std::set_difference(keys.begin(), keys.end(), english.begin(), english.end(),
                        std::back_inserter(extra));
    EXPECT_TRUE(missing.empty()) << "missing " << missing.size() << ", first " << missing.front();
    EXPECT_TRUE(extra.empty()) << "extra " << extra.size() << ", first " << extra.front();
  });
}

TEST(Tables, EnglishHoldsTheCatalogueInLoadOrderAndEveryScreenKey) {
  ASSERT_TRUE(Tables().front().json);
  std::vector<std::string> order;
  for (const auto& [key, value] : English().items()) order.push_back(key);
  auto previous = order.begin();
  for (const auto& key : kCatalogue) {
    const auto at = std::find(order.begin(), order.end(), key);
    ASSERT_NE(at, order.end()) << "missing " << key;
    EXPECT_TRUE(at >= previous) << key << " is out of the catalogue's order";
    previous = at;
  }
  for (const auto& key : ScreenKeys()) EXPECT_TRUE(English().contains(key)) << "missing " << key;
}

TEST(Tables, NotificationKeysRunFromOneWithoutGaps) {
  ForEachParsed([](const std::string&, const ordered_json& table) {
    for (const std::string prefix :
         {"Text_title_notification_", "Text_description_notification_"}) {
      SCOPED_TRACE(prefix);
      size_t count = 0;
      while (table.contains(prefix + std::to_string(count + 1))) ++count;
      EXPECT_GE(count, 1u) << "no " << prefix << "1";
      for (const auto& [key, value] : table.items()) {
        if (key.rfind(prefix, 0) != 0) continue;
        const std::string number = key.substr(prefix.size());
        const bool plain = !number.empty() && number.front() != '0' &&
                           number.find_first_not_of("0123456789") == std::string::npos;
        EXPECT_TRUE(plain && std::stoul(number) <= count) << key << " lies outside 1.." << count;
      }
    }
  });
}

TEST(Tables, PlaceholdersAreWellFormedAndMatchEnglish) {
  ASSERT_TRUE(Tables().front().json);
  ForEachParsed([](const std::string&, const ordered_json& table) {
    for (const auto& [key, text] : Texts(table)) {
      const auto mine = Placeholders(text);
      ASSERT_TRUE(mine) << key << ": a brace that is not a {n} placeholder";
      const auto english = Placeholders(Text(English(), key));
      if (english) {
        EXPECT_EQ(*mine, *english) << key;
      }
    }
  });
  // The screens pass a number into these; losing the placeholder would lose the number.
  for (const char* key :
       {"Text_label_buyFor", "Text_label_boardSize", "Text_label_seconds", "Text_label_level"}) {
    EXPECT_EQ(Placeholders(Text(English(), key)), std::set<std::string>{"{0}"}) << key;
  }
}

TEST(Tables, TextsArePrecomposed) {
  // Decomposed accents render as loose marks with some faces and break comparisons; every letter
  // these six languages need exists precomposed.
  ForEachParsed([](const std::string&, const ordered_json& table) {
    for (const auto& [key, text] : Texts(table)) {
      const auto points = Decode(text);
      ASSERT_TRUE(points) << key << " is not UTF-8";
      for (char32_t c : *points) {
        const bool combining = (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
                               (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF);
        EXPECT_FALSE(combining) << key << " holds the combining mark U+" << std::hex
                                << static_cast<uint32_t>(c);
      }
    }
  });
}

bool HasScript(const std::string& text, char32_t first, char32_t last) {
  const auto points = Decode(text).value_or(std::vector<char32_t>{});
  return std::any_of(points.begin(), points.end(),
                     [&](char32_t c) { return c >= first && c <= last; });
}

TEST(Tables, TranslationsAreNotLeftInEnglish) {
  ASSERT_TRUE(Tables().front().json);
  // Words that really are the same in some of the languages.
  // ("Sound" is the usual German word for a game's sound switch.)
  const std::set<std::string> shared = {
      "Text_label_title", "Text_label_boardSize",     "Text_label_ok",   "Text_label_normal",
      "Text_label_level", "Text_label_notifications", "Text_label_sound"};
  ForEachParsed([&](const std::string& code, const ordered_json& table) {
    if (code == "en") return;
    for (const auto& [key, text] : Texts(table)) {
      if (!shared.count(key)) {
        EXPECT_NE(text, Text(English(), key)) << key << " is still English";
      }
      if (key == "Text_label_title" || key == "Text_label_boardSize") continue;
      if (code == "ru") {
        EXPECT_TRUE(HasScript(text, 0x0400, 0x04FF)) << key << " has no Cyrillic";
      }
      if (code == "zh-CHS") {
        EXPECT_TRUE(HasScript(text, 0x4E00, 0x9FFF)) << key << " has no Han";
      }
    }
  });
}

// The columns of the wider line when the text is broken at its best space into two lines.
size_t TwoLineColumns(const std::string& s) {
  size_t best = Columns(s);
  for (size_t at = s.find(' '); at != std::string::npos; at = s.find(' ', at + 1))
    best = std::min(best, std::max(Columns(s.substr(0, at)), Columns(s.substr(at + 1))));
  return best;
}

TEST(Tables, ButtonTextsFitTheirButtons) {
  // Sixteen columns is the aim; seventeen still fits a button at the label's 80 % shrink.
  static constexpr size_t kMaxColumns = 17;
  // The advert button of the buy panels has a 300 px label; the settings' privacy row is wider
  // still, with a 464 px label.
  static const std::map<std::string, size_t> kWider = {{"Text_label_getOne", 21},
                                                       {"Text_label_privacyPolicy", 26}};
  ForEachParsed([](const std::string&, const ordered_json& table) {
    for (const auto& key : ButtonKeys()) {
      const std::string text = Text(table, key);
      const bool power = key.rfind("Text_label_power_", 0) == 0;
      const auto wider = kWider.find(key);
      const size_t limit = wider != kWider.end() ? wider->second : kMaxColumns;
      // A power's name under its button takes two lines where one is too short.
      EXPECT_LE(power ? TwoLineColumns(text) : Columns(text), limit)
          << key << ": \"" << text << "\"";
    }
  });
}

TEST(Tables, NamesStayTheSameInEveryLanguage) {
  ForEachParsed([](const std::string&, const ordered_json& table) {
    EXPECT_EQ(Text(table, "Text_label_title"), "Quiltra");
    const std::string credits = Text(table, "Text_label_credits_text");
    for (const char* name : {"Quiltra", "Noto Sans", "SIL Open Font License", "SDL2", "SQLite",
                             "spdlog", "nlohmann-json"}) {
      EXPECT_NE(credits.find(name), std::string::npos) << "credits lack " << name;
    }
  });
}

TEST(Tables, FrenchKeepsItsPunctuationSpacing) {
  // French puts a no-break space before ? ! : ; so the mark never wraps onto a line of its own.
  const Table& fr = Tables()[1];
  ASSERT_EQ(fr.code, "fr");
  ASSERT_TRUE(fr.json) << fr.error;
  for (const auto& [key, text] : Texts(*fr.json)) {
    const auto points = Decode(text).value_or(std::vector<char32_t>{});
    for (size_t i = 0; i < points.size(); ++i) {
      const char32_t c = points[i];
      if (c == '\'') ADD_FAILURE() << key << " uses a straight apostrophe";
      if (c != '?' && c != '!' && c != ':' && c != ';') continue;
      const bool spaced = i > 0 && (points[i - 1] == 0x00A0 || points[i - 1] == 0x202F);
      EXPECT_TRUE(spaced) << key << ": no no-break space before '" << static_cast<char>(c) << "'";
    }
  }
}

// Chinese has no spaces between words: its tables mark where a line may break with zero-width
// spaces, or the layout would break inside words. Texts drawn in the game that run long enough to
// wrap carry marks; the marks stand only between words, and no other table has any.
TEST(Tables, ChineseMarksWhereItsLongTextsMayBreak) {
  static constexpr size_t kWrapsFrom = 12;  // Han characters: longer texts wrap in some label
  auto drawnByTheSystem = [](const std::string& key) {
    return key.rfind("Text_title_notification_", 0) == 0 ||
           key.rfind("Text_description_notification_", 0) == 0 ||
           key == "Text_label_credits_text" ||
           key == "Text_label_shareText";  // handed to the share sheet
  };
  auto breaksAnyway = [](char32_t c) {
    return c == ' ' || c == '\n' || IsBreakMark(c) ||
           std::u32string_view(U"\u3001\u3002\uFF0C\uFF1A\uFF1B\uFF01\uFF1F").find(c) !=
               std::u32string_view::npos;
  };
  for (const Table& t : Tables()) {
    if (!t.json) continue;
    SCOPED_TRACE(t.code);
    for (const auto& [key, text] : Texts(*t.json)) {
      const auto points = Decode(text).value_or(std::vector<char32_t>{});
      size_t han = 0, marks = 0;
      for (size_t i = 0; i < points.size(); ++i) {
        han += points[i] >= 0x4E00 && points[i] <= 0x9FFF;
        if (points[i] != 0x200B) continue;
        ++marks;
        const bool inside = i > 0 && i + 1 < points.size();
        EXPECT_TRUE(inside && !breaksAnyway(points[i - 1]) && !breaksAnyway(points[i + 1]))
            << key << ": a mark at character " << i << " stands where a line breaks anyway";
      }
      if (t.code != "zh-CHS") {
        EXPECT_EQ(marks, 0u) << key << " holds a zero-width space";
      } else if (han >= kWrapsFrom && !drawnByTheSystem(key)) {
        EXPECT_GT(marks, 0u) << key << " has no word marks: \"" << text << "\"";
      }
    }
  }
}

}  // namespace
