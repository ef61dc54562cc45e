// The power catalogue: the shipped asset holds every power the board reads; a broken asset is
// logged and empty.
#include <gtest/gtest.h>

#include "engine/core/NullBackend.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "powers/PowerData.h"

TEST(PowerDataTest, TheShippedCatalogueHasEveryPowerTheBoardReads) {
  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  engine::Resources resources(QUILTRA_RESOURCES, render, audio);
  PowerData data = PowerData::Load(resources);
  for (TavroPower p : {TavroPower::DragNextFlip, TavroPower::DragTargetFlip,
                       TavroPower::MagicalTile, TavroPower::DirectionFlip}) {
    ASSERT_NE(data.Find(p), nullptr) << ToString(p);
    EXPECT_GT(data.GetPowerNo(p), 0) << ToString(p);
    EXPECT_GT(data.GetPowerPrice(p), 0) << ToString(p);
    EXPECT_NE(data.GetIcon(p), nullptr) << ToString(p);
  }
  EXPECT_GT(data.GetPowerTime(TavroPower::DragNextFlip), 0);
  EXPECT_GT(data.GetPowerTime(TavroPower::DragTargetFlip), 0);
  EXPECT_EQ(data.Find(TavroPower::PlusFlip), nullptr)
      << "plus and the lines share the direction record";
}

TEST(PowerDataTest, BrokenCataloguesAreLoggedAndAnswerZero) {
  const char* cases[] = {
      "",
      "not json",
      "[]",
      "{\"powers\": 3}",
      "{\"powers\": [{\"id\": \"Nonsense\", \"count\": 1, \"time\": 1, \"price\": 1}]}",
      "{\"powers\": [{\"id\": \"MagicalTile\", \"count\": \"three\", \"time\": 0, \"price\": 1}]}",
  };
  for (const char* text : cases) {
    engine::Log::ClearRecent();
    PowerData data = PowerData::Parse(text, nullptr);
    EXPECT_TRUE(data._PowerProperties.empty()) << text;
    EXPECT_EQ(data.GetPowerNo(TavroPower::MagicalTile), 0) << text;
    EXPECT_TRUE(engine::Log::Contains("power catalogue")) << text;
  }
}
