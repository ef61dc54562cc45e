// Fitting a board and its arrow ring into its square, without a scene: the tiles take the square
// but the backing's border on each side, arrows keep their share of the pitch as far as the border
// holds them, and the ring's cells stand one ring step out from the edge tiles.
#include <gtest/gtest.h>

#include "src/board/rules/BoardFit.h"

namespace {

constexpr boardfit::Ring kRing{0.42f, 0.03f, 0.8f, 1.f};

TEST(BoardFitTest, TilesAndTheBorderTheArrowsSitOnFillTheSquare) {
  struct Case {
    int across;
    float side;
    float arrow;  // the arrow's side: its share of the pitch, or what the border holds
  };
  const float border = kRing.margin - 2 * kRing.gap;
  const Case cases[] = {{3, 6, border},
                        {12, 9.55f, border},
                        {40, 9.55f, 0.8f * (9.55f - 0.84f) / 40},
                        {1, 8, border}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.across);
    const boardfit::Fit fit = boardfit::FitSquare(c.across, c.side, kRing);
    ASSERT_GT(fit.pitch, 0);
    // Across the square: the tiles, then the border on each side.
    EXPECT_NEAR(float(c.across) * fit.pitch + 2 * kRing.margin, c.side, 1e-4);
    EXPECT_FLOAT_EQ(fit.arrow, c.arrow);
    EXPECT_LE(fit.arrow, kRing.arrowShare * fit.pitch + 1e-6f);
    // The arrow stands in the middle of the border, a gap or more from both its edges.
    EXPECT_NEAR(fit.ringStep, fit.pitch / 2 + kRing.margin / 2, 1e-5);
    EXPECT_GE(fit.ringStep - fit.arrow / 2, fit.pitch / 2 + kRing.gap - 1e-5);
    EXPECT_LE(fit.ringStep + fit.arrow / 2, fit.pitch / 2 + kRing.margin - kRing.gap + 1e-5);
  }
  // At the largest side a 12 x 12 board's tiles are 52 reference pixels apart or more.
  EXPECT_GE(boardfit::FitSquare(12, 9.55f, kRing).pitch * 72, 52);
  // More tiles, a smaller pitch.
  EXPECT_GT(boardfit::FitSquare(11, 8, kRing).pitch, boardfit::FitSquare(12, 8, kRing).pitch);
}

TEST(BoardFitTest, NoTilesOrNoRoomFitsNothingRatherThanANegativeSize) {
  struct Case {
    int across;
    float side;
  };
  for (const Case& c : {Case{0, 8}, Case{-3, 8}, Case{4, 0}, Case{4, 0.5f}, Case{4, -2}}) {
    SCOPED_TRACE(std::to_string(c.across) + " in " + std::to_string(c.side));
    const boardfit::Fit fit = boardfit::FitSquare(c.across, c.side, kRing);
    EXPECT_GE(fit.pitch, 0);
    EXPECT_GE(fit.arrow, 0);
    EXPECT_FLOAT_EQ(fit.pitch, 0);
  }
}

TEST(BoardFitTest, RingCellsStandOneRingStepOutFromTheEdgeTiles) {
  struct Case {
    int i;
    float along;
  };
  // Four tiles 1.5 apart; the ring step is 2.
  const Case cases[] = {{-1, -2}, {0, 0}, {1, 1.5f}, {3, 4.5f}, {4, 6.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(boardfit::RingAlong(c.i, 4, 1.5f, 2), c.along) << c.i;
}

}  // namespace
