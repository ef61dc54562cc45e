// A level's record in the preference store. Each Store...Solve decides a solve's whole result from
// the stored record and the solve (rules in board/rules) and stores it as one change: the next
// level's unlock, the best time, the stars and the coins land together or not at all. It returns
// the result as stored: when the change did not land (no store, a read-only or failing one; logged)
// nothing of it is kept and its coins read 0.
#pragma once

#include "src/board/rules/LevelResult.h"

// Normal mode at a board size: a first or better time pays.
rewards::LevelResult StoreFreeModeSolve(int size, float seconds);
// Picture level n: unlocks n + 1 whatever the stars; a first or better star count pays.
rewards::LevelResult StorePictureLevelSolve(int level, float seconds, float star1, float star2);
// Light-out level n: unlocks n + 1 and keeps the best time.
rewards::LevelResult StoreLightOutSolve(int level, float seconds);
