// The player's profile over the preference store: typed wrappers, coins and power stock.
#include "src/profile/PlayerData.h"

#include <limits>

#include "engine/log/Log.h"

namespace {

void DropWrite(const std::string& key) {
  engine::Log::Warning("PlayerData: no preference store, the write of '" + key + "' is dropped");
}

// Sums are taken in 64 bits and held at the int range: a wrapped balance would turn a rich
// player's coins negative.
int ClampToInt(long long value, const std::string& key) {
  constexpr long long kMin = std::numeric_limits<int>::min();
  constexpr long long kMax = std::numeric_limits<int>::max();
  if (value >= kMin && value <= kMax) return static_cast<int>(value);
  int held = value < kMin ? static_cast<int>(kMin) : static_cast<int>(kMax);
  engine::Log::Warning("PlayerData: '" + key + "' would leave the int range; held at " +
                       std::to_string(held));
  return held;
}

}  // namespace

void PlayerData::SavePref(const std::string& key, const std::string& value) {
  if (!store) return DropWrite(key);
  store->SetString(key, value);
}

void PlayerData::SavePref(const std::string& key, int value) {
  if (!store) return DropWrite(key);
  store->SetInt(key, value);
}

void PlayerData::SavePref(const std::string& key, float value) {
  if (!store) return DropWrite(key);
  store->SetFloat(key, value);
}

std::string PlayerData::LoadPref(const std::string& key, const std::string& def) {
  return store ? store->GetString(key, def) : def;
}

int PlayerData::LoadPref(const std::string& key, int def) {
  return store ? store->GetInt(key, def) : def;
}

float PlayerData::LoadPref(const std::string& key, float def) {
  return store ? store->GetFloat(key, def) : def;
}

void PlayerData::DeletePref(const std::string& key) {
  if (!store) return DropWrite(key);
  store->DeleteKey(key);
}

void PlayerData::Clear() {
  if (!store) return DropWrite("every key");
  store->DeleteAll();
}

void PlayerData::SaveDefaultLanguage() {
  SavePref(KeyDefaultLanguage, DefaultLanguage);
  SavePref(KeyNativeLanguage, NativeLanguage);
}

void PlayerData::SaveLastTimeOnline() {
  SavePref(KeyTimeOnline, _LastTimeOnline);
}

int PlayerData::ChangeStored(const std::string& key, long long change) {
  int value = ClampToInt(LoadPref(key, 0) + change, key);
  SavePref(key, value);
  return value;
}

void PlayerData::AddCoins(int amount) {
  coins = ChangeStored(KeyCoins, amount);
}

void PlayerData::DeductCoins(int amount) {
  if (!CheckDeductCoins(amount)) return;
  coins = ChangeStored(KeyCoins, -static_cast<long long>(amount));
}

bool PlayerData::CheckDeductCoins(int amount) {
  return LoadPref(KeyCoins, 0) >= amount;
}

void PlayerData::AddDragNextPower(int amount) {
  DragNextPower = ChangeStored(KeyDragNextPower, amount);
}

void PlayerData::AddDragTargetPower(int amount) {
  DragTargetPower = ChangeStored(KeyDragTargetPower, amount);
  engine::Log::Info("DragTargetPower" + std::to_string(DragTargetPower));
}

void PlayerData::AddDirectionPower(int amount) {
  DirectionPower = ChangeStored(KeyDirectionPower, amount);
}

void PlayerData::AddMagicalTilePower(int amount) {
  MagicalTilePower = ChangeStored(KeyMagicalTilePower, amount);
}

void PlayerData::ReloadBalances() {
  if (!store) return;
  coins = LoadPref(KeyCoins, 0);
  DragNextPower = LoadPref(KeyDragNextPower, 0);
  DragTargetPower = LoadPref(KeyDragTargetPower, 0);
  DirectionPower = LoadPref(KeyDirectionPower, 0);
  MagicalTilePower = LoadPref(KeyMagicalTilePower, 0);
}

void PlayerData::ResetMemory() {
  store = nullptr;
  firstInstall = 0;
  coins = 1000;
  DragNextPower = 3;
  DragTargetPower = 3;
  DirectionPower = 3;
  MagicalTilePower = 3;
  DefaultLanguage = "en";
  NativeLanguage = "English";
  _LastTimeOnline.clear();
}
