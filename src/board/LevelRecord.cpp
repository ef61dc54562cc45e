// Reading a level's record and storing a solve's result in one change.
#include "src/board/LevelRecord.h"

#include <fmt/format.h>

#include <string>

#include "engine/log/Log.h"
#include "src/board/BestTime.h"
#include "src/board/rules/Rewards.h"
#include "src/profile/PlayerData.h"

namespace {

// An empty key means the mode keeps no such value: Has() reports it as absent, and
// StoreLevelResult skips the write for unlock and stars. The write of bestTime has no such check,
// so each mode must fill that key in.
struct LevelKeys {
  std::string unlock;    // the next level's unlock key; empty when the mode unlocks nothing
  std::string bestTime;  // float seconds
  std::string stars;     // int 1..3; empty when the mode keeps no stars
};

// With no store, or with an empty key, this is false, so the readers built on it report "absent"
// without touching the store.
bool Has(const std::string& key) {
  return PlayerData::store && !key.empty() && PlayerData::store->HasKey(key);
}

std::optional<int> StoredStars(const std::string& key) {
  if (!Has(key)) return std::nullopt;
  // The fallback -1 lies outside 0 to 3, so it could never pass for a real count. A stored 0 is
  // accepted, while a stored 5 is logged and becomes nullopt.
  int stars = PlayerData::LoadPref(key, -1);
  if (stars < 0 || stars > 3) {
    engine::Log::Warning(
        fmt::format("star count under {} is {}, not a count; it counts as absent", key, stars));
    return std::nullopt;
  }
  return stars;
}

// Call this before the solve is written: the rules weigh the new result against the old record,
// which a write would already have replaced.
rewards::StoredRecord ReadLevelRecord(const LevelKeys& keys) {
  return {StoredBestTime(keys.bestTime), StoredStars(keys.stars)};
}

// The first solve of all marks the player's first win, inside the solve's own change.
void MarkFirstWin() {
  if (!Has(keys::kFirstWin)) PlayerData::SavePref(keys::kFirstWin, 1);
}

// The caller has already decided what is new; this only writes it. Every write must stay between
// BeginTransaction and Commit, or part of a result could remain when the commit fails.
bool StoreLevelResult(const LevelKeys& keys, const rewards::LevelResult& result) {
  auto change = PlayerData::BeginTransaction();
  MarkFirstWin();
  // The unlock does not depend on a better time or star count, so a slower replay writes it again.
  if (!keys.unlock.empty()) PlayerData::SavePref(keys.unlock, 1);
  if (result.newBestTime) PlayerData::SavePref(keys.bestTime, result.seconds);
  if (result.newStars && !keys.stars.empty()) PlayerData::SavePref(keys.stars, result.stars);
  if (result.coins != 0) PlayerData::AddCoins(result.coins);
  if (change.Commit()) return true;
  // AddCoins may have run before the commit failed, so the balances are read again.
  PlayerData::ReloadBalances();
  engine::Log::Warning(
      fmt::format("the result under {} was not stored: {} coins, best time and unlock are not kept",
                  keys.bestTime, result.coins));
  return false;
}

// The result as stored: coins 0 when the change did not land.
rewards::LevelResult Stored(const LevelKeys& keys, rewards::LevelResult result) {
  if (!StoreLevelResult(keys, result)) result.coins = 0;
  return result;
}

}  // namespace

rewards::LevelResult StoreFreeModeSolve(int size, float seconds) {
  const LevelKeys keys{"", keys::ColorFlipBestTime(size), ""};
  return Stored(keys, rewards::FreeModeResult(ReadLevelRecord(keys), seconds));
}

// Solving level 4 writes the unlock key of level 5, but the best time and stars of level 4.
rewards::LevelResult StorePictureLevelSolve(int level, float seconds, float star1, float star2) {
  const LevelKeys keys{keys::FlipLevel(level + 1), keys::FlipLevelBestTime(level),
                       keys::FlipLevelStars(level)};
  return Stored(keys, rewards::PictureLevelResult(ReadLevelRecord(keys), seconds, star1, star2));
}

rewards::LevelResult StoreLightOutSolve(int level, float seconds) {
  const LevelKeys keys{keys::InvertLevel(level + 1), keys::InvertLevelBestTime(level), ""};
  return Stored(keys, rewards::LightOutResult(ReadLevelRecord(keys), seconds));
}

