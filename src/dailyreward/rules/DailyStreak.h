// The daily puzzle's calendar: which local day it is, and the streak of days in a row with the
// day's puzzle solved.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace dailyreward {

// A local calendar day, counted in days from 1970-01-01.
using Day = long long;

// The local date of an instant at an offset from UTC.
Day LocalDay(std::chrono::system_clock::time_point utc, std::chrono::minutes offset);
// YYYY-MM-DD.
std::string DayText(Day day);
// Reads exactly the form DayText writes, for a date that exists from 1970 to 9999; none otherwise.
std::optional<Day> ParseDay(std::string_view text);

struct Streak {
  int days = 0;                   // solved days in a row, ending at lastSolved
  std::optional<Day> lastSolved;  // the last day solved and paid; none before the first
  std::string problem;            // why the stored values were not taken (reset to none), or ""
};

// The streak the store holds: a last day and a count of days. A value that cannot be a streak (a
// date that does not read, a count below 1 or longer than the calendar allows, one without the
// other) resets both, and problem says why.
Streak ReadStreak(const std::optional<std::string>& lastSolved, const std::optional<int>& days);

// What the menu shows today: the streak while it can still go on (solved today or yesterday), 0
// once a day was missed. A clock set back before the last solved day shows the streak as stored.
int ShownStreak(const Streak& streak, Day today);

struct SolveOutcome {
  Streak streak;           // what to store
  bool pays = false;       // the first solve of this day: the reward is due
  bool clockBack = false;  // today is before the last solved day or the board's: nothing changes
  bool dayPassed = false;  // the board is an earlier day's, still open after midnight
};

// The puzzle of `boardDay` solved `today`: the first solve of a day's own puzzle pays and goes on
// from yesterday's streak (or starts a new one after a missed day); another solve the same day
// changes nothing. A board whose day has passed (opened before midnight, solved after) pays
// nothing and leaves the streak, so today's own puzzle still pays. A clock set back before the
// last solved day, or before the board's day, neither raises the streak nor pays.
SolveOutcome AfterSolve(const Streak& streak, Day boardDay, Day today);

}  // namespace dailyreward
