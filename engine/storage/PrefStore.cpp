// The preference store on SQLite: one table of typed values, damaged files moved aside at open.
#include "engine/storage/PrefStore.h"

#include <sstream>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite stores exactly what is bound. Floats are stored
// as their 32-bit pattern in an integer: binding a double would turn NaN into NULL and lets SQLite
// fold -0.0 into 0, and best times must read back bit-identical.
struct PrefStore::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  ~Statements() {
    for (sqlite3_stmt* statement : {get, upsert, remove, removeAll}) sqlite3_finalize(statement);
  }
};

namespace {

// Floats are kept as their bit pattern, so a value reads back exactly. (memcpy rather than
// std::bit_cast: the browser build's C++ library does not have it yet.)
std::uint32_t FloatToBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float BitsToFloat(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Long enough for a second copy of the game finishing a write, short enough not to hang a frame.
constexpr int kBusyTimeoutMs = 1000;

// SQLite's write-ahead log and shared-memory index beside the main file.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kGet = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kRemove = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kRemoveAll = "DELETE FROM prefs";

// Resets a kept statement and drops its bindings when a call is done with it, so no binding
// outlives the caller's strings.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

enum class Outcome { Ok, Damaged, Failed };

struct Attempt {
  Outcome outcome = Outcome::Failed;
  std::string reason;
};

Attempt Damaged(std::string reason) {
  return {Outcome::Damaged, std::move(reason)};
}
Attempt Failed(std::string reason) {
  return {Outcome::Failed, std::move(reason)};
}

// Only codes that say the file itself is bad make us move it aside; a busy or full disk must never
// cost the player a healthy store.
Attempt Classify(sqlite3* db, int rc) {
  std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Damaged(reason);
    // A file that cannot be opened (a folder where the write-ahead log goes, no permission) has
    // not been read: nothing says it is damaged, so it is left as it is.
    case SQLITE_CANTOPEN:
    default:
      return Failed(reason);
  }
}

// Runs a statement that returns at most one text row (a pragma); the row lands in result.
int QueryText(sqlite3* db, const char* sql, std::string* result) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    *result = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc;
}

Attempt CheckIntegrity(sqlite3* db) {
  std::string verdict;
  int rc = QueryText(db, "PRAGMA quick_check(1)", &verdict);
  if (rc != SQLITE_OK) return Classify(db, rc);
  if (verdict != "ok") return Damaged("integrity check: " + verdict);
  return {Outcome::Ok, ""};
}

// A file SQLite would not recognise is judged before SQLite opens it, so that nothing (not even a
// stale write-ahead log beside it) is touched before it is moved aside.
Attempt CheckHeader(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
  std::ifstream in(path, std::ios::binary);
  if (!in) return {Outcome::Ok, ""};  // missing, or left for SQLite to report
  char header[sizeof kMagic] = {};
  in.read(header, sizeof header);
  std::streamsize got = in.gcount();
  if (got == 0) return {Outcome::Ok, ""};  // an empty file is an empty store
  if (got < static_cast<std::streamsize>(sizeof header) ||
      std::memcmp(header, kMagic, sizeof header) != 0) {
    return Damaged("not a database file");
  }
  return {Outcome::Ok, ""};
}

// The store and the files SQLite keeps beside it must be regular files where they exist: a
// folder is nothing SQLite can open, and opening a FIFO or a device would wait for ever. Judged
// without opening anything.
std::string OddFile(const std::string& path) {
  for (const std::string& name : {path, path + kCompanions[0], path + kCompanions[1]}) {
    struct stat st {};
    if (stat(name.c_str(), &st) != 0) continue;  // absent: SQLite makes it
    if (!S_ISREG(st.st_mode)) return name;
  }
  return "";
}

bool TableExists(sqlite3* db, int* rc) {
  std::string count;
  *rc = QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                  &count);
  return *rc == SQLITE_OK && count != "0";
}

Attempt Prepare(sqlite3* db, sqlite3_stmt** get, sqlite3_stmt** upsert, sqlite3_stmt** remove,
                sqlite3_stmt** removeAll) {
  const std::pair<const char*, sqlite3_stmt**> all[] = {
      {kGet, get}, {kUpsert, upsert}, {kRemove, remove}, {kRemoveAll, removeAll}};
  for (const auto& [sql, slot] : all) {
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
    if (rc == SQLITE_ERROR) {
      // A prefs table of another shape: not ours to read, so it is kept aside like a damaged one.
      return Damaged(std::string("unexpected table layout: ") + sqlite3_errmsg(db));
    }
    if (rc != SQLITE_OK) return Classify(db, rc);
  }
  return {Outcome::Ok, ""};
}

