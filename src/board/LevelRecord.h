// A level's record in the preference store. Each Store...Solve decides a solve's whole result from
// the stored record and the solve (rules in board/rules) and stores it as one change: the next
// level's unlock, the best time, the stars, the coins and the mark of a first win land together or
// not at all. It returns the result as stored: when the change did not land (no store, a read-only
// or failing one; logged) nothing of it is kept and its coins read 0.
#pragma once

#include <string>

#include "src/board/rules/LevelResult.h"
#include "src/dailyreward/rules/DailyStreak.h"

// Normal mode at a board size: a first or better time pays.
rewards::LevelResult StoreFreeModeSolve(int size, float seconds);
// Picture level n: unlocks n + 1 whatever the stars; a first or better star count pays.
rewards::LevelResult StorePictureLevelSolve(int level, float seconds, float star1, float star2);
// Light-out level n: unlocks n + 1 and keeps the best time.
rewards::LevelResult StoreLightOutSolve(int level, float seconds);

// A board from a code: its best time only, under the key its code names; the stars of a picture
// board are counted for the card, never kept. Nothing is paid and nothing unlocked, so codes
// cannot farm coins.
rewards::LevelResult StoreSharedSolve(const std::string& code, float seconds, float star1,
                                      float star2);

// The stored streak of daily puzzles; a damaged one reads as none, with a log line.
dailyreward::Streak StoredDailyStreak();

struct DailySolve {
  rewards::LevelResult result;  // its coins are the day's reward, when this solve paid it
  int streak = 0;               // days in a row, as the menu shows them today
  bool dayPassed = false;       // the board's day was over before it was solved
};
// The puzzle of `boardDate` (YYYY-MM-DD) solved on `today`: its best time as a shared board, and
// with the first solve of the day's own puzzle the streak and `coins`, all in one change. The
// board's date decides, not the clock's: a board of a day that has passed (or a date that does not
// read, logged) keeps its best time only. A clock set back pays nothing and keeps the streak.
DailySolve StoreDailySolve(const std::string& code, float seconds, float star1, float star2,
                           const std::string& boardDate, dailyreward::Day today, int coins);
