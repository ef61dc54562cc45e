// The daily gift's rules without a scene: the stamp form, the age of a claim and the weighted draw.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "src/dailyreward/rules/DailyClock.h"
#include "src/dailyreward/rules/DrawnGift.h"
#include "src/dailyreward/rules/StampForm.h"
#include "src/dailyreward/rules/WeightedDraw.h"

namespace {

using namespace dailyreward;
using namespace std::chrono;

// Builds an instant from a UTC calendar date and time. Hours and minutes are added as plain
// durations to midnight, with no check that the date exists or that the hour is below 24.
Instant At(int y, unsigned mo, unsigned d, int h, int mi = 0) {
  return Instant(date::sys_days(date::year{y} / mo / d) + hours(h) + minutes(mi));
}

TEST(StampFormTest, WritesSevenDigitsAndTheOffsetOfALocalTime) {
  struct Case {
    Instant utc;
    minutes offset;
    const char* text;
  };
  // Local time is the UTC instant plus the offset: 07:30 with 120 minutes reads 09:30, and with
  // -330 it reads 02:00. Seven digits hold single ticks, so Ticks(1234567) shows up as .1234567.
  // In the last row 20:00 plus 14 hours is 34:00, which must carry the day, month and year over to
  // 2027-01-01T10:00.
  const Case cases[] = {
      {At(2024, 5, 1, 7, 30), minutes(120), "2024-05-01T09:30:00.0000000+02:00"},
      {At(2024, 5, 1, 7, 30) + Ticks(1234567), minutes(-330), "2024-05-01T02:00:00.1234567-05:30"},
      {At(2026, 12, 31, 23, 59), minutes(0), "2026-12-31T23:59:00.0000000+00:00"},
      {At(2026, 12, 31, 20, 0), minutes(14 * 60), "2027-01-01T10:00:00.0000000+14:00"},
  };
  for (const Case& c : cases) {
    Stamp stamp = LocalStamp(c.utc, c.offset);
    EXPECT_EQ(FormatStamp(stamp), c.text);
    std::optional<Stamp> back = ParseStamp(c.text);
    ASSERT_TRUE(back) << c.text;
    // The argument is only the offset for a stamp that has none. Here the text carries its own, so
    // minutes(0) must have no effect; if it were used, the first row would come back as 09:30
    // instead of 07:30.
    EXPECT_EQ(back->ToInstant(minutes(0)), c.utc) << c.text;
    EXPECT_EQ(back->offset, c.offset) << c.text;
  }
  Stamp zoneless{date::local_days(date::year{2024} / 5 / 1) + hours(9), std::nullopt};
  EXPECT_EQ(FormatStamp(zoneless), "2024-05-01T09:00:00.0000000");
}

TEST(StampFormTest, AZonelessStampIsReadAtTheOffsetGiven) {
  std::optional<Stamp> stamp = ParseStamp("2024-05-01T09:00:00.0000000");
  ASSERT_TRUE(stamp);
  EXPECT_FALSE(stamp->offset);
  // 09:00 local at 60 minutes ahead of UTC is 08:00 UTC, so the offset is subtracted on the way to
  // an instant.
  EXPECT_EQ(stamp->ToInstant(minutes(60)), At(2024, 5, 1, 8));
}

TEST(StampFormTest, TheEarliestClockReadingIsHeldInFourDigitYears) {
  // A year below 1 doesn't fit the four-digit form, so formatting clamps to the start of year 1.
  // The clamped text must still parse, or a stamp written under such a clock couldn't be read
  // back.
  Stamp before{date::local_days(date::year{-40} / 1 / 1), minutes(0)};
  EXPECT_EQ(FormatStamp(before), "0001-01-01T00:00:00.0000000+00:00");
  EXPECT_TRUE(ParseStamp(FormatStamp(before)));
}

TEST(StampFormTest, ReadsNothingButThatForm) {
  // The typographic minus is split into two literals because a hex escape takes in every hex digit
  // that follows: joined up, \x92 would swallow the 02 of the offset.
  for (const char* bad : {
           "",
           "2024-05-01T09:30:00+02:00",           // no fraction
           "2024-05-01T09:30:00.000000+02:00",    // six digits
           "2024-05-01T09:30:00.00000000+02:00",  // eight digits
           "2024-05-01T09:30:00.0000000Z",        // a Z for UTC
           "2024-05-01T09:30:00.0000000+0200",    // offset without its colon
           "2024-05-01 09:30:00.0000000+02:00",   // a space for the T
           "2024-05-01T09:30:00.0000000+02:00 ",  // trailing space
           "05/01/2024 09:30:00",                 // another culture's form
           "2024-02-30T09:30:00.0000000+02:00",   // no such day
           "2023-02-29T09:30:00.0000000+00:00",   // not a leap year
           "2024-05-01T24:00:00.0000000+02:00",   // hour 24
           "2024-05-01T09:60:00.0000000+02:00",   // minute 60
           "2024-05-01T09:30:60.0000000+02:00",   // second 60
           "2024-05-01T09:30:00.0000000+14:30",   // beyond +-14:00
           "2024-05-01T09:30:00.0000000-02:60",   // minute 60 in the offset
           "2024-05-01T09:30:00.00000a0+02:00",   // a letter among the digits
           "0000-05-01T09:30:00.0000000+02:00",   // year 0
           "2024-05-01T09:30:00.0000000\xE2\x88\x92"
           "02:00",  // a typographic minus
       }) {
    EXPECT_FALSE(ParseStamp(bad)) << bad;
  }
  EXPECT_TRUE(ParseStamp("2024-02-29T09:30:00.0000000+00:00")) << "a leap day exists";
}

TEST(DailyClockTest, AGiftIsDueAWholeDayAwayFromTheStampOnEitherSide) {
  const Instant stamp = At(2026, 12, 20, 9);
  struct Case {
    Ticks since;
    long long hours;
    bool due;
    const char* what;
  };
  // Hours are cut toward zero and the gift is due once their magnitude reaches 24. So 23:59 gives
  // 23 and -23:59 gives -23; rounding down would turn the latter into -24 and make it due a minute
  // early.
  const Case cases[] = {
      {hours(24), 24, true, "exactly a day"},
      {hours(23) + minutes(59), 23, false, "a minute short of a day"},
      {Ticks(hours(24)) - Ticks(1), 23, false, "one tick short of a day"},
      {hours(5 * 24), 120, true, "five days: still one gift"},
      {-hours(30), -30, true, "clock set back 30 hours"},
      {-hours(10), -10, false, "clock set back 10 hours"},
      {-hours(23) - minutes(59), -23, false, "set back a minute short of a day"},
      {Ticks(0), 0, false, "the same instant"},
  };
  for (const Case& c : cases) {
    ClaimAge age = AgeOfClaim(stamp + c.since, hours(0), stamp);
    EXPECT_EQ(age.hours, c.hours) << c.what;
    EXPECT_EQ(age.due(), c.due) << c.what;
  }
  ClaimAge five = AgeOfClaim(stamp + hours(5 * 24), hours(0), stamp);
  EXPECT_EQ(five.days, 5) << "the days are counted, but one gift is offered for them";
}

TEST(DailyClockTest, TheShiftCountsAsTimePassed) {
  const Instant stamp = At(2026, 12, 20, 9);
  EXPECT_TRUE(AgeOfClaim(stamp + hours(1), hours(48), stamp).due());
  EXPECT_EQ(AgeOfClaim(stamp + hours(1), hours(48), stamp).hours, 49);
  // A claim stamped with the shift sees real elapsed time from then on.
  Instant claimed = stamp + hours(1) + hours(48);
  // The shifted clock reads stamp + 50 hours against a claim at stamp + 49, so the age is 1 hour.
  // Had the claim been stored without the shift, the age would be 50 hours and a second gift would
  // be due at once.
  EXPECT_FALSE(AgeOfClaim(stamp + hours(2), hours(48), claimed).due());
  // 25 + 48 - 49 is exactly 24 hours, the first moment the next gift is due.
  EXPECT_TRUE(AgeOfClaim(stamp + hours(25), hours(48), claimed).due());
}

TEST(DailyClockTest, AShiftFitsOnlyWhileTheClockStaysInFourDigitYears) {
  const Instant now = At(2026, 12, 20, 9);
  const hours toTheEnd = duration_cast<hours>(At(10000, 1, 1, 0) - now);
  const hours toTheStart = duration_cast<hours>(now - At(1, 1, 1, 0));
  struct Case {
    hours shift;
    bool fits;
  };
  // The lower end is inclusive and the upper exclusive: -toTheStart lands on 0001-01-01T00:00 and
  // fits, while toTheEnd lands on the first hour of year 10000 and doesn't. The int and hours
  // extremes exceed a signed 64-bit count of ticks, so the check can't simply add the shift to now
  // and look at the result.
  const Case cases[] = {
      {hours(0), true},
      {hours(48), true},
      {hours(-48), true},
      {toTheEnd - hours(1), true},
      {toTheEnd, false},
      {-toTheStart, true},
      {-toTheStart - hours(1), false},
      {hours(std::numeric_limits<int>::max()), false},
      {hours(std::numeric_limits<int>::min()), false},
      {hours::max(), false},
      {hours::min(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShiftFitsTheClock(now, c.shift), c.fits) << c.shift.count();
  }
}

TEST(DrawnGiftTest, KeepsTheKindTheCountAndTheStampItWasDueFrom) {
  // The stamp is carried as free text: it may contain spaces or be empty, and parsing a gift
  // doesn't check its form.
  const DrawnGift cases[] = {
      {RewardItem::Coins, 50, "2026-12-20T09:00:00.0000000+00:00"},
      {RewardItem::DragTargetFlip, 1, "2026-12-20T09:00:00.0000000-05:30"},
      {RewardItem::DirectionFlip, kMostPerPrize, "not a stamp at all, with spaces"},
      {RewardItem::MagicalTile, 2, ""},
  };
  for (const DrawnGift& gift : cases) {
    const std::string text = FormatDrawnGift(gift);
    EXPECT_EQ(ParseDrawnGift(text), gift) << text;
  }
  EXPECT_EQ(FormatDrawnGift(cases[0]), "Coins 50 2026-12-20T09:00:00.0000000+00:00");
  // Kind names are case-sensitive and the count must be bare digits from 1 up to the limit, which
  // rules out a sign, trailing letters and numbers too big for an int. "Coins 50" fails because
  // the separator before the stamp is required, even though the stamp itself may be empty.
  for (const char* bad :
       {"", "Coins", "Coins 50", "Gold 50 x", "coins 50 x", "Coins 0 x", "Coins -1 x",
        "Coins 1000001 x", "Coins 99999999999 x", "Coins 5x x", "Coins  x", "Coins +5 x"}) {
    EXPECT_FALSE(ParseDrawnGift(bad)) << '"' << bad << '"';
  }
}

TEST(DailyClockTest, TimeUntilTheNextGiftAndItsText) {
  const Instant stamp = At(2026, 12, 20, 9);
  // 24:00:00 less 18:52:51 leaves 05:07:09.
  Ticks left = TimeUntilNextGift(stamp + hours(18) + minutes(52) + seconds(51), hours(0), stamp);
  EXPECT_EQ(left, Ticks(hours(5) + minutes(7) + seconds(9)));
  EXPECT_EQ(FormattedTime(left), "05:07:09");
  // Each field carries the sign of a negative time, so callers that want a clean countdown must
  // handle an overdue gift before formatting.
  EXPECT_EQ(FormattedTime(-left), "-05:-07:-09");
  EXPECT_EQ(FormattedTime(Ticks(hours(50) + minutes(1))), "02:01:00") << "whole days are dropped";
  // Once the gift is overdue the time left goes negative, here by an hour, and isn't held at zero.
  EXPECT_LT(TimeUntilNextGift(stamp + hours(25), hours(0), stamp), Ticks(0));
  EXPECT_EQ(TimeUntilNextGift(stamp, hours(10), stamp), Ticks(hours(14)));
}

TEST(WeightedDrawTest, OneEntryAlwaysWinsWhateverItsWeight) {
  for (float w : {0.f, 0.01f, 0.5f, 1.f}) {
    for (float r : {0.f, 0.3f, 1.f}) {
      EXPECT_EQ(DrawWeighted({w}, r), 0) << w << " " << r;
    }
  }
}

// With a total of 0 the point is 0 for every r, and the first entry's upper bound of 0 already
// reaches it.
TEST(WeightedDrawTest, AllZeroWeightsGiveTheFirstEntry) {
  for (float r : {0.f, 0.5f, 1.f}) EXPECT_EQ(DrawWeighted({0, 0, 0}, r), 0);
}

// The running sums are about 0.5, 0.8 and 1.0, and the first one not below the point wins.
TEST(WeightedDrawTest, EntriesTakeThePointInTableOrder) {
  const std::vector<float> p = {0.5f, 0.3f, 0.2f};
  EXPECT_EQ(EntryAtPoint(p, 0.f), 0);
  EXPECT_EQ(EntryAtPoint(p, 0.5f), 0) << "the boundary belongs to the earlier entry";
  EXPECT_EQ(EntryAtPoint(p, 0.51f), 1);
  EXPECT_EQ(EntryAtPoint(p, 0.81f), 2);
  EXPECT_EQ(EntryAtPoint(p, 1.5f), 2) << "past every weight: the last entry";
  EXPECT_FALSE(EntryAtPoint({}, 0.f));
  EXPECT_FALSE(DrawWeighted({}, 0.5f));
  // A table of weights adding up to less than 1 is drawn in proportion: r scales to the total.
  EXPECT_EQ(DrawWeighted({0.2f, 0.2f}, 1.f), 1);
  // 0.49 of the total 0.4 is 0.196, inside the first entry's 0.2. Without scaling, 0.49 would lie
  // past both weights and give entry 1.
  EXPECT_EQ(DrawWeighted({0.2f, 0.2f}, 0.49f), 0);
}

TEST(WeightedDrawTest, TheSumIsTakenInSinglePrecisionInTableOrder) {
  // Ten additions of 0.1f round to just over 1, and a table whose total exceeds 1 yields no draw.
  EXPECT_GT(TotalInOrder(std::vector<float>(10, 10 / 100.f)), 1.f);
  EXPECT_FALSE(DrawWeighted(std::vector<float>(10, 10 / 100.f), 0.5f));
  // In float these add up to exactly 1, which is still accepted. Summed in double, the same floats
  // come to about 1.00000003 and the table would be refused, so the accumulator's type matters.
  const std::vector<float> fine = {40 / 100.f, 30 / 100.f, 15 / 100.f, 10 / 100.f, 5 / 100.f};
  EXPECT_EQ(TotalInOrder(fine), 1.f);
  EXPECT_TRUE(DrawWeighted(fine, 1.f));
  EXPECT_FALSE(DrawWeighted({0.6f, 0.5f}, 0.1f));
}

// Draws with a seeded uniform r; each share must lie within 4 standard deviations of its chance
// (a false alarm about once in 15 000 runs for a given seed, and the seed is fixed).
TEST(WeightedDrawTest, DrawsHaveTheTablesChances) {
  struct Case {
    std::vector<float> p;
    // The expected share is the weight divided by the total: 0.25 of 0.5 is 0.5.
    std::vector<double> chance;
  };
  const Case cases[] = {
      {{0.5f, 0.3f, 0.2f}, {0.5, 0.3, 0.2}},
      {{0.25f, 0.25f}, {0.5, 0.5}},
  };
  constexpr int kDraws = 40000;
  // One generator serves both tables in turn, so adding or reordering cases changes the draws of
  // those after them.
  std::mt19937 gen(20261223);
  std::uniform_real_distribution<float> uniform(0.f, 1.f);
  for (const Case& c : cases) {
    std::vector<int> counts(c.p.size(), 0);
    for (int i = 0; i < kDraws; ++i) {
      std::optional<int> k = DrawWeighted(c.p, uniform(gen));
      // Stops the test before an empty result is dereferenced below.
      ASSERT_TRUE(k);
      ++counts[size_t(*k)];
    }
    for (size_t k = 0; k < c.p.size(); ++k) {
      double share = double(counts[k]) / kDraws;
      // Standard deviation of a share over kDraws independent draws. For a chance of 0.5 it is
      // 0.0025, so the share may stray by 0.01.
      double sigma = std::sqrt(c.chance[k] * (1 - c.chance[k]) / kDraws);
      EXPECT_NEAR(share, c.chance[k], 4 * sigma) << "entry " << k << " of " << c.p.size();
    }
  }
}

TEST(WeightedDrawTest, OrderByKeysSortsAscending) {
  // The result lists indices, not keys: the smallest key, 0.1, sits at index 1, then 0.3 at 3, 0.7
  // at 0 and 0.9 at 2.
  EXPECT_EQ(OrderByKeys({0.7f, 0.1f, 0.9f, 0.3f}), (std::vector<int>{1, 3, 0, 2}));
  EXPECT_TRUE(OrderByKeys({}).empty());
}

}  // namespace
