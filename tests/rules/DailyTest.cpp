// The daily puzzle without a scene: the calendar, the streak across days, missed days, a clock set
// back and damaged stored values, and the day's boards.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "src/board/rules/BoardCode.h"
#include "src/daily/rules/DailyBoards.h"
#include "src/dailyreward/rules/DailyStreak.h"
#include "src/tools/rules/EditorRules.h"

namespace {

using dailyreward::Day;
using dailyreward::Streak;

const Day kJan4 = dailyreward::ParseDay("2027-01-04").value();

TEST(DailyCalendar, DaysReadAndWriteOnlyTheirOneForm) {
  EXPECT_EQ(dailyreward::DayText(0), "1970-01-01");
  EXPECT_EQ(dailyreward::DayText(kJan4), "2027-01-04");
  EXPECT_EQ(dailyreward::ParseDay("2028-02-29"), dailyreward::ParseDay("2028-02-28").value() + 1);
  for (const char* bad : {"", "2027-1-04", "2027-02-30", "2027-13-01", "20270104", "2027-01-04 ",
                          "1969-12-31", "+027-01-04", "2027/01/04"})
    EXPECT_FALSE(dailyreward::ParseDay(bad)) << bad;
  // 2027-01-04 00:30 UTC is still the 3rd in New York and already the 4th in Paris.
  const auto utc = std::chrono::sys_days{std::chrono::days{kJan4}} + std::chrono::minutes(30);
  EXPECT_EQ(dailyreward::LocalDay(utc, std::chrono::minutes(-300)), kJan4 - 1);
  EXPECT_EQ(dailyreward::LocalDay(utc, std::chrono::minutes(60)), kJan4);
  EXPECT_EQ(dailyreward::LocalDay(utc - std::chrono::hours(1), std::chrono::minutes(60)), kJan4);
}

TEST(DailyStreak, GrowsOnDaysInARowAndPaysOnceADay) {
  struct Step {
    Day today;
    int days;  // stored after the solve
    bool pays;
    bool clockBack;
    int shownNextDay;  // what the menu shows the day after, before any solve
  };
  const Step steps[] = {
      {kJan4, 1, true, false, 1},       // a first solve
      {kJan4, 1, false, false, 1},      // again the same day: nothing more
      {kJan4 + 1, 2, true, false, 2},   // the next day
      {kJan4 + 2, 3, true, false, 3},   // three in a row
      {kJan4 + 4, 1, true, false, 1},   // a missed day starts again
      {kJan4 + 3, 1, false, true, 1},   // a clock set back a day raises nothing, pays nothing
      {kJan4 - 30, 1, false, true, 1},  // nor a month
      {kJan4 + 5, 2, true, false, 2},   // the true next day goes on
  };
  Streak streak;
  for (const Step& s : steps) {
    const dailyreward::SolveOutcome outcome = dailyreward::AfterSolve(streak, s.today, s.today);
    EXPECT_EQ(outcome.streak.days, s.days) << dailyreward::DayText(s.today);
    EXPECT_EQ(outcome.pays, s.pays) << dailyreward::DayText(s.today);
    EXPECT_EQ(outcome.clockBack, s.clockBack) << dailyreward::DayText(s.today);
    streak = outcome.streak;
    EXPECT_EQ(dailyreward::ShownStreak(streak, *streak.lastSolved + 1), s.shownNextDay);
  }
  EXPECT_EQ(dailyreward::ShownStreak(streak, *streak.lastSolved + 2), 0) << "a day missed";
  EXPECT_EQ(dailyreward::ShownStreak(streak, *streak.lastSolved - 3), streak.days)
      << "a clock set back shows the streak as stored";
  EXPECT_EQ(dailyreward::ShownStreak(Streak{}, kJan4), 0);
}

// A board opened on one day and solved on another: the board's own day decides, never the clock's.
TEST(DailyStreak, TheBoardsOwnDayDecides) {
  const Streak solvedJan3{1, kJan4 - 1, ""};
  const Streak solvedJan4{2, kJan4, ""};
  struct Case {
    const char* what;
    Streak before;
    Day boardDay;
    Day today;
    int days;  // stored after the solve
    std::optional<Day> last;
    bool pays;
    bool dayPassed;
    bool clockBack;
    int shownToday;
  };
  const Case cases[] = {
      {"the 4th's board solved on the 4th", solvedJan3, kJan4, kJan4, 2, kJan4, true, false, false,
       2},
      {"the 4th's board solved after midnight", solvedJan3, kJan4, kJan4 + 1, 1, kJan4 - 1, false,
       true, false, 0},
      {"the 4th's board, the 4th paid, solved after midnight", solvedJan4, kJan4, kJan4 + 1, 2,
       kJan4, false, true, false, 2},
      {"a first board solved a day late", Streak{}, kJan4, kJan4 + 1, 0, std::nullopt, false, true,
       false, 0},
      {"a board a week old", solvedJan3, kJan4 - 7, kJan4, 1, kJan4 - 1, false, true, false, 1},
      {"the 5th's board with the clock set back to the 4th", solvedJan3, kJan4 + 1, kJan4, 1,
       kJan4 - 1, false, false, true, 1},
  };
  for (const Case& c : cases) {
    const dailyreward::SolveOutcome outcome =
        dailyreward::AfterSolve(c.before, c.boardDay, c.today);
    EXPECT_EQ(outcome.streak.days, c.days) << c.what;
    EXPECT_EQ(outcome.streak.lastSolved, c.last) << c.what;
    EXPECT_EQ(outcome.pays, c.pays) << c.what;
    EXPECT_EQ(outcome.dayPassed, c.dayPassed) << c.what;
    EXPECT_EQ(outcome.clockBack, c.clockBack) << c.what;
    EXPECT_EQ(dailyreward::ShownStreak(outcome.streak, c.today), c.shownToday) << c.what;
  }
  // The late solve leaves the new day's own puzzle to pay and go on.
  const dailyreward::SolveOutcome late = dailyreward::AfterSolve(solvedJan3, kJan4, kJan4 + 1);
  const dailyreward::SolveOutcome own = dailyreward::AfterSolve(late.streak, kJan4 + 1, kJan4 + 1);
  EXPECT_TRUE(own.pays);
  EXPECT_EQ(own.streak.days, 1) << "the 4th was missed";
  EXPECT_EQ(own.streak.lastSolved, kJan4 + 1);
}

TEST(DailyStreak, DamagedStoredValuesResetWithAReason) {
  struct Case {
    std::optional<std::string> last;
    std::optional<int> days;
    int read;  // the days taken, 0 when reset
  };
  const Case cases[] = {
      {"2027-01-04", 3, 3}, {std::nullopt, std::nullopt, 0},
      {"2027-02-30", 3, 0}, {"yesterday", 1, 0},
      {"2027-01-04", 0, 0}, {"2027-01-04", -5, 0},
      {"1970-01-02", 5, 0},  // longer than the calendar allows
      {std::nullopt, 3, 0}, {"2027-01-04", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const Streak streak = dailyreward::ReadStreak(c.last, c.days);
    EXPECT_EQ(streak.days, c.read) << c.last.value_or("-") << " " << c.days.value_or(-99);
    const bool empty = !c.last && !c.days;
    EXPECT_EQ(streak.problem.empty(), c.read > 0 || empty) << c.last.value_or("-");
    if (c.read == 0) {
      EXPECT_FALSE(streak.lastSolved) << "a reset forgets the day too";
    }
  }
}

// Presses each tile of a light-out board the given number of times and says whether every tile
// is then lit, by the game's rule rather than the solver's.
bool PressesLightEveryTile(const boardcode::SharedBoard& b, const std::vector<int>& presses) {
  std::vector<std::vector<int>> lit(size_t(b.rows), std::vector<int>(size_t(b.cols), 0));
  for (int r = 0; r < b.rows; ++r) {
    for (int c = 0; c < b.cols; ++c) {
      if (b.cells[size_t(r)][size_t(c)] == 0) continue;
      for (int n = 0; n < presses[size_t(c + b.cols * r)]; ++n) {
        const int steps[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : steps) {
          const int rr = r + d[0], cc = c + d[1];
          if (rr >= 0 && rr < b.rows && cc >= 0 && cc < b.cols) lit[size_t(rr)][size_t(cc)] ^= 1;
        }
      }
    }
  }
  for (int r = 0; r < b.rows; ++r) {
    for (int c = 0; c < b.cols; ++c) {
      if (b.cells[size_t(r)][size_t(c)] != 0 && !lit[size_t(r)][size_t(c)]) return false;
    }
  }
  return true;
}

TEST(DailyBoards, EachDayHasTheSameFairSolvableBoardsForEveryone) {
  std::set<std::string> pictures, lightOuts;
  const int days = 400;
  for (Day day = kJan4; day < kJan4 + days; ++day) {
    const daily::DailyBoards boards = daily::BoardsOfDay(day);
    const daily::DailyBoards again = daily::BoardsOfDay(day);
    EXPECT_EQ(again.picture, boards.picture) << "made from the date alone";
    EXPECT_EQ(again.lightOut, boards.lightOut);

    ASSERT_EQ(boardcode::BoardProblem(boards.picture), "") << day;
    ASSERT_EQ(boardcode::BoardProblem(boards.lightOut), "") << day;
    const int tiles = boards.picture.rows * boards.picture.cols;
    EXPECT_EQ(boards.pictureTaps,
              daily::TapsToTargets(boards.picture.start, boards.picture.cells, tools::kLastColour));
    EXPECT_GE(boards.pictureTaps, daily::kDailyFewestTapsPerTile * tiles) << day;
    EXPECT_LE(boards.pictureTaps, daily::kDailyMostTapsPerTile * tiles) << day;
    EXPECT_GT(boards.picture.star1, 0.f);

    // The solver's verdict, checked by the editor's judge and by pressing the tiles.
    const tools::LightOutVerdict verdict = tools::JudgeLightOut(boards.lightOut.cells);
    ASSERT_TRUE(verdict.solvable && verdict.fewest) << day;
    EXPECT_EQ(verdict.presses, boards.lightOutFewest) << day;
    EXPECT_TRUE(PressesLightEveryTile(boards.lightOut, boards.lightOutPresses)) << day;
    EXPECT_GE(boards.lightOutFewest, daily::kDailyFewestPressShare * verdict.tiles) << day;
    EXPECT_LE(boards.lightOutFewest, daily::kDailyMostPressShare * verdict.tiles) << day;
    EXPECT_EQ(boards.lightOut.star1, 2.f * float(boards.lightOutFewest));

    pictures.insert(boardcode::Encode(boards.picture));
    lightOuts.insert(boardcode::Encode(boards.lightOut));
  }
  EXPECT_EQ(pictures.size(), size_t(days)) << "every day its own picture";
  EXPECT_GT(lightOuts.size(), size_t(days) * 9 / 10) << "light-out boards rarely repeat";
}

}  // namespace
