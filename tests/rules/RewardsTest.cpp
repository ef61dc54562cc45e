// What a solved level earns, without a scene: stars at the limits, coins per count, and when a
// result replaces the stored one.
#include <gtest/gtest.h>

#include <optional>

#include "src/board/rules/Rewards.h"

namespace {

TEST(RewardsTest, StarsFollowTheLimitsInclusively) {
  struct Case {
    float seconds;
    int stars;
  };
  // Limits 20 s and 40 s.
  const Case cases[] = {{0, 3}, {19.9f, 3}, {20, 3}, {20.01f, 2}, {40, 2}, {40.5f, 1}, {1e6f, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(rewards::StarsForTime(c.seconds, 20, 40), c.stars) << c.seconds;
}

TEST(RewardsTest, EachCountPaysItsWholeAmount) {
  EXPECT_EQ(rewards::CoinsForStars(3), 100);
  EXPECT_EQ(rewards::CoinsForStars(2), 50);
  EXPECT_EQ(rewards::CoinsForStars(1), 20);
}

TEST(RewardsTest, OnlyAFirstOrBetterResultReplacesTheStoredOne) {
  EXPECT_TRUE(rewards::StarsPay(std::nullopt, 1));
  EXPECT_TRUE(rewards::StarsPay(1, 2));
  EXPECT_FALSE(rewards::StarsPay(2, 2)) << "the same count pays once";
  EXPECT_FALSE(rewards::StarsPay(3, 1));
  EXPECT_TRUE(rewards::IsNewBestTime(std::nullopt, 99));
  EXPECT_TRUE(rewards::IsNewBestTime(12.5f, 12.4f));
  EXPECT_FALSE(rewards::IsNewBestTime(12.5f, 12.5f)) << "an equal time is no record";
  EXPECT_FALSE(rewards::IsNewBestTime(12.5f, 30));
}

}  // namespace
