// The player's profile: coin balance, power stock and language over the preference store. Every
// key it stores is named in Keys.h.
#pragma once

#include <string>

#include "engine/storage/PrefStore.h"
#include "src/profile/Keys.h"

// Class-wide so that every scene reads the same profile; it outlives every scene.
class PlayerData {
 public:
  // Set by main (and by tests to a temporary store). Without it reads give defaults and writes
  // are dropped with a warning.
  static inline engine::PrefStore* store = nullptr;

  static inline int firstInstall = 0;
  // The balance last written by AddCoins or DeductCoins; 1000 is what a new player receives.
  static inline int coins = 1000;
  static inline int DragNextPower = 3;
  static inline int DragTargetPower = 3;
  static inline int DirectionPower = 3;
  static inline int MagicalTilePower = 3;
  static inline std::string DefaultLanguage = "en";
  static inline std::string NativeLanguage = "English";
  static inline std::string _LastTimeOnline;

  // The profile's key names (Keys.h holds every key).
  static inline const std::string& KeyFirstDownload = keys::kFirstDownload;
  static inline const std::string& KeyCoins = keys::kCoins;
  static inline const std::string& KeyDragNextPower = keys::kDragNextPower;
  static inline const std::string& KeyDragTargetPower = keys::kDragTargetPower;
  static inline const std::string& KeyDirectionPower = keys::kDirectionPower;
  static inline const std::string& KeyMagicalTilePower = keys::kMagicalTilePower;
  static inline const std::string& KeyDefaultLanguage = keys::kPlayerLanguage;
  static inline const std::string& KeyNativeLanguage = keys::kNativeLanguage;
  static inline const std::string& KeyTimeOnline = keys::kPlayerTimeOnline;
  static inline const std::string& KeyColorFlip = keys::kColorFlipBestTimeStem;

  static void SavePref(const std::string& key, const std::string& value);
  static void SavePref(const std::string& key, int value);
  static void SavePref(const std::string& key, float value);
  static std::string LoadPref(const std::string& key, const std::string& def);
  static int LoadPref(const std::string& key, int def);
  static float LoadPref(const std::string& key, float def);
  static void DeletePref(const std::string& key);
  static void Clear();
  // A scope whose writes land together or not at all (a purchase: coins and unit). Nothing
  // lands unless Commit() is called.
  static engine::PrefStore::Transaction BeginTransaction() {
    return engine::PrefStore::Transaction(store);
  }
  // Reads the balance and the stock fields back from the store (absent reads 0, as every change
  // counts from), for after a change that did not land.
  static void ReloadBalances();

  static void SaveDefaultLanguage();
  static void SaveLastTimeOnline();

  // Balance and stock changes start from the stored value, so a key another screen wrote
  // directly is never overwritten by a stale field.
  static void AddCoins(int amount);
  static void DeductCoins(int amount);
  static bool CheckDeductCoins(int amount);
  // The stored balance, as every screen shows it: 0 when absent or of another kind; a negative one
  // (only a damaged store holds it) reads as 0, with a log line.
  static int StoredCoins();
  static void AddDragNextPower(int amount);
  static void AddDragTargetPower(int amount);
  static void AddDirectionPower(int amount);
  static void AddMagicalTilePower(int amount);

  // Puts every value back to its first-use value and forgets the store, as at the start of a new
  // run.
  static void ResetMemory();

 private:
  static int ChangeStored(const std::string& key, long long change);
};
