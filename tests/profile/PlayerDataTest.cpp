// The player profile: balance and stock rules over the stored values, keys, and life without a
// store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/PrefStore.h"
#include "src/layout/ClassWide.h"
#include "src/profile/PlayerData.h"

using engine::Log;
using engine::PrefStore;

namespace {

// Gives each test a real store in a folder of its own and points PlayerData at it. The tests work
// through both: PlayerData for the rules, store_ to write or read behind its back.
class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    Log::ClearRecent();
    // The process id and the test name keep tests apart when several run at once, in one process
    // or in many.
    folder_ = std::filesystem::temp_directory_path() /
              ("quiltra-profile-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run that ended early may have left a folder of the same name, and its values
    // would count as stored here.
    std::filesystem::remove_all(folder_);
    // PlayerData's fields are static, so without this a test would begin with the coins and stocks
    // the last one left.
    layout::ResetClassWideValues();
    Reopen();
  }
  void TearDown() override {
    // PlayerData holds a plain pointer and does not own the store, so it is cleared before the
    // store is destroyed. The folder goes last, when the database file is closed.
    PlayerData::store = nullptr;
    store_.reset();
    std::filesystem::remove_all(folder_);
  }

  // A new run of the game: the store is closed and opened again, memory starts over.
  void Reopen() {
    PlayerData::store = nullptr;
    // The old store is closed before the same file is opened again, so what is read afterwards has
    // come from the disk. PlayerData's fields are not touched here, which is why the checks after
    // a reopening read through LoadPref or the store.
    store_.reset();
    store_ = PrefStore::Open((folder_ / "prefs.db").string());
    ASSERT_NE(store_, nullptr);
    PlayerData::store = store_.get();
  }

  // Compares whole lines. Log::Contains would not do for a text ending in a number, as
  // DragTargetPower5 is also found inside DragTargetPower50.
  static bool LoggedExactly(const std::string& text) {
    for (const auto& line : Log::Recent()) {
      if (line.text == text) return true;
    }
    return false;
  }

  std::filesystem::path folder_;
  // Owns the store; PlayerData::store borrows it.
  std::unique_ptr<PrefStore> store_;
};

TEST_F(PlayerDataTest, ANewPlayerHasNoStoredBalanceUntilTheMenuWritesTheFirstCoins) {
  EXPECT_EQ(PlayerData::LoadPref("Coins", 0), 0);
  // The field starts at 1000, yet even one coin is refused, because the stored balance decides and
  // there is none.
  EXPECT_FALSE(PlayerData::CheckDeductCoins(1));
  // What the first main-menu start writes for a new player.
  EXPECT_EQ(PlayerData::coins, 1000);
  PlayerData::SavePref(PlayerData::KeyCoins, PlayerData::coins);
  EXPECT_EQ(store_->GetInt("Coins"), 1000);
}

TEST_F(PlayerDataTest, AddCoinsTwiceFromAThousand) {
  store_->SetInt("Coins", 1000);
  // The second call must build on what the first one stored: 1000 + 50 + 50 = 1100.
  PlayerData::AddCoins(50);
  PlayerData::AddCoins(50);
  EXPECT_EQ(PlayerData::coins, 1100);
  EXPECT_EQ(store_->GetInt("Coins"), 1100);
  Reopen();
  EXPECT_EQ(PlayerData::LoadPref("Coins", 0), 1100);
}

TEST_F(PlayerDataTest, AddCoinsStartsFromTheStoredBalanceNotTheField) {
  PlayerData::coins = 1000;  // nothing stored yet
  PlayerData::AddCoins(50);
  // The missing key counts as 0, so the result is 50 and not 1050; the sum then goes into the
  // field as well as the store.
  EXPECT_EQ(PlayerData::coins, 50);
  store_->SetInt("Coins", 400);  // written directly, as the main menu does
  // A negative amount is taken off the stored 400, giving 300; the field's 50 plays no part.
  PlayerData::AddCoins(-100);
  EXPECT_EQ(PlayerData::coins, 300);
  EXPECT_EQ(store_->GetInt("Coins"), 300);
}

