// The player's profile over the preference store: typed wrappers, coins and power stock.
#include "src/profile/PlayerData.h"

#include <limits>

#include "engine/log/Log.h"

namespace {

// Callers return this void call, so logging and leaving are one statement. The value is not kept
// for a later store.
void DropWrite(const std::string& key) {
  engine::Log::Warning("PlayerData: no preference store, the write of '" + key + "' is dropped");
}

// Sums are taken in 64 bits and held at the int range: a wrapped balance would turn a rich
// player's coins negative.
int ClampToInt(long long value, const std::string& key) {
  constexpr long long kMin = std::numeric_limits<int>::min();
  constexpr long long kMax = std::numeric_limits<int>::max();
  // Compared before narrowing: 2147483647 plus 1 arrives here as 2147483648 and is held at
  // 2147483647.
  if (value >= kMin && value <= kMax) return static_cast<int>(value);
  int held = value < kMin ? static_cast<int>(kMin) : static_cast<int>(kMax);
  engine::Log::Warning("PlayerData: '" + key + "' would leave the int range; held at " +
                       std::to_string(held));
  return held;
}

// A stored value quoted in a log line: its first bytes, cut on a character boundary.
std::string Quoted(std::string value) {
  constexpr size_t kShown = 40;
  if (value.size() > kShown) {
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so the cut moves back to a
    // character's first byte. With a two-byte character at bytes 39 and 40 the cut becomes 39 and
    // the whole character is left out.
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    value = value.substr(0, cut) + "...";
  }
  // Control bytes become spaces, so a line break in the stored value cannot split the log line.
  for (char& c : value) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return "\"" + value + "\"";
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

// Without a store the reads answer the default silently, whereas the writes log a warning.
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

// Counts from the stored value, not from the field in memory, and returns the result for the
// caller to put in that field. With 100 stored, a change of -30 writes and returns 70. Without a
// store the count starts from 0 and the write is dropped, yet the sum is still returned.
int PlayerData::ChangeStored(const std::string& key, long long change) {
  // Coins go through StoredCoins, so a stored -50 plus 20 gives 20, not -30.
  const long long from = key == KeyCoins ? StoredCoins() : LoadPref(key, 0);
  int value = ClampToInt(from + change, key);
  // Must run before SavePref, while the old value can still be described. An absent key also reads
  // as 0 but loses nothing, so it is not reported.
  if (store && store->HasKey(key) && !store->HoldsInt(key)) {
    // A row of another kind reads as 0; say what is lost before the count replaces it.
    engine::Log::Warning("PlayerData: '" + key + "' holds " +
                         Quoted(store->Describe(key).value_or("")) +
                         ", not a count; it is replaced by " + std::to_string(value));
  }
  SavePref(key, value);
  return value;
}

// Only the reading is corrected; a negative balance stays in the store until the next coin change
// overwrites it.
int PlayerData::StoredCoins() {
  const int stored = LoadPref(KeyCoins, 0);
  if (stored >= 0) return stored;
  engine::Log::Warning("PlayerData: the stored balance '" + KeyCoins + "' reads " +
                       std::to_string(stored) + "; it is read as 0");
  return 0;
}

void PlayerData::AddCoins(int amount) {
  coins = ChangeStored(KeyCoins, amount);
}

// A short balance leaves both the store and coins unchanged, and the caller is not told;
// CheckDeductCoins gives that answer beforehand.
void PlayerData::DeductCoins(int amount) {
  if (!CheckDeductCoins(amount)) return;
  // Widened before the minus sign, because negating the lowest int does not fit an int.
  coins = ChangeStored(KeyCoins, -static_cast<long long>(amount));
}

bool PlayerData::CheckDeductCoins(int amount) {
  return StoredCoins() >= amount;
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

// Without a store the fields keep their present values instead of falling to 0. With one, an
// absent key does read as 0.
void PlayerData::ReloadBalances() {
  if (!store) return;
  coins = StoredCoins();
  DragNextPower = LoadPref(KeyDragNextPower, 0);
  DragTargetPower = LoadPref(KeyDragTargetPower, 0);
  DirectionPower = LoadPref(KeyDirectionPower, 0);
  MagicalTilePower = LoadPref(KeyMagicalTilePower, 0);
}

// Touches memory only; stored rows remain. With store now null, writes are dropped until a store
// is set again, and ReloadBalances then replaces the counts set here.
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
