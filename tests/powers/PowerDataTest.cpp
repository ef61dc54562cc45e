// The power catalogue: the shipped asset holds every power the board reads; a broken asset is
// logged and empty.
#include <gtest/gtest.h>

#include "engine/core/NullBackend.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "src/powers/PowerData.h"

// The render and audio objects are declared before the Resources that is handed them. Locals are
// destroyed in reverse order, so both outlive it.
TEST(PowerDataTest, TheShippedCatalogueHasEveryPowerTheBoardReads) {
  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  engine::Resources resources(QUILTRA_RESOURCES, render, audio);
  PowerData data = PowerData::Load(resources);
  for (TavroPower p : {TavroPower::DragNextFlip, TavroPower::DragTargetFlip,
                       TavroPower::MagicalTile, TavroPower::DirectionFlip}) {
    // A missing record stops the test here. The getters answer zero for a power without a record,
    // so the checks below would otherwise fail for a reason that is hard to read.
    ASSERT_NE(data.Find(p), nullptr) << ToString(p);
    EXPECT_GT(data.GetPowerNo(p), 0) << ToString(p);
    EXPECT_GT(data.GetPowerPrice(p), 0) << ToString(p);
    EXPECT_NE(data.GetIcon(p), nullptr) << ToString(p);
  }
  // Time is checked for the two drag powers alone, because they count down from it. A magic tile
  // waits for a tap and shows no countdown.
  EXPECT_GT(data.GetPowerTime(TavroPower::DragNextFlip), 0);
  EXPECT_GT(data.GetPowerTime(TavroPower::DragTargetFlip), 0);
  EXPECT_EQ(data.Find(TavroPower::PlusFlip), nullptr)
      << "plus and the lines share the direction record";
}

TEST(PowerDataTest, AStrongerPowerNeverCostsLessInTheShippedCatalogue) {
  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  engine::Resources resources(QUILTRA_RESOURCES, render, audio);
  PowerData data = PowerData::Load(resources);
  // Weakest first: the brush only moves swept tiles on by one colour; the magic tile fixes up to
  // nine tiles; a line or the plus fixes a whole row or column (the plus both); the magic brush
  // fixes every tile swept over for seconds.
  const TavroPower byStrength[] = {TavroPower::DragNextFlip, TavroPower::MagicalTile,
                                   TavroPower::DirectionFlip, TavroPower::DragTargetFlip};
  // Starts at 1 so that each price is compared with the one before it. Three neighbouring pairs
  // are enough to order all four, and the comparison is strict, so two equal prices fail as well.
  for (size_t i = 1; i < std::size(byStrength); ++i) {
    EXPECT_LT(data.GetPowerPrice(byStrength[i - 1]), data.GetPowerPrice(byStrength[i]))
        << ToString(byStrength[i - 1]) << " should cost less than " << ToString(byStrength[i]);
  }
}

TEST(PowerDataTest, BrokenCataloguesAreLoggedAndAnswerZero) {
  // The cases work inwards: text that is no catalogue, a wrong root or list type, then single
  // records with an unknown id, a field of the wrong type or a number that does not fit.
  // 2147483648 is one above the largest 32-bit int. The last two nest 100000 brackets, closed and
  // unclosed, which would exhaust the stack of a parser that recurses without a limit.
  const std::string cases[] = {
      "",
      "not json",
      "[]",
      "{\"powers\": 3}",
      "{\"powers\": [{\"id\": \"Nonsense\", \"count\": 1, \"time\": 1, \"price\": 1}]}",
      "{\"powers\": [{\"id\": \"MagicalTile\", \"count\": \"three\", \"time\": 0, \"price\": 1}]}",
      "{\"powers\": [{\"id\": 5, \"count\": 1, \"time\": 0, \"price\": 1}]}",
      "{\"powers\": [{\"id\": \"MagicalTile\", \"icon\": 5, \"count\": 1, \"time\": 0, "
      "\"price\": 1}]}",
      "{\"powers\": [{\"id\": \"MagicalTile\", \"count\": 1, \"time\": 0, \"price\": 2147483648}]}",
      "{\"powers\": [{\"id\": \"MagicalTile\", \"count\": 1, \"time\": 1e300, \"price\": 1}]}",
      "{\"powers\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}",
      "{\"powers\": [" + std::string(100000, '[') + "]}",
  };
  for (const std::string& text : cases) {
    // Cleared for each case, or the line logged by the previous one would satisfy the Contains
    // check.
    engine::Log::ClearRecent();
    PowerData data = PowerData::Parse(text, nullptr);
    EXPECT_TRUE(data._PowerProperties.empty()) << text;
    EXPECT_EQ(data.GetPowerNo(TavroPower::MagicalTile), 0) << text;
    EXPECT_TRUE(engine::Log::Contains("power catalogue")) << text;
  }
}

TEST(PowerDataTest, ABrokenRecordIsSkippedWithAShortLineAndTheOthersKept) {
  engine::Log::ClearRecent();
  const std::string longId(20000, 'x');
  PowerData data = PowerData::Parse(
      "{\"powers\": [{\"id\": \"" + longId +
          "\", \"count\": 1, \"time\": 0, \"price\": 1},"
          " {\"id\": \"MagicalTile\", \"count\": 2, \"time\": 0, \"price\": 2147483647},"
          " {\"id\": \"DragNextFlip\", \"count\": -4, \"time\": -1, \"price\": 7}],"
          " \"lightOutHint\": {\"price\": 40}}",
      nullptr);
  ASSERT_EQ(data._PowerProperties.size(), 2u);
  EXPECT_EQ(data.GetPowerPrice(TavroPower::MagicalTile), 2147483647);
  EXPECT_EQ(data.GetPowerNo(TavroPower::MagicalTile), 2);
  // A count or countdown below zero reads as nothing, as the catalogue always did.
  EXPECT_EQ(data.GetPowerNo(TavroPower::DragNextFlip), 0);
  EXPECT_EQ(data.GetPowerPrice(TavroPower::DragNextFlip), 7);
  EXPECT_EQ(data.GetPowerTime(TavroPower::DragNextFlip), 0);
  ASSERT_EQ(engine::Log::Recent().size(), 1u);
  const std::string& line = engine::Log::Recent()[0].text;
  EXPECT_NE(line.find("record 0 skipped (no power is called"), std::string::npos) << line;
  EXPECT_LT(line.size(), 400u);
}

// A price that is not a whole number of coins, or below zero, would sell the power for nothing:
// that record is refused with a line naming it, and the records beside it are kept.
TEST(PowerDataTest, ANegativeOrNonNumericPriceRefusesItsRecord) {
  const char* const prices[] = {"-9", "-1", "\"120\"", "null", "1.5", "true", "[1]"};
  for (const char* price : prices) {
    SCOPED_TRACE(price);
    engine::Log::ClearRecent();
    PowerData data = PowerData::Parse(
        std::string("{\"powers\": [{\"id\": \"DragNextFlip\", \"count\": 3, \"time\": 10, "
                    "\"price\": ") +
            price + "}, {\"id\": \"MagicalTile\", \"count\": 3, \"time\": 0, \"price\": 120}]}",
        nullptr);
    ASSERT_EQ(data._PowerProperties.size(), 1u);
    EXPECT_EQ(data.Find(TavroPower::DragNextFlip), nullptr);
    EXPECT_EQ(data.GetPowerPrice(TavroPower::MagicalTile), 120);
    EXPECT_TRUE(engine::Log::Contains("record 0 skipped")) << price;
    EXPECT_TRUE(engine::Log::Contains("price")) << price;
  }
}