TEST_F(PlayerDataTest, DeductCoinsOnlyWhenTheStoredBalanceCoversIt) {
  struct Case {
    int stored;
    int amount;
    bool covered;
    int after;
  };
  // An amount is covered when the stored balance is at least as large: 20 covers 20 and leaves 0,
  // and 0 covers 0, but 20 does not cover 30.
  const Case cases[] = {
      {20, 30, false, 20}, {20, 20, true, 0}, {20, 5, true, 15}, {0, 0, true, 0}, {0, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " - " + std::to_string(c.amount));
    store_->SetInt("Coins", c.stored);
    // No case here ends at -1, so finding it afterwards shows that a refused deduction left the
    // field alone.
    PlayerData::coins = -1;
    EXPECT_EQ(PlayerData::CheckDeductCoins(c.amount), c.covered);
    PlayerData::DeductCoins(c.amount);
    EXPECT_EQ(store_->GetInt("Coins"), c.after);
    EXPECT_EQ(PlayerData::coins, c.covered ? c.after : -1) << "a refused deduction changes nothing";
  }
}

TEST_F(PlayerDataTest, DeductCoinsJudgesByTheStoredBalanceNotTheField) {
  store_->SetInt("Coins", 20);
  // Judged by the field, 30 would be covered and the store would drop to -10.
  PlayerData::coins = 5000;
  EXPECT_FALSE(PlayerData::CheckDeductCoins(30));
  PlayerData::DeductCoins(30);
  EXPECT_EQ(store_->GetInt("Coins"), 20);
  EXPECT_EQ(PlayerData::coins, 5000);
}

TEST_F(PlayerDataTest, PowerStocksPickUpValuesWrittenDirectly) {
  // Ties a stored key to the function that changes it and to the field that mirrors it, so that a
  // function writing to another power's key or field is caught.
  struct Stock {
    const char* key;
    void (*add)(int);
    int* field;
  };
  const Stock stocks[] = {
      {"DragNextPower", PlayerData::AddDragNextPower, &PlayerData::DragNextPower},
      {"DragTargetPower", PlayerData::AddDragTargetPower, &PlayerData::DragTargetPower},
      {"DirectionPower", PlayerData::AddDirectionPower, &PlayerData::DirectionPower},
      {"MagicalTilePower", PlayerData::AddMagicalTilePower, &PlayerData::MagicalTilePower},
  };
  for (const Stock& s : stocks) {
    SCOPED_TRACE(s.key);
    // The field starts at 3 but the key is absent, so adding 1 below gives 1 and not 4.
    EXPECT_EQ(*s.field, 3);
    s.add(1);  // absent key counts as 0
    EXPECT_EQ(*s.field, 1);
    EXPECT_EQ(store_->GetInt(s.key, -9), 1);

    // The field still says 1 at this point. Adding 1 must give 7 + 1 = 8, which shows that the
    // store is read again on each change.
    store_->SetInt(s.key, 7);  // another screen seeds or spends directly
    s.add(1);
    EXPECT_EQ(*s.field, 8);
    EXPECT_EQ(store_->GetInt(s.key), 8);
    s.add(-10);  // callers guard the bound, this does not
    EXPECT_EQ(*s.field, -2);
    EXPECT_EQ(store_->GetInt(s.key), -2);
  }
  // Only the stock of its own key changes.
  EXPECT_EQ(store_->GetInt("Coins", -9), -9);
}

TEST_F(PlayerDataTest, AddDragTargetPowerLogsTheNewStock) {
  store_->SetInt("DragTargetPower", 4);
  PlayerData::AddDragTargetPower(1);
  // The line is the name with the new stock joined to it: 4 + 1 gives DragTargetPower5, and taking
  // 6 from that gives DragTargetPower-1, where the dash is a minus sign.
  EXPECT_TRUE(LoggedExactly("DragTargetPower5"));
  PlayerData::AddDragTargetPower(-6);
  EXPECT_TRUE(LoggedExactly("DragTargetPower-1"));
  Log::ClearRecent();
  PlayerData::AddDragNextPower(1);
  EXPECT_FALSE(Log::Contains("DragNextPower"));
}

