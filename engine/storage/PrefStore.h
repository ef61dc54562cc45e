// The persistent preference store: typed ints, floats and texts by key, in one SQLite file.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Every setter has committed its value to disk (WAL, synchronous=FULL) before it returns, so a
// process killed at any moment keeps every write that returned. Writes that belong together go in
// one Transaction: they land on disk together or not at all. A value keeps the kind it was written
// with: reading it as another kind gives the default, as does a missing key.
class PrefStore {
 public:
  // A scope whose writes land together. Commit() makes them durable as one write; leaving the
  // scope without Commit(), or any write inside failing, undoes every write made in it. Reads
  // inside see the scope's own writes. Transactions nest: an inner one that is left or fails
  // undoes its own writes and makes the outer one fail as well, because its writes belonged to
  // the outer change; an inner Commit() lands only when the outermost one commits. Made on no
  // store (nullptr) it does nothing and Commit() reports false, as the writes are dropped too.
  class Transaction {
   public:
    explicit Transaction(PrefStore* store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // True when every write made in the scope landed (in the outermost scope: is on disk).
    bool Commit();

   private:
    void Undo();
    void StopRefusing();

    PrefStore* store_;
    bool open_ = false;
    bool refusing_ = false;
    long failuresAtStart_ = 0;
  };

  // Opens or creates the store at path, creating missing folders. A file that reads and is not a
  // usable store (not a database, failing its integrity check, foreign schema) is renamed aside
  // with a timestamp suffix and a fresh store takes its place. A file that cannot be opened at
  // all (no permission, a folder or a FIFO where the store or its write-ahead log goes) was never
  // read and is left exactly as it is: nullptr, logged as an error, as when no store can be made
  // at path (an unwritable folder). When only a file beside it is odd, the store itself is read
  // as it stands (read-only). Nothing here ever opens a file that is not a regular one.
  static std::unique_ptr<PrefStore> Open(const std::string& path);

  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  bool HasKey(const std::string& key);
  // True when the key holds an int (false when it is absent or holds another kind).
  bool HoldsInt(const std::string& key);
  int GetInt(const std::string& key, int def = 0);
  float GetFloat(const std::string& key, float def = 0);
  std::string GetString(const std::string& key, const std::string& def = "");

  // A failed write is logged as an error and returns false; the previous value stays.
  bool SetInt(const std::string& key, int value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);
  bool DeleteKey(const std::string& key);
  bool DeleteAll();

  const std::string& Path() const { return path_; }
  // Called after each change is committed (a single write, or the outermost transaction): where
  // the file system itself is not durable (the browser's), this copies the store where it lasts.
  std::function<void()> onCommit;
  // True when the store could only be opened for reading (a read-only folder or file): values
  // read as stored, every write fails and is not kept.
  bool ReadOnly() const { return readOnly_; }
  // The stored value as text in its own kind (for scripts and bug reports), or none when absent.
  std::optional<std::string> Describe(const std::string& key);

  // Fault injection for kill tests, off unless this environment variable holds a count N: the
  // process kills itself (SIGKILL) right after the Nth write statement of a store it opened.
  static constexpr const char* kStopAfterWritesVariable = "QUILTRA_STORE_STOP_AFTER";

 private:
  enum class Kind { Int = 1, Float = 2, Text = 3 };
  struct Statements;

  PrefStore(std::string path, sqlite3* db, std::unique_ptr<Statements> statements, bool readOnly);
  // fileAlone: only the file itself is read (immutable), never the write-ahead log or the
  // shared-memory file beside it.
  static std::unique_ptr<PrefStore> OpenReadOnly(const std::string& path, bool fileAlone = false);
  bool Exec(const char* sql);

  // Looks the key up; on success the get statement is left on the row and must be reset.
  bool FindRow(const std::string& key, Kind wanted);
  bool Upsert(const std::string& key, Kind kind, sqlite3_stmt* bound);
  bool RunWrite(sqlite3_stmt* statement, const std::string& what);

  std::string path_;
  sqlite3* db_;
  std::unique_ptr<Statements> statements_;
  bool readOnly_ = false;
  // Open transaction scopes, and every write that failed so far: a scope fails when the count
  // moved while it was open.
  int depth_ = 0;
  long failedWrites_ = 0;
  // Set while a scope could not be begun: its writes are refused rather than landing one by one.
  bool refuseWrites_ = false;
  // The fault-injection count (0: off) and the writes made so far.
  static long StopAfterWritesSetting();
  long stopAfterWrites_ = 0;
  long writes_ = 0;
};

}  // namespace engine
