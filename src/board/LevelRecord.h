// A level's record in the preference store: read before a solve is counted, and the whole result of
// the solve written as one store change.
#pragma once

#include <string>

#include "src/board/rules/LevelResult.h"

struct LevelKeys {
  std::string unlock;    // the next level's unlock key; empty when the mode unlocks nothing
  std::string bestTime;  // float seconds
  std::string stars;     // int 1..3; empty when the mode keeps no stars
};

// The stored best time and stars. A value that is not one (another kind, negative, not finite, a
// count outside 0..3) counts as absent, with a warning: a damaged value must not block every
// later record.
rewards::StoredRecord ReadLevelRecord(const LevelKeys& keys);

// Unlock, best time, stars and coins land together or not at all. False, with a log line, when
// the change was not stored (no store, a read-only or failing one): nothing of it is kept then.
bool StoreLevelResult(const LevelKeys& keys, const rewards::LevelResult& result);