// Everything that judges the file runs before anything writes to it, so a file moved aside is
// exactly the file we found.
Attempt Configure(sqlite3* db, const std::string& path, sqlite3_stmt** get, sqlite3_stmt** upsert,
                  sqlite3_stmt** remove, sqlite3_stmt** removeAll) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file is judged sound, closing must not fold a write-ahead log into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Attempt check = CheckIntegrity(db);
  if (check.outcome != Outcome::Ok) return check;
  int rc = SQLITE_OK;
  bool existing = TableExists(db, &rc);
  if (rc != SQLITE_OK) return Classify(db, rc);
  if (existing) {
    Attempt layout = Prepare(db, get, upsert, remove, removeAll);
    if (layout.outcome != Outcome::Ok) return layout;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  std::string mode;
  rc = QueryText(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return Classify(db, rc);
  if (mode != "wal") {
    // The rollback journal with full sync still commits every write; only speed differs.
    Log::Warning("preference store " + path + " stays in journal mode " + mode);
  }
  rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && !existing) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Classify(db, rc);
  if (!existing) return Prepare(db, get, upsert, remove, removeAll);
  return {Outcome::Ok, ""};
}

// A new store is made whole before SQLite opens it: the empty table, already marked for the
// write-ahead log, is written into an unnamed file in the store's folder, synced, and only then
// given the store's name (and the folder synced). That is two syncs, where letting SQLite switch
// an empty file to the log (through a rollback journal) and then create the table is seven; and a
// start cut short leaves no store or a whole one, never a half-made file. Where the file system
// cannot do this (no unnamed files, no /proc), false: SQLite makes the store as before. A store
// another copy of the game made meanwhile is kept: the name is only ever given, never replaced.
bool WriteFreshStore(const std::string& path, fs::path folder) {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
  std::error_code ec;
  if (fs::exists(path, ec) || fs::exists(path + kCompanions[0], ec)) return false;
  sqlite3* memory = nullptr;
  sqlite3_int64 size = 0;
  unsigned char* image = nullptr;
  if (sqlite3_open(":memory:", &memory) == SQLITE_OK &&
      sqlite3_exec(memory, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK) {
    image = sqlite3_serialize(memory, "main", &size, 0);
  }
  sqlite3_close(memory);
  if (!image || size < 100) {
    sqlite3_free(image);
    return false;
  }
  // The header's file format read and write versions: 2 marks a write-ahead-log database.
  image[18] = image[19] = 2;
  if (folder.empty()) folder = ".";
  bool made = false;
  int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (fd >= 0) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    made = write(fd, image, static_cast<size_t>(size)) == size && fdatasync(fd) == 0 &&
           linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
    close(fd);
  }
  sqlite3_free(image);
  if (!made) return false;
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
#else
  (void)path;
  (void)folder;
  return false;
#endif
}

std::string TimestampSuffix() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Picks a free name beside the store, so an older damaged copy is never overwritten.
std::string AsideName(const std::string& path) {
  std::string base = path + ".damaged-" + TimestampSuffix();
  std::string name = base;
  std::error_code ec;
  for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) {
    name = base + "-" + std::to_string(n);
  }
  return name;
}

// The write-ahead log and shared-memory files travel with the main file: left behind, the log
// could be replayed into the fresh store.
bool MoveAside(const std::string& path, const std::string& aside) {
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    Log::Error("damaged preference store " + path + " could not be moved aside: " + ec.message());
    return false;
  }
  for (const char* companion : kCompanions) {
    std::string from = path + companion;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + companion, ec);
    if (ec) {
      Log::Error("preference store file " + from + " could not be moved aside: " + ec.message());
      return false;
    }
  }
  return true;
}

// A store we may read but not change: the folder (where SQLite keeps its journal) or the file
// itself refuses writes. Root passes these checks, as it can write anyway; a read-only mount
// fails them for everyone.
bool Writable(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  // Judged for the effective user, the one SQLite opens files as.
  auto mayWrite = [](const fs::path& p) {
    return faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) == 0;
  };
  if (!mayWrite(folder)) return false;
  return !fs::exists(path) || mayWrite(path);
}

