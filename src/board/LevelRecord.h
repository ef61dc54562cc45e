// A level's record in the preference store. Each Store...Solve decides a solve's whole result from
// the stored record and the solve (rules in board/rules) and stores it as one change: the next
// level's unlock, the best time, the stars and the coins land together or not at all. It returns
// the result as stored: when the change did not land (no store, a read-only or failing one; logged)
// nothing of it is kept and its coins read 0.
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
  int streak = 0;               // days in a row, as stored
};
// A day's puzzle solved on `today`: its best time as a shared board, and with the first solve of
// the day the streak and `coins`, all in one change. A clock set back pays nothing and keeps the
// streak.
DailySolve StoreDailySolve(const std::string& code, float seconds, float star1, float star2,
                           dailyreward::Day today, int coins);