TEST_F(PlayerDataTest, SumsPastTheIntRangeAreHeldAtTheLimit) {
  const int kMax = std::numeric_limits<int>::max();
  const int kMin = std::numeric_limits<int>::min();
  // Ten below the limit, so adding 50 would pass it by 40. Signed overflow is undefined in C++, so
  // the sum has to be held back before it is stored as an int.
  store_->SetInt("Coins", kMax - 10);
  PlayerData::AddCoins(50);
  EXPECT_EQ(PlayerData::coins, kMax);
  EXPECT_EQ(store_->GetInt("Coins"), kMax);
  EXPECT_TRUE(Log::Contains("'Coins' would leave the int range"));

  store_->SetInt("Coins", 0);
  PlayerData::DeductCoins(kMin);  // a negative amount adds; 0 - INT_MIN does not fit
  EXPECT_EQ(store_->GetInt("Coins"), kMax);

  // The lower end: -1 plus the smallest int is one below the range, so the stock stays at that
  // smallest value.
  store_->SetInt("DirectionPower", -1);
  PlayerData::AddDirectionPower(kMin);
  EXPECT_EQ(PlayerData::DirectionPower, kMin);
  EXPECT_EQ(store_->GetInt("DirectionPower"), kMin);
}

// Only a damaged store holds these. Every screen reads the balance as 0, with a line saying what
// was stored, and the next change of the balance replaces it from 0.
TEST_F(PlayerDataTest, ADamagedBalanceIsLoggedReadAsNothingAndReplacedByTheNextChange) {
  // One kind of damage: how to write it into the store and which lines it must log. An empty line
  // text means that nothing is looked for.
  struct Case {
    const char* what;
    std::function<void(PrefStore&)> store;
    const char* readLine;     // logged when the balance is read, "" for none
    const char* replaceLine;  // logged when the next change replaces it, "" for none
  };
  const Case cases[] = {
      {"negative", [](PrefStore& s) { s.SetInt("Coins", -50); },
       "the stored balance 'Coins' reads -50; it is read as 0", ""},
      {"a text", [](PrefStore& s) { s.SetString("Coins", "500"); }, "",
       "'Coins' holds \"500\", not a count; it is replaced by 30"},
      {"a float", [](PrefStore& s) { s.SetFloat("Coins", 12.5f); }, "",
       "'Coins' holds \"12.5\", not a count; it is replaced by 30"},
      {"a long text", [](PrefStore& s) { s.SetString("Coins", std::string(5000, '7')); }, "",
       "'Coins' holds \"7777777777777777777777777777777777777777...\", not a count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the balance of 30 the last case left, so that each kind of damage is written into an
    // empty store.
    store_->DeleteAll();
    c.store(*store_);
    Log::ClearRecent();
    // Even the text "500" counts as 0: a value of another kind is not converted.
    EXPECT_EQ(PlayerData::StoredCoins(), 0);
    EXPECT_FALSE(PlayerData::CheckDeductCoins(1));
    if (*c.readLine) {
      EXPECT_TRUE(Log::Contains(c.readLine));
    }
    // Starts from 0 in each case: the stored -50 gives 30 and not -20, and the text "500" gives 30
    // and not 530.
    PlayerData::AddCoins(30);
    EXPECT_EQ(store_->GetInt("Coins", -1), 30);
    EXPECT_EQ(PlayerData::coins, 30);
    if (*c.replaceLine) {
      EXPECT_TRUE(Log::Contains(c.replaceLine));
    }
    // The stored text of 5000 characters must be cut before it is logged; the limit holds for each
    // line since the log was cleared.
    for (const auto& line : Log::Recent()) EXPECT_LT(line.text.size(), 200u) << line.text;
  }
}

TEST_F(PlayerDataTest, LanguageAndPauseTimeGoUnderTheirKeys) {
  // Nothing has been chosen yet, so this stores the class's starting values, English under both
  // keys.
  PlayerData::SaveDefaultLanguage();
  EXPECT_EQ(store_->GetString("PlayerLanguage"), "en");
  EXPECT_EQ(store_->GetString("NativeLanguage"), "English");
  PlayerData::DefaultLanguage = "vi";
  PlayerData::NativeLanguage = "Tiếng Việt";
  PlayerData::_LastTimeOnline = "12/31/2026 23:59:59";
  PlayerData::SaveDefaultLanguage();
  PlayerData::SaveLastTimeOnline();
  // The second set of values is read from a reopened file, so text outside ASCII has to survive
  // the trip to the disk.
  Reopen();
  EXPECT_EQ(PlayerData::LoadPref(PlayerData::KeyDefaultLanguage, std::string("en")), "vi");
  EXPECT_EQ(PlayerData::LoadPref("NativeLanguage", std::string()), "Tiếng Việt");
  EXPECT_EQ(store_->GetString("PlayerTimeOnline"), "12/31/2026 23:59:59");
}

TEST_F(PlayerDataTest, PrefWrappersKeepKindsAndDefaults) {
  // The key is KeyColorFlip, an underscore and the level number; the check below spells out the
  // result because the names in existing stores must not change.
  const std::string bestTime = PlayerData::KeyColorFlip + "_" + std::to_string(7);
  EXPECT_EQ(bestTime, "ColorFlipLevel_besttime_7");
  EXPECT_EQ(PlayerData::LoadPref(bestTime, 0.0f), 0.0f);
  PlayerData::SavePref(bestTime, 41.37f);
  PlayerData::SavePref("FlipLevel3", 1);
  // A string literal is a pointer, which C++ would readily turn into a bool or a number; reading
  // "de" back shows that it was stored as text.
  PlayerData::SavePref("PlayerLanguage", "de");
  Reopen();
  // Compared without a tolerance: a float must come back from the store exactly as it went in.
  EXPECT_EQ(PlayerData::LoadPref(bestTime, 0.0f), 41.37f);
  EXPECT_EQ(PlayerData::LoadPref("FlipLevel3", 0), 1);
  EXPECT_EQ(PlayerData::LoadPref("FlipLevel4", 0), 0);
  EXPECT_EQ(PlayerData::LoadPref("PlayerLanguage", "en"), "de");
  // Reading a best time as an int is a different key kind: the default comes back.
  EXPECT_EQ(PlayerData::LoadPref(bestTime, -1), -1);
  EXPECT_EQ(PlayerData::LoadPref("IsSoundOn", 1), 1);
}

TEST_F(PlayerDataTest, ClearDeletesEveryKey) {
  PlayerData::AddCoins(10);
  PlayerData::SavePref("FlipLevel2_stars", 3);
  // Clear goes beyond the profile's own values: the stars of a level are deleted together with the
  // coins.
  PlayerData::Clear();
  EXPECT_FALSE(store_->HasKey("Coins"));
  EXPECT_FALSE(store_->HasKey("FlipLevel2_stars"));
}

TEST_F(PlayerDataTest, WithoutAStoreReadsGiveDefaultsAndWritesAreDroppedWithAWarning) {
  store_->SetInt("Coins", 500);
  // Only PlayerData's pointer is cleared. The store itself stays open with its 500 coins, so the
  // end of the test can look for writes that got through.
  PlayerData::store = nullptr;
  EXPECT_EQ(PlayerData::LoadPref("Coins", 7), 7);
  EXPECT_EQ(PlayerData::LoadPref("x", 1.5f), 1.5f);
  EXPECT_EQ(PlayerData::LoadPref("x", std::string("en")), "en");
  PlayerData::AddCoins(50);
  // The missing store reads as a balance of 0, so the field becomes 0 + 50 although the write is
  // dropped.
  EXPECT_EQ(PlayerData::coins, 50);
  EXPECT_TRUE(Log::Contains("no preference store, the write of 'Coins' is dropped"));
  // These calls must simply return without a store to write to; the warning checked after them
  // belongs to SaveLastTimeOnline.
  PlayerData::DeductCoins(10);
  PlayerData::AddDragTargetPower(1);
  PlayerData::SaveDefaultLanguage();
  PlayerData::SaveLastTimeOnline();
  PlayerData::Clear();
  EXPECT_TRUE(Log::Contains("the write of 'PlayerTimeOnline' is dropped"));
  PlayerData::store = store_.get();
  EXPECT_EQ(store_->GetInt("Coins"), 500) << "nothing reached the store";
}

}  // namespace