// The path as a file: URI, so that '?', '#' and '%' in a folder name stay part of the name.
std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : fs::absolute(path).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

Attempt ConfigureReadOnly(sqlite3* db, sqlite3_stmt** get, sqlite3_stmt** upsert,
                          sqlite3_stmt** remove, sqlite3_stmt** removeAll) {
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  Attempt check = CheckIntegrity(db);
  if (check.outcome != Outcome::Ok) return check;
  int rc = SQLITE_OK;
  if (!TableExists(db, &rc)) {
    return rc == SQLITE_OK ? Failed("it holds no preferences") : Classify(db, rc);
  }
  return Prepare(db, get, upsert, remove, removeAll);
}

}  // namespace

PrefStore::PrefStore(std::string path, sqlite3* db, std::unique_ptr<Statements> statements,
                     bool readOnly)
    : path_(std::move(path)), db_(db), statements_(std::move(statements)), readOnly_(readOnly) {
  stopAfterWrites_ = StopAfterWritesSetting();
}

long PrefStore::StopAfterWritesSetting() {
  const char* text = std::getenv(kStopAfterWritesVariable);
  if (!text || !*text) return 0;
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < 1) {
    Log::Warning(std::string(kStopAfterWritesVariable) + "=" + text +
                 " is not a count of writes; the store runs normally");
    return 0;
  }
  Log::Warning("preference store: the process stops after write " + std::to_string(n) + " (" +
               kStopAfterWritesVariable + ")");
  return n;
}

// SQLite reads a write-ahead-log store only where it may make the shared-memory file beside it;
// in a read-only folder without one the file is read as it stands (immutable), which still holds
// everything up to the last checkpoint.
std::unique_ptr<PrefStore> PrefStore::OpenReadOnly(const std::string& path, bool fileAlone) {
  Attempt attempt = CheckHeader(path);
  const std::string immutable = FileUri(path) + "?immutable=1";
  std::vector<std::string> names{path, immutable};
  if (fileAlone) names = {immutable};
  if (attempt.outcome == Outcome::Ok) {
    for (const std::string& name : names) {
      sqlite3* db = nullptr;
      auto statements = std::make_unique<Statements>();
      int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      attempt = rc == SQLITE_OK ? ConfigureReadOnly(db, &statements->get, &statements->upsert,
                                                    &statements->remove, &statements->removeAll)
                                : Classify(db, rc);
      if (attempt.outcome == Outcome::Ok) {
        Log::Warning("preference store " + path +
                     " is read-only: progress is read, but changes will not be kept");
        return std::unique_ptr<PrefStore>(new PrefStore(path, db, std::move(statements), true));
      }
      statements.reset();
      sqlite3_close(db);
    }
  }
  Log::Error("read-only preference store " + path + " could not be read: " + attempt.reason +
             "; starting with defaults, and changes will not be kept");
  return nullptr;
}

PrefStore::~PrefStore() {
  statements_.reset();
  sqlite3_close(db_);
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path) {
  std::error_code ec;
  fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("preference folder " + folder.string() + " could not be created: " + ec.message());
    return nullptr;
  }
  if (std::string odd = OddFile(path); !odd.empty()) {
    // Its own file sound, the store is still read as it stands, without the files beside it.
    const bool fileAlone = odd != path;
    Log::Error("preference store " + path + " could not be opened: " + odd +
               " is not a regular file; it is left as it is, and settings and progress will not be "
               "saved" +
               (fileAlone ? " (they are read from the store as it stands)" : ""));
    return fileAlone ? OpenReadOnly(path, true) : nullptr;
  }
  if (!Writable(path) && fs::exists(path, ec)) return OpenReadOnly(path);
  WriteFreshStore(path, folder);
  for (int tries = 0; tries < 2; ++tries) {
    sqlite3* db = nullptr;
    auto statements = std::make_unique<Statements>();
    const bool hadCompanions[] = {fs::exists(path + kCompanions[0], ec),
                                  fs::exists(path + kCompanions[1], ec)};
    Attempt attempt = CheckHeader(path);
    if (attempt.outcome == Outcome::Ok) {
      int rc =
          sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      attempt = rc == SQLITE_OK ? Configure(db, path, &statements->get, &statements->upsert,
                                            &statements->remove, &statements->removeAll)
                                : Classify(db, rc);
    }
    if (attempt.outcome == Outcome::Ok) {
      return std::unique_ptr<PrefStore>(new PrefStore(path, db, std::move(statements), false));
    }
    statements.reset();
    sqlite3_close(db);
    if (attempt.outcome == Outcome::Failed || tries > 0) {
      Log::Error("preference store " + path + " could not be opened: " + attempt.reason +
                 "; settings and progress will not be saved");
      return nullptr;
    }
    // Companions our own look at the file created are empty and not worth keeping.
    for (int i = 0; i < 2; ++i) {
      if (!hadCompanions[i]) fs::remove(path + kCompanions[i], ec);
    }
    std::string aside = AsideName(path);
    if (!MoveAside(path, aside)) return nullptr;
    Log::Warning("preference store " + path + " is damaged (" + attempt.reason + "); kept as " +
                 aside + " and starting with defaults");
  }
  return nullptr;
}

