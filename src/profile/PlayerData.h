// The player's profile: coin balance, power stock, language, and the table of every stored key.
//
// Every key the game keeps in the preference store (numbers s and n in plain decimal):
//   "Coins"                            int    coin balance; absent reads 0, first menu start writes
//   1000 "FirstDownload"                    int    0 until the how-to-play pages were shown once,
//   then 1 "DragNextPower"                    int    stock of DragNextFlip (seeded from the power
//   catalogue) "DragTargetPower"                  int    stock of DragTargetFlip "DirectionPower"
//   int    stock shared by DirectionFlip, PlusFlip and both lines "MagicalTilePower" int    stock
//   of MagicalTile "PlayerLanguage"                   text   language code, "en" written when
//   absent "NativeLanguage"                   text   the language's own name, "English" written
//   when absent "PlayerTimeOnline"                 text   UTC time of the last pause, MM/dd/yyyy
//   HH:mm:ss "ColorFlipLevel_besttime_" + s     float  best time in seconds of the free mode at
//   size s (4..12) "FlipLevel" + n                    int    1 = picture level n unlocked (never
//   written for n = 1) "FlipLevel" + n + "_besttime"      float  best time in seconds of picture
//   level n "FlipLevel" + n + "_stars"         int    most stars (1..3) earned on picture level n
//   "InvertLevel" + n                  int    1 = light-out level n unlocked (never written for n =
//   1) "InvertLevel" + n + "_besttime"    float  best time in seconds of light-out level n
//   "IsSoundOn"                        int    1 = effects on (default 1)
//   "IsMusicOn"                        int    1 = music on (default 1)
//   "IsNotificationOn"                 int    1 = return-invitation notifications on (default 1)
//   "FirstInstall"                     int    present (1) once the daily clock was first stamped
//   "LastRewardTime"                   text   time of the last daily gift, round-trip ISO 8601 form
//   "DebugTime"                        int    whole hours of the daily clock's debug offset
#pragma once

#include <string>

#include "engine/storage/PrefStore.h"

// Class-wide so that every scene reads the same profile; it outlives every scene.
class PlayerData {
 public:
  // Set by main (and by tests to a temporary store). Without it reads give defaults and writes
  // are dropped with a warning.
  static inline engine::PrefStore* store = nullptr;

  static inline int firstInstall = 0;
  static inline std::string KeyFirstDownload = "FirstDownload";
  // The balance last written by AddCoins or DeductCoins; 1000 is what a new player receives.
  static inline int coins = 1000;
  static inline std::string KeyCoins = "Coins";
  static inline int DragNextPower = 3;
  static inline std::string KeyDragNextPower = "DragNextPower";
  static inline int DragTargetPower = 3;
  static inline std::string KeyDragTargetPower = "DragTargetPower";
  static inline int DirectionPower = 3;
  static inline std::string KeyDirectionPower = "DirectionPower";
  static inline int MagicalTilePower = 3;
  static inline std::string KeyMagicalTilePower = "MagicalTilePower";
  static inline std::string DefaultLanguage = "en";
  static inline std::string NativeLanguage = "English";
  static inline std::string _LastTimeOnline;
  static inline const std::string KeyDefaultLanguage = "PlayerLanguage";
  static inline const std::string KeyNativeLanguage = "NativeLanguage";

 private:
  static inline const std::string KeyTimeOnline = "PlayerTimeOnline";

 public:
  static inline std::string KeyColorFlip = "ColorFlipLevel_besttime";

  static void SavePref(const std::string& key, const std::string& value);
  static void SavePref(const std::string& key, int value);
  static void SavePref(const std::string& key, float value);
  static std::string LoadPref(const std::string& key, const std::string& def);
  static int LoadPref(const std::string& key, int def);
  static float LoadPref(const std::string& key, float def);
  static void Clear();

  static void SaveDefaultLanguage();
  static void SaveLastTimeOnline();

  // Balance and stock changes start from the stored value, so a key another screen wrote
  // directly is never overwritten by a stale field.
  static void AddCoins(int amount);
  static void DeductCoins(int amount);
  static bool CheckDeductCoins(int amount);
  static void AddDragNextPower(int amount);
  static void AddDragTargetPower(int amount);
  static void AddDirectionPower(int amount);
  static void AddMagicalTilePower(int amount);

  // Puts every field back to its first-use value, as at the start of a new run (tests use it).
  static void ResetMemory();

 private:
  static int ChangeStored(const std::string& key, long long change);
};
