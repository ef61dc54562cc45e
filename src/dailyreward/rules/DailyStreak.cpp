// The daily puzzle's calendar and streak.
#include "src/dailyreward/rules/DailyStreak.h"

#include <date/date.h>

#include <cstdio>

namespace dailyreward {

namespace {

constexpr Day kLastDay = 2932896;  // 9999-12-31

}  // namespace

Day LocalDay(std::chrono::system_clock::time_point utc, std::chrono::minutes offset) {
  // The offset goes on before the cut to days: 23:30 UTC on day 0 at +60 minutes is 00:30 on day
  // 1. floor rounds down for negative times too, where a plain cast would put the last hours of
  // 1969 into day 0.
  const auto local = utc + offset;
  return date::floor<date::days>(local).time_since_epoch().count();
}

std::string DayText(Day day) {
  const date::year_month_day ymd{date::sys_days{date::days{day}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()));
  return text;
}

std::optional<Day> ParseDay(std::string_view text) {
  // The length test comes first, as the fixed positions read here and below rely on ten
  // characters.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&text](std::size_t at, std::size_t digits) -> std::optional<int> {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (!y || !m || !d) return std::nullopt;
  const date::year_month_day ymd{date::year{*y}, date::month{unsigned(*m)},
                                 date::day{unsigned(*d)}};
  // The conversion to sys_days does not check the date itself, so 2023-02-29 has to be stopped
  // here.
  if (!ymd.ok()) return std::nullopt;
  const Day day = date::sys_days{ymd}.time_since_epoch().count();
  if (day < 0 || day > kLastDay) return std::nullopt;
  return day;
}

Streak ReadStreak(const std::optional<std::string>& lastSolved, const std::optional<int>& days) {
  Streak streak;
  // Neither value stored is the ordinary state before the first solve, so it gives an empty streak
  // with no problem text.
  if (!lastSolved && !days) return streak;
  auto reset = [](std::string why) {
    Streak none;
    none.problem = std::move(why);
    return none;
  };
  if (!lastSolved) return reset("a count of days without the day it ends on");
  if (!days) return reset("a last solved day without its count of days");
  const std::optional<Day> last = ParseDay(*lastSolved);
  if (!last) return reset("the last solved day \"" + *lastSolved + "\" is not a date");
  // Day 0 is 1970-01-01, so a streak ending on day n can hold at most n + 1 days: one ending on
  // 1970-01-03 (day 2) may count 3, not 4.
  if (*days < 1 || Day(*days) > *last + 1)
    return reset(std::to_string(*days) + " days in a row cannot end on " + *lastSolved);
  streak.days = *days;
  streak.lastSolved = last;
  return streak;
}

int ShownStreak(const Streak& streak, Day today) {
  if (!streak.lastSolved) return 0;
  // A single comparison covers solved today, solved yesterday and a clock set back, since in each
  // of them today is no later than the day after the last solve.
  if (today <= *streak.lastSolved + 1) return streak.days;
  return 0;
}

SolveOutcome AfterSolve(const Streak& streak, Day boardDay, Day today) {
  SolveOutcome outcome;
  outcome.streak = streak;
  // The problem text tells of reading the store, so it is not carried into the streak to be
  // written back.
  outcome.streak.problem.clear();
  // Tested before the passed-day case, so a clock behind the last solve is reported as clockBack
  // even when the board is older still.
  if ((streak.lastSolved && today < *streak.lastSolved) || today < boardDay) {
    outcome.clockBack = true;
    return outcome;
  }
  if (boardDay < today) {
    outcome.dayPassed = true;
    return outcome;
  }
  if (streak.lastSolved && today == *streak.lastSolved) return outcome;
  // With 4 days ending on day 100, a solve on day 101 gives 5 and one on day 102 starts again at
  // 1. Earlier and equal days have already returned above.
  const bool goesOn = streak.lastSolved && today == *streak.lastSolved + 1;
  outcome.streak.days = goesOn ? streak.days + 1 : 1;
  outcome.streak.lastSolved = today;
  outcome.pays = true;
  return outcome;
}

}  // namespace dailyreward