bool PrefStore::FindRow(const std::string& key, Kind wanted) {
  sqlite3_stmt* get = statements_->get;
  BindText(get, 1, key);
  int rc = sqlite3_step(get);
  if (rc == SQLITE_ROW) return sqlite3_column_int64(get, 0) == static_cast<int>(wanted);
  if (rc != SQLITE_DONE) {
    Log::Error("preference '" + key + "' could not be read: " + sqlite3_errmsg(db_));
  }
  return false;
}

bool PrefStore::HasKey(const std::string& key) {
  sqlite3_stmt* get = statements_->get;
  StatementUse use(get);
  BindText(get, 1, key);
  int rc = sqlite3_step(get);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Log::Error("preference '" + key + "' could not be read: " + sqlite3_errmsg(db_));
  }
  return rc == SQLITE_ROW;
}

bool PrefStore::HoldsInt(const std::string& key) {
  StatementUse use(statements_->get);
  return FindRow(key, Kind::Int);
}

int PrefStore::GetInt(const std::string& key, int def) {
  sqlite3_stmt* get = statements_->get;
  StatementUse use(get);
  if (!FindRow(key, Kind::Int)) return def;
  sqlite3_int64 value = sqlite3_column_int64(get, 1);
  if (sqlite3_column_type(get, 1) != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    Log::Warning("preference '" + key + "' holds a damaged int; using the default");
    return def;
  }
  return static_cast<int>(value);
}

float PrefStore::GetFloat(const std::string& key, float def) {
  sqlite3_stmt* get = statements_->get;
  StatementUse use(get);
  if (!FindRow(key, Kind::Float)) return def;
  sqlite3_int64 bits = sqlite3_column_int64(get, 1);
  if (sqlite3_column_type(get, 1) != SQLITE_INTEGER || bits < 0 ||
      bits > std::numeric_limits<std::uint32_t>::max()) {
    Log::Warning("preference '" + key + "' holds a damaged float; using the default");
    return def;
  }
  return BitsToFloat(static_cast<std::uint32_t>(bits));
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) {
  sqlite3_stmt* get = statements_->get;
  StatementUse use(get);
  if (!FindRow(key, Kind::Text)) return def;
  if (sqlite3_column_type(get, 1) != SQLITE_TEXT) {
    Log::Warning("preference '" + key + "' holds a damaged text; using the default");
    return def;
  }
  const unsigned char* text = sqlite3_column_text(get, 1);
  int size = sqlite3_column_bytes(get, 1);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : "";
}

bool PrefStore::SetInt(const std::string& key, int value) {
  sqlite3_stmt* upsert = statements_->upsert;
  StatementUse use(upsert);
  sqlite3_bind_int64(upsert, 3, value);
  return Upsert(key, Kind::Int, upsert);
}

bool PrefStore::SetFloat(const std::string& key, float value) {
  sqlite3_stmt* upsert = statements_->upsert;
  StatementUse use(upsert);
  sqlite3_bind_int64(upsert, 3, FloatToBits(value));
  return Upsert(key, Kind::Float, upsert);
}

bool PrefStore::SetString(const std::string& key, const std::string& value) {
  sqlite3_stmt* upsert = statements_->upsert;
  StatementUse use(upsert);
  BindText(upsert, 3, value);
  return Upsert(key, Kind::Text, upsert);
}