rewards::LevelResult StoreSharedSolve(const std::string& code, float seconds, float star1,
                                      float star2) {
  // The empty stars key keeps a star count from being stored, even when the rules call it new.
  const LevelKeys keys{"", keys::SharedBoardBestTime(code), ""};
  return Stored(keys, rewards::SharedResult(ReadLevelRecord(keys), seconds, star1, star2));
}

dailyreward::Streak StoredDailyStreak() {
  // A missing value stays nullopt instead of becoming "" or 0, so ReadStreak can tell "never
  // stored" from a stored value.
  std::optional<std::string> last;
  std::optional<int> days;
  if (Has(keys::kDailyLastSolved)) last = PlayerData::LoadPref(keys::kDailyLastSolved, "");
  if (Has(keys::kDailyStreak)) days = PlayerData::LoadPref(keys::kDailyStreak, 0);
  dailyreward::Streak streak = dailyreward::ReadStreak(last, days);
  if (!streak.problem.empty())
    engine::Log::Warning("daily streak reset to none: " + streak.problem);
  return streak;
}

namespace {

// The day a daily board belongs to; a date that does not read is logged and counts as a day long
// past, so the solve keeps its best time and pays nothing.
dailyreward::Day BoardDay(const std::string& boardDate) {
  if (const std::optional<dailyreward::Day> day = dailyreward::ParseDay(boardDate)) return *day;
  engine::Log::Warning("the daily puzzle's date \"" + boardDate +
                       "\" does not read: its solve pays nothing and leaves the streak");
  return -1;
}

// An outcome with neither flag set logs nothing, whether it pays or not. The clock is tested
// first, so it wins if both flags are set.
void LogUnpaidDailySolve(const dailyreward::SolveOutcome& outcome,
                         const dailyreward::Streak& before, const std::string& boardDate,
                         dailyreward::Day today) {
  const std::string solvedOn =
      "daily puzzle of " + boardDate + " solved on " + dailyreward::DayText(today);
  if (outcome.clockBack) {
    const dailyreward::Day last = before.lastSolved.value_or(today);
    engine::Log::Warning(solvedOn + ", before the last solved day " + dailyreward::DayText(last) +
                         " or its own day: the clock was set back, so the streak stays and "
                         "nothing is paid");
  } else if (outcome.dayPassed) {
    engine::Log::Info(solvedOn +
                      ", after its day: its best time is kept, nothing is paid and "
                      "the streak stays");
  }
}

}  // namespace

// The writes are made here and not through StoreLevelResult, because the streak has to land in the
// same transaction as the best time and coins.
DailySolve StoreDailySolve(const std::string& code, float seconds, float star1, float star2,
                           const std::string& boardDate, dailyreward::Day today, int coins) {
  // This is the same key StoreSharedSolve uses, so a board played by its code and as the daily
  // puzzle shares one best time.
  const LevelKeys keys{"", keys::SharedBoardBestTime(code), ""};
  const std::string& bestKey = keys.bestTime;
  DailySolve solve;
  solve.result = rewards::SharedResult(ReadLevelRecord(keys), seconds, star1, star2);
  // Read before anything is written; it is also the streak to show if the commit fails.
  const dailyreward::Streak before = StoredDailyStreak();
  const dailyreward::SolveOutcome outcome =
      dailyreward::AfterSolve(before, BoardDay(boardDate), today);
  LogUnpaidDailySolve(outcome, before, boardDate, today);
  solve.dayPassed = outcome.dayPassed;
  if (outcome.pays) solve.result.coins = coins;
  auto change = PlayerData::BeginTransaction();
  MarkFirstWin();
  if (solve.result.newBestTime) PlayerData::SavePref(bestKey, solve.result.seconds);
  if (outcome.pays) {
    PlayerData::SavePref(keys::kDailyStreak, outcome.streak.days);
    // The dereference relies on AfterSolve setting lastSolved whenever the outcome pays.
    PlayerData::SavePref(keys::kDailyLastSolved, dailyreward::DayText(*outcome.streak.lastSolved));
    if (coins != 0) PlayerData::AddCoins(coins);
  }
  if (change.Commit()) {
    solve.streak = dailyreward::ShownStreak(outcome.streak, today);
    return solve;
  }
  PlayerData::ReloadBalances();
  engine::Log::Warning(fmt::format(
      "the daily puzzle's result was not stored: {} coins, best time and streak are not kept",
      solve.result.coins));
  // The result was filled in before the commit, so it is taken back here: with 50 coins due, the
  // caller sees 0 coins, no new best time and the streak as it stood before the solve.
  solve.result.coins = 0;
  solve.result.newBestTime = false;
  solve.streak = dailyreward::ShownStreak(before, today);
  return solve;
}
