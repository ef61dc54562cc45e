// The stored key names: players' stores hold these exact texts, so a helper that builds a
// different one would lose progress.
#include <gtest/gtest.h>

#include <string>

#include "src/profile/Keys.h"

namespace {

TEST(KeysTest, PerLevelKeysKeepTheStoredForm) {
  struct Case {
    std::string built;
    std::string stored;
  };
  const Case cases[] = {
      {keys::ColorFlipBestTime(4), "ColorFlipLevel_besttime_4"},
      {keys::ColorFlipBestTime(12), "ColorFlipLevel_besttime_12"},
      {keys::FlipLevel(2), "FlipLevel2"},
      {keys::FlipLevel(120), "FlipLevel120"},
      {keys::FlipLevelBestTime(7), "FlipLevel7_besttime"},
      {keys::FlipLevelStars(31), "FlipLevel31_stars"},
      {keys::InvertLevel(10), "InvertLevel10"},
      {keys::InvertLevelBestTime(3), "InvertLevel3_besttime"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.stored);
}

}  // namespace
