// Fitting a board and its arrow ring into its square, without a scene: the parts add up to the
// square, arrows keep their share of the pitch up to their largest side, and the ring's cells
// stand one ring step out from the edge tiles.
#include <gtest/gtest.h>

#include "src/board/rules/BoardFit.h"

namespace {

constexpr boardfit::Ring kRing{0.35f, 0.12f, 0.8f, 1.f};

TEST(BoardFitTest, TilesMarginGapAndArrowsFillTheSquare) {
  struct Case {
    int across;
    float side;
    bool capped;  // the arrow is held at its largest side
  };
  const Case cases[] = {{3, 6, false}, {4, 8, true}, {5, 8, false}, {12, 8, false}, {1, 8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.across);
    const boardfit::Fit fit = boardfit::FitSquare(c.across, c.side, kRing);
    ASSERT_GT(fit.pitch, 0);
    // Across the square: the tiles, then on each side the margin, the gap and one arrow.
    EXPECT_NEAR(float(c.across) * fit.pitch + 2 * (kRing.margin + kRing.gap + fit.arrow), c.side,
                1e-4);
    if (c.capped) {
      EXPECT_FLOAT_EQ(fit.arrow, kRing.arrowLargest);
      EXPECT_LT(fit.arrow, kRing.arrowShare * fit.pitch);
    } else {
      EXPECT_FLOAT_EQ(fit.arrow, kRing.arrowShare * fit.pitch);
      EXPECT_LE(fit.arrow, kRing.arrowLargest);
    }
    // The arrow's inner edge is the gap beyond the backing's edge.
    EXPECT_NEAR(fit.ringStep - fit.arrow / 2, fit.pitch / 2 + kRing.margin + kRing.gap, 1e-5);
  }
  // More tiles, a smaller pitch and smaller arrows.
  EXPECT_GT(boardfit::FitSquare(11, 8, kRing).pitch, boardfit::FitSquare(12, 8, kRing).pitch);
  EXPECT_GT(boardfit::FitSquare(11, 8, kRing).arrow, boardfit::FitSquare(12, 8, kRing).arrow);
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