bool PrefStore::Upsert(const std::string& key, Kind kind, sqlite3_stmt* bound) {
  BindText(bound, 1, key);
  sqlite3_bind_int(bound, 2, static_cast<int>(kind));
  return RunWrite(bound, "preference '" + key + "'");
}

bool PrefStore::DeleteKey(const std::string& key) {
  sqlite3_stmt* remove = statements_->remove;
  StatementUse use(remove);
  BindText(remove, 1, key);
  return RunWrite(remove, "deleting preference '" + key + "'");
}

bool PrefStore::DeleteAll() {
  StatementUse use(statements_->removeAll);
  return RunWrite(statements_->removeAll, "deleting every preference");
}

// Outside a transaction each step is its own commit, synced before it returns.
bool PrefStore::RunWrite(sqlite3_stmt* statement, const std::string& what) {
  if (readOnly_) {
    ++failedWrites_;  // said once at open: nothing is kept
    return false;
  }
  if (refuseWrites_) {
    ++failedWrites_;
    Log::Error("write refused (" + what + ") in " + path_ + ": its transaction could not begin");
    return false;
  }
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) {
    if (depth_ == 0 && onCommit) onCommit();
    // The fault-injection point: killed exactly here, a single write has landed and a write
    // inside a transaction has not.
    if (stopAfterWrites_ > 0 && ++writes_ == stopAfterWrites_) std::raise(SIGKILL);
    return true;
  }
  ++failedWrites_;
  Log::Error("write failed (" + what + ") in " + path_ + ": " + sqlite3_errmsg(db_));
  return false;
}

bool PrefStore::Exec(const char* sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    Log::Error(std::string("preference store ") + path_ + ": " + sql +
               " failed: " + (error ? error : sqlite3_errstr(rc)));
  }
  sqlite3_free(error);
  return rc == SQLITE_OK;
}

// Each scope is a savepoint: the outermost one begins the SQLite transaction and its release
// commits it, synced like a single write.
PrefStore::Transaction::Transaction(PrefStore* store) : store_(store) {
  if (!store_) return;
  failuresAtStart_ = store_->failedWrites_;
  if (store_->readOnly_ || store_->refuseWrites_) return;
  open_ = store_->Exec("SAVEPOINT batch");
  if (open_) {
    ++store_->depth_;
  } else {
    store_->refuseWrites_ = refusing_ = true;
  }
}

PrefStore::Transaction::~Transaction() {
  if (open_) Undo();
  StopRefusing();
}

void PrefStore::Transaction::StopRefusing() {
  if (refusing_) store_->refuseWrites_ = refusing_ = false;
}

bool PrefStore::Transaction::Commit() {
  if (!open_) {
    StopRefusing();
    return false;
  }
  if (store_->failedWrites_ != failuresAtStart_) {
    Undo();
    Log::Error("preference store " + store_->path_ +
               ": a write of a change that must land whole failed; none of it was kept");
    return false;
  }
  open_ = false;
  --store_->depth_;
  if (store_->Exec("RELEASE batch")) {
    if (store_->depth_ == 0 && store_->onCommit) store_->onCommit();
    return true;
  }
  // A commit that did not happen leaves nothing half-written behind.
  ++store_->failedWrites_;
  if (!sqlite3_get_autocommit(store_->db_)) store_->Exec("ROLLBACK");
  return false;
}

void PrefStore::Transaction::Undo() {
  open_ = false;
  --store_->depth_;
  // After some errors (a full disk, an I/O fault) SQLite has already undone the whole transaction
  // and the savepoint is gone; then there is nothing left to undo.
  if (sqlite3_get_autocommit(store_->db_)) return;
  ++store_->failedWrites_;
  store_->Exec("ROLLBACK TO batch");
  store_->Exec("RELEASE batch");
}

std::optional<std::string> PrefStore::Describe(const std::string& key) {
  auto holds = [&](Kind kind) {
    StatementUse use(statements_->get);
    return FindRow(key, kind);
  };
  if (holds(Kind::Int)) return std::to_string(GetInt(key));
  if (holds(Kind::Float)) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << GetFloat(key);
    return out.str();
  }
  if (holds(Kind::Text)) return GetString(key);
  return std::nullopt;
}

}  // namespace engine
