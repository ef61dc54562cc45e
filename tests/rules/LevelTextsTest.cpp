// How times and level numbers read, which stored times are times at all, and a level list button
// from its stored progress, without a scene.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "src/board/rules/LevelTexts.h"
#include "src/localisation/rules/TextFill.h"
#include "src/screens/rules/LevelList.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Every ordered comparison with this value is false, so a check that only rejects times below zero
// or above the limit would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each value as the store may hand it back, with the text the screens make of it: the clock and
// result screens' time, which the level lists and size cards show too (or nothing).
struct StoredTime {
  const char* what;
  float seconds;
  // Also decides what BestTimeText should give: the clock text when true, an empty string when
  // false.
  bool real;
  // Minutes, then seconds, with the fraction cut off rather than rounded: 67.9 becomes 67, which
  // is 1 minute 7. Minutes never roll over into hours.
  const char* clock;
};

// The longest time reads as 16666666 minutes and 40 seconds, which is 1,000,000,000 s, so 2e9
// falls outside. The -0.5 row matters because cutting off its fraction first would turn it into an
// ordinary zero.
const StoredTime kTimes[] = {
    {"zero", 0, true, "00 : 00"},
    {"under a minute", 59.99f, true, "00 : 59"},
    {"a minute", 60, true, "01 : 00"},
    {"67.9 s", 67.9f, true, "01 : 07"},
    {"75.4 s", 75.4f, true, "01 : 15"},
    {"125.9 s", 125.9f, true, "02 : 05"},
    {"127 s", 127, true, "02 : 07"},
    {"an hour", 3600, true, "60 : 00"},
    {"123 minutes", 7380, true, "123 : 00"},
    {"the longest time", leveltexts::kLongestTime, true, "16666666 : 40"},
    // Damaged values: every one reads as no time stored.
    {"negative", -7, false, "00 : 00"},
    {"just below zero", -0.5f, false, "00 : 00"},
    {"infinite", kInf, false, "00 : 00"},
    {"minus infinite", -kInf, false, "00 : 00"},
    {"not a number", kNaN, false, "00 : 00"},
    {"1e30", 1e30f, false, "00 : 00"},
    {"past the longest time", 2e9f, false, "00 : 00"},
    {"the largest float", std::numeric_limits<float>::max(), false, "00 : 00"},
};

// ClockText always has something to draw and falls back to "00 : 00", while BestTimeText leaves a
// damaged value blank. A stored 0 gives "00 : 00" from both, but -7 gives it only from ClockText.
TEST(LevelTexts, EveryStoredValueReadsAsATimeOrAsNone) {
  for (const StoredTime& t : kTimes) {
    SCOPED_TRACE(t.what);
    EXPECT_EQ(leveltexts::IsRealTime(t.seconds), t.real);
    EXPECT_EQ(leveltexts::RealTime(t.seconds).has_value(), t.real);
    EXPECT_EQ(leveltexts::ClockText(t.seconds), t.clock);
    EXPECT_EQ(leveltexts::BestTimeText(t.seconds), t.real ? t.clock : "");
  }
  EXPECT_FALSE(leveltexts::RealTime(std::nullopt).has_value());
  EXPECT_EQ(leveltexts::BestTimeText(std::nullopt), "") << "a level never solved";
}

// A caption holding {0} gets the number there, which lets a language put it mid-phrase; one
// without it gets a space and the number at the end. The space stays even when the word is empty.
TEST(LevelTexts, CaptionsAndNumbersInTexts) {
  EXPECT_EQ(textfill::LevelCaption("Level", 3), "Level 3");
  EXPECT_EQ(textfill::LevelCaption("第 {0} 关", 12), "第 12 关");
  EXPECT_EQ(textfill::LevelCaption("", 1), " 1");
  // Each {0} is replaced, while another index or an unclosed brace is left as plain text.
  const std::pair<const char*, const char*> patterns[] = {
      {"{0} × {0}", "10 × 10"}, {"{0}", "10"},        {"no number", "no number"},
      {"{0}{0}{0}", "101010"},  {"{1} {0", "{1} {0"}, {"", ""},
  };
  for (const auto& [pattern, text] : patterns)
    EXPECT_EQ(textfill::FillIn(pattern, "10"), text) << pattern;
  // A value is never searched again: one holding "{0}" stays as it came.
  EXPECT_EQ(textfill::FillIn("{0}0}", "1"), "10}");
  // The search has to go on after the inserted value. Starting again from the front would find the
  // same {0} each time and never finish.
  EXPECT_EQ(textfill::FillIn("a {0} b {0}", "{0}"), "a {0} b {0}");
}

TEST(LevelTexts, SeveralNumbersInOneText) {
  // The second value looks like a placeholder itself, to show that inserted text is not filled in
  // again.
  const std::vector<std::string> values = {"12", "{1}"};
  const std::pair<const char*, const char*> patterns[] = {
      {"Presses {0} · fewest {1}", "Presses 12 · fewest {1}"},
      {"{1} then {0}", "{1} then 12"},
      {"{0}{0}", "1212"},
      {"{2} has no value", "{2} has no value"},
      {"{0", "{0"},
      {"", ""},
  };
  for (const auto& [pattern, text] : patterns)
    EXPECT_EQ(textfill::FillIn(pattern, values), text) << pattern;
  // With the values above, a filled {1} looks just like an untouched one. Here it must become 5,
  // which proves the second value is used.
  EXPECT_EQ(textfill::FillIn("{0} · {1}", std::vector<std::string>{"12", "5"}), "12 · 5");
}

// Each part of an entry is worked out on its own, so a damaged time blanks only the time and keeps
// the stars, and locked level 4 still shows "00 : 50".
TEST(LevelList, AButtonFromItsStoredProgress) {
  struct Case {
    const char* what;
    int level;
    // The unlock value, the best time and the stars, each possibly absent. Only an unlock value of
    // exactly 1 opens a level, so 2 leaves it locked; level 1 is open with nothing stored.
    levellist::Stored stored;
    levellist::Entry entry;
  };
  const Case cases[] = {
      {"level 1 on a first run", 1, {}, {"Level 1", true, "", 0}},
      {"a locked level", 2, {}, {"Level 2", false, "", 0}},
      {"unlocked but never finished", 2, {1, std::nullopt, std::nullopt}, {"Level 2", true, "", 0}},
      {"finished with two stars", 3, {1, 127.4f, 2}, {"Level 3", true, "02 : 07", 2}},
      {"an unlock of another value", 4, {2, 50.f, std::nullopt}, {"Level 4", false, "00 : 50", 0}},
      {"a damaged negative time", 5, {1, -7.f, 1}, {"Level 5", true, "", 1}},
      {"an infinite time", 5, {1, kInf, 3}, {"Level 5", true, "", 3}},
      {"a time that is not a number", 5, {1, kNaN, 3}, {"Level 5", true, "", 3}},
      {"a time of 1e30", 5, {1, 1e30f, 3}, {"Level 5", true, "", 3}},
      {"too many stars", 6, {1, 10.f, 9}, {"Level 6", true, "00 : 10", 3}},
      {"a negative star count", 6, {1, 10.f, -2}, {"Level 6", true, "00 : 10", 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    levellist::Entry e = levellist::EntryFor(c.level, "Level", c.stored);
    EXPECT_EQ(e.caption, c.entry.caption);
    EXPECT_EQ(e.open, c.entry.open);
    EXPECT_EQ(e.bestTime, c.entry.bestTime);
    // Stars are held within 0 to 3: a stored 9 gives 3 and -2 gives 0.
    EXPECT_EQ(e.stars, c.entry.stars);
  }
}

}  // namespace
