// The how-to-play pages: their parts (headings, pictures, texts) stand apart, and every page stays
// above the page counter.
#include <gtest/gtest.h>

#include <string>

#include "tests/powers/PowerScene.h"
#include "tests/screens/Boxes.h"

namespace {

using engine::Object;
using namespace boxes;

class RulePagesLayout : public powertest::PowerTest {};

TEST_F(RulePagesLayout, NoTwoPartsOfAPageOverlap) {
  Object* pages = Find("RuleScreen/Card/Pages");
  Object* counter = Find("RuleScreen/Card/PageCounter");
  ASSERT_NE(pages, nullptr);
  ASSERT_NE(counter, nullptr);
  // Colour flip, six powers and light out.
  ASSERT_EQ(pages->children().size(), 8u);
  for (const auto& page : pages->children()) {
    SCOPED_TRACE(page->name);
    const auto& parts = page->children();
    for (size_t i = 0; i < parts.size(); ++i) {
      // The hand and the edge arrows are drawn over the board they point at.
      if (parts[i]->name == "Hand" || parts[i]->name == "EdgeArrow") continue;
      EXPECT_LT(BoxOf(*parts[i]).bottom, BoxOf(*counter).top) << parts[i]->name;
      for (size_t j = i + 1; j < parts.size(); ++j) {
        if (parts[j]->name == "Hand" || parts[j]->name == "EdgeArrow") continue;
        EXPECT_FALSE(Overlap(BoxOf(*parts[i]), BoxOf(*parts[j])))
            << parts[i]->name << " " << Describe(BoxOf(*parts[i])) << " and " << parts[j]->name
            << " " << Describe(BoxOf(*parts[j]));
      }
    }
  }
}

}  // namespace
