// Typed values, defaults, persistence, damaged files and failed writes of the preference store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/log/Log.h"
#include "engine/storage/PrefStore.h"
#include "tests/storage/IntegrityCheck.h"
#include "tests/support/TempFolder.h"

using engine::Log;
using engine::PrefStore;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

// Drives PrefStore through its public calls against real files in a scratch folder and checks the
// outcome by three routes: the open store, a second store opened after the first has closed, and
// the file itself through RawExec, ReadBytes or IntegrityCheck. The fixture supplies an empty log
// and a path, and OpenStore opens whatever that path names at the moment. Log is shared through
// static calls, so tests that look for a message depend on it having been cleared beforehand.
// Closing a store before reopening matters, because only then does the second read prove what
// reached the disk.
class PrefStoreTest : public ::testing::Test {
 protected:
  // Lines logged by an earlier test would otherwise satisfy or spoil this test's Log::Contains
  // checks. No store is opened here, so a test can first place its own file at path_.
  void SetUp() override {
    Log::SetQuiet(true);
    Log::ClearRecent();
    path_ = folder_.File("prefs.db");
  }

  // The function returns a value, so it can't use a fatal ASSERT; a null store is recorded as a
  // failure and still returned. Tests that must stop at that point add their own ASSERT_NE.
  std::unique_ptr<PrefStore> OpenStore() {
    auto store = PrefStore::Open(path_);
    EXPECT_NE(store, nullptr);
    return store;
  }

  // Stores are locals of the test bodies, so they close before this member is destroyed.
  TempFolder folder_;
  // Tests may repoint this before calling OpenStore, also into subfolders that do not exist yet.
  std::string path_;
};

// Changes a file behind PrefStore's back, through a separate connection that knows nothing of its
// kinds. sqlite3_open creates a missing file, which ForeignDatabaseBytes relies on, and
// sqlite3_exec runs several statements separated by semicolons. A failed ASSERT leaves only this
// helper, not the calling test.
void RawExec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // SQLite allocates the message, so it is released only after the expectation above has printed
  // it; freeing null does nothing.
  sqlite3_free(error);
  sqlite3_close(db);
}

// Each key is read first without a default and then with one. The second answer shows that the
// first read did not store its zero or empty text.
TEST_F(PrefStoreTest, MissingKeysGiveTheDefaultPassedOrZero) {
  auto store = OpenStore();
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_EQ(store->GetInt("Coins"), 0);
  EXPECT_EQ(store->GetInt("Coins", 1000), 1000);
  EXPECT_EQ(store->GetFloat("FlipLevel3_besttime"), 0.0f);
  EXPECT_EQ(store->GetFloat("FlipLevel3_besttime", 99.5f), 99.5f);
  EXPECT_EQ(store->GetString("PlayerLanguage"), "");
  EXPECT_EQ(store->GetString("PlayerLanguage", "en"), "en");
}

TEST_F(PrefStoreTest, EachKindReadsBackAndOverwrites) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("Coins", 1000));
  ASSERT_TRUE(store->SetFloat("FlipLevel2_besttime", 12.5f));
  ASSERT_TRUE(store->SetString("PlayerLanguage", "fr"));
  EXPECT_TRUE(store->HasKey("Coins"));
  // The defaults here differ from the stored values, so a row that was not found could not pass
  // for a successful read.
  EXPECT_EQ(store->GetInt("Coins", -1), 1000);
  EXPECT_EQ(store->GetFloat("FlipLevel2_besttime", -1), 12.5f);
  EXPECT_EQ(store->GetString("PlayerLanguage", "en"), "fr");

  ASSERT_TRUE(store->SetInt("Coins", 1050));
  EXPECT_EQ(store->GetInt("Coins"), 1050);
  // A key rewritten with another kind takes the new kind.
  ASSERT_TRUE(store->SetString("Coins", "many"));
  // The old 1050 must not linger beside the text: the int read now falls back to its default, -7.
  EXPECT_EQ(store->GetInt("Coins", -7), -7);
  EXPECT_EQ(store->GetString("Coins"), "many");
}

// SQLite's column functions would gladly convert between 5, 5.0 and '5'. Getting the default back
// shows that the store compares kinds and does not convert.
TEST_F(PrefStoreTest, ReadingAnotherKindGivesTheDefault) {
  auto store = OpenStore();
  store->SetInt("i", 5);
  store->SetFloat("f", 5.0f);
  store->SetString("s", "5");
  for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(store->HasKey(key)) << key;
  EXPECT_EQ(store->GetFloat("i", -3.5f), -3.5f);
  EXPECT_EQ(store->GetString("i", "none"), "none");
  EXPECT_EQ(store->GetInt("f", -3), -3);
  EXPECT_EQ(store->GetString("f", "none"), "none");
  EXPECT_EQ(store->GetInt("s", -3), -3);
  EXPECT_EQ(store->GetFloat("s", -3.5f), -3.5f);
}

TEST_F(PrefStoreTest, IntsKeepTheirFullRange) {
  auto store = OpenStore();
  // The default 42 used below is not in this list, so a failed read can't look like a match.
  for (int value : {std::numeric_limits<int>::min(), -1, 0, 1, std::numeric_limits<int>::max()}) {
    ASSERT_TRUE(store->SetInt("n", value));
    EXPECT_EQ(store->GetInt("n", 42), value);
  }
}

// Bit patterns are compared because a NaN never equals itself, while -0.0f equals 0.0f and would
// hide a lost sign. SQLite turns a NaN bound as a real into NULL, so the NaN entries, two of them
// with payload bits, catch a store that binds floats directly.
TEST_F(PrefStoreTest, FloatsReadBackBitIdenticalAlsoAfterReopen) {
  const float awkward[] = {0.0f,
                           -0.0f,
                           0.1f,
                           1.0f / 3.0f,
                           12.345678f,
                           std::nextafter(1.0f, 2.0f),
                           FLT_MIN,
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::denorm_min(),
                           FLT_MAX,
                           -FLT_MAX,
                           16777217.0f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(),
                           std::bit_cast<float>(0x7fc12345u),
                           std::bit_cast<float>(0xffffffffu)};
  {
    // This store must close at the end of the block so that the second loop reads from the file
    // and not from a live connection.
    auto store = OpenStore();
    for (size_t i = 0; i < std::size(awkward); ++i) {
      std::string key = "f" + std::to_string(i);
      ASSERT_TRUE(store->SetFloat(key, awkward[i]));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat(key, 7.0f)),
                std::bit_cast<std::uint32_t>(awkward[i]))
          << "value " << i;
    }
  }
  auto reopened = OpenStore();
  for (size_t i = 0; i < std::size(awkward); ++i) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reopened->GetFloat("f" + std::to_string(i), 7.0f)),
              std::bit_cast<std::uint32_t>(awkward[i]))
        << "value " << i << " after reopen";
  }
}

TEST_F(PrefStoreTest, TextsAndKeysAreStoredVerbatim) {
  auto store = OpenStore();
  const std::string texts[] = {"",
                               "12/31/2026 23:59:59",
                               "Tiếng Việt 中文 Русский",
                               std::string("nul\0inside", 10),
                               "'); DROP TABLE prefs; --",
                               std::string(100000, 'x')};
  for (const std::string& text : texts) {
    // The key carries both quote characters and up to 30 bytes of the text, so keys meet the same
    // hard content as values, the embedded NUL included.
    const std::string key = "k'\"" + text.substr(0, 30);
    ASSERT_TRUE(store->SetString(key, text));
    EXPECT_EQ(store->GetString(key, "default"), text);
  }
  // The SQL text is 24 characters long, below the cut of 30, so it is in the key whole. Finding it
  // shows that it was bound as data and the table still stands.
  EXPECT_TRUE(store->HasKey("k'\"'); DROP TABLE prefs; --"));
  EXPECT_EQ(storagetest::IntegrityCheck(path_), "ok");
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAll) {
  auto store = OpenStore();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->SetString("c", "3");
  ASSERT_TRUE(store->DeleteKey("a"));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 9), 9);
  EXPECT_EQ(store->GetInt("b"), 2);
  // Deleting an absent key counts as success: the result says whether the deletion worked, not
  // whether a row was there.
  ASSERT_TRUE(store->DeleteKey("never-there"));
  ASSERT_TRUE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  // Emptying the store must leave it usable, so a deleted key is written again.
  store->SetInt("b", 5);
  EXPECT_EQ(store->GetInt("b"), 5);
}

TEST_F(PrefStoreTest, ValuesSurviveReopenAndFoldersAreCreated) {
  path_ = folder_.File("deep/er/prefs.db");
  {
    auto store = OpenStore();
    ASSERT_NE(store, nullptr);
    store->SetInt("Coins", 1100);
    store->SetFloat("ColorFlipLevel_besttime_4", 3.25f);
    store->SetString("NativeLanguage", "Français");
    // Delete and rewrite happen before the close, so the reopened store must show the last write,
    // 1200, and neither the earlier 1100 nor a missing key.
    store->DeleteKey("Coins");
    store->SetInt("Coins", 1200);
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("Coins"), 1200);
  EXPECT_EQ(store->GetFloat("ColorFlipLevel_besttime_4"), 3.25f);
  EXPECT_EQ(store->GetString("NativeLanguage"), "Français");
  EXPECT_FALSE(Log::Contains("damaged"));
}

// A new store is written whole before it gets its name: already in write-ahead-log mode (header
// bytes 18 and 19), sound, with nothing else left in the folder. With a stale log beside a missing
// file SQLite makes the store itself, and it works the same.
TEST_F(PrefStoreTest, ANewStoreStartsWholeInLogModeAndLeavesNothingElseBehind) {
  for (bool staleLog : {false, true}) {
    SCOPED_TRACE(staleLog ? "a stale empty log beside" : "nothing there");
    // A folder for each case keeps the first case's files out of the second; path_ is repointed
    // because OpenStore reads it.
    TempFolder folder;
    path_ = folder.File("prefs/prefs.db");
    if (staleLog) {
      // The folder has to be made by hand here, since the log file is written before the store is
      // opened.
      std::filesystem::create_directories(folder.File("prefs"));
      WriteBytes(path_ + "-wal", "");
    }
    {
      auto store = OpenStore();
      ASSERT_NE(store, nullptr);
      // Read before the first SetInt, so the bytes are those that opening left behind.
      std::string header = ReadBytes(path_);
      // SQLite's file header is 100 bytes long, and the value 2 in both version bytes checked
      // below means write-ahead logging.
      ASSERT_GE(header.size(), 100u);
      EXPECT_EQ(header[18], 2);
      EXPECT_EQ(header[19], 2);
      // Made whole, the table is in the file itself and nothing has gone through the log yet.
      const std::string log = path_ + "-wal";
      // The log may be missing altogether, and file_size throws for a missing file, so existence
      // is tested first.
      if (!staleLog && std::filesystem::exists(log)) {
        EXPECT_EQ(std::filesystem::file_size(log), 0u);
      }
      EXPECT_FALSE(store->HasKey("Coins"));
      ASSERT_TRUE(store->SetInt("Coins", 1000));
    }
    EXPECT_EQ(storagetest::IntegrityCheck(path_), "ok");
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("Coins"), 1000);
    // The second store is still open during this listing, which is why its log and shared-memory
    // files are allowed beside the main file.
    for (const auto& entry : std::filesystem::directory_iterator(folder.File("prefs"))) {
      std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "prefs.db" || name == "prefs.db-wal" || name == "prefs.db-shm") << name;
    }
    EXPECT_FALSE(Log::Contains("damaged"));
  }
}

// SQLite treats a file of zero length as a valid, empty database, so it has to take the fresh path
// and must not be moved aside.
TEST_F(PrefStoreTest, AnEmptyFileIsAFreshStoreNotADamagedOne) {
  WriteBytes(path_, "");
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("Coins", 3));
  EXPECT_EQ(store->GetInt("Coins"), 3);
  EXPECT_FALSE(Log::Contains("damaged"));
  EXPECT_TRUE(folder_.NamesStartingWith("prefs.db.damaged").empty());
}

// Fills a real store with enough rows to span many pages, closes it and returns its bytes.
std::string RealDatabaseBytes(const std::string& path) {
  {
    auto store = PrefStore::Open(path);
    for (int i = 0; i < 2000; ++i) {
      // 2000 rows of 200 characters make 400,000 bytes of text, well above the 100,000 that the
      // damage test demands before cutting the file.
      store->SetString("FlipLevel" + std::to_string(i) + "_note", std::string(200, 'a' + i % 26));
    }
  }
  // Read after the close: the last connection to leave copies the write-ahead log into the main
  // file, so these bytes hold the rows without any companion file.
  std::string bytes = ReadBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

// Yields a sound SQLite database whose prefs table has other columns. An integrity check passes
// it, so only a look at the table's shape can tell that it is not a preference store.
std::string ForeignDatabaseBytes(const std::string& path) {
  RawExec(path, "CREATE TABLE prefs(name TEXT, amount REAL); INSERT INTO prefs VALUES('x', 1);");
  std::string bytes = ReadBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

TEST_F(PrefStoreTest, DamagedFilesAreKeptAsideAndAFreshStoreStarts) {
  // A fixed seed gives the same garbage on each run, so a failing case can be repeated.
  std::mt19937 random(7);
  std::string garbage(8192, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  std::string real = RealDatabaseBytes(folder_.File("real.db"));
  ASSERT_GT(real.size(), 100000u);
  // A real header with garbage after it gets past the "not a database" test.
  std::string scrambled = real;
  // The first 4096 bytes stay intact, header included, so the damage shows only when later pages
  // are read.
  for (size_t i = 4096; i < scrambled.size(); ++i) scrambled[i] = static_cast<char>(random());

  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cuts fail at different depths: 60 bytes is shorter than the 100-byte header, while the
  // half file and the one lacking its last 4096 bytes keep a valid header that describes more data
  // than is there.
  const Case cases[] = {
      {"garbage bytes", garbage},
      {"a text file", "Coins=1000\n"},
      {"truncated to 60 bytes", real.substr(0, 60)},
      {"truncated to half", real.substr(0, real.size() / 2)},
      {"truncated by one page", real.substr(0, real.size() - 4096)},
      {"scrambled pages", scrambled},
      {"another program's table", ForeignDatabaseBytes(folder_.File("foreign.db"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    WriteBytes(path, c.bytes);
    Log::ClearRecent();

    auto store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(Log::Contains("preference store " + path + " is damaged"));
    // The real store held this key, so its absence shows that the new store begins empty and takes
    // over no rows from the damaged one.
    EXPECT_FALSE(store->HasKey("FlipLevel1_note"));
    EXPECT_EQ(store->GetInt("Coins", 1000), 1000);
    ASSERT_TRUE(store->SetInt("Coins", 5));

    std::vector<std::string> aside = folder.NamesStartingWith("prefs.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing hundreds of kilobytes
    // of binary data.
    EXPECT_TRUE(ReadBytes(folder.File(aside[0])) == c.bytes)
        << "the damaged file is kept unchanged";

    // Reopening shows that the replacement is itself a sound file, with the 5 written to disk.
    store.reset();
    auto reopened = PrefStore::Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("Coins"), 5);
  }
}

TEST_F(PrefStoreTest, CompanionFilesMoveWithTheDamagedStoreAndNoCopyIsOverwritten) {
  WriteBytes(path_, "not a database, first");
  WriteBytes(path_ + "-wal", "stale log");
  auto first = OpenStore();
  // The first replacement store is closed before its file is overwritten, so no open connection
  // sits on the bytes that change.
  first.reset();
  WriteBytes(path_, "not a database, second");
  auto second = OpenStore();

  std::vector<std::string> aside = folder_.NamesStartingWith("prefs.db.damaged-");
  std::vector<std::string> mains;
  for (const std::string& name : aside) {
    // Companion files share the prefix of the main copies, so they are filtered out to count one
    // main file for each damaged store.
    if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
      mains.push_back(name);
    }
  }
  ASSERT_EQ(mains.size(), 2u);
  // Joining both contents makes the check independent of the order in which the names are listed.
  std::string contents =
      ReadBytes(folder_.File(mains[0])) + "|" + ReadBytes(folder_.File(mains[1]));
  EXPECT_NE(contents.find("first"), std::string::npos);
  EXPECT_NE(contents.find("second"), std::string::npos);
  bool walKept = false;
  // The log is looked for by content, so the test does not fix the exact name it is given when
  // moved.
  for (const std::string& name : aside) walKept |= ReadBytes(folder_.File(name)) == "stale log";
  EXPECT_TRUE(walKept);
  EXPECT_EQ(second->GetInt("Coins", 1000), 1000);
}

TEST_F(PrefStoreTest, NoStoreWhereNoFileCanBeMadeAndNothingIsMoved) {
  // An ordinary file stands where the path needs a folder. This stops even root, whom permission
  // bits would not.
  WriteBytes(folder_.File("a-file"), "keep me");
  auto store = PrefStore::Open(folder_.File("a-file/prefs.db"));
  EXPECT_EQ(store, nullptr);
  EXPECT_TRUE(Log::Contains("could not be created"));
  EXPECT_EQ(ReadBytes(folder_.File("a-file")), "keep me");
}

TEST_F(PrefStoreTest, AFailedWriteIsLoggedAndKeepsTheOldValue) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("Coins", 20));

  // Another connection holding the write lock makes our write fail after the busy wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for its first write. In
  // write-ahead-log mode readers are not blocked, so GetInt can still check the old value while
  // the lock is held.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Log::ClearRecent();
  EXPECT_FALSE(store->SetInt("Coins", 70));
  EXPECT_TRUE(Log::Contains("write failed (preference 'Coins')"));
  bool loggedAsError = false;
  for (const auto& line : Log::Recent()) loggedAsError |= line.level == engine::LogLevel::Error;
  EXPECT_TRUE(loggedAsError);
  EXPECT_EQ(store->GetInt("Coins"), 20);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The game goes on: the next write works.
  EXPECT_TRUE(store->SetInt("Coins", 70));
  EXPECT_EQ(store->GetInt("Coins"), 70);
}

TEST_F(PrefStoreTest, HandEditedRowsOfTheWrongShapeGiveDefaults) {
  // The temporary store closes at the end of this statement, leaving a file with its table in
  // place and no connection open when RawExec edits it.
  OpenStore()->SetInt("seed", 1);
  // Each row breaks one rule: text in an int, 9999999999 above the int limit of 2147483647, a real
  // and a negative number in floats, a blob in a string, and a kind, 9, that GetInt does not
  // accept.
  RawExec(path_,
          "INSERT INTO prefs VALUES('i-text', 1, 'abc'), ('i-big', 1, 9999999999),"
          " ('f-real', 2, 1.5), ('f-neg', 2, -4), ('s-blob', 3, x'00'), ('odd-kind', 9, 1);");
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("i-text", 4), 4);
  EXPECT_EQ(store->GetInt("i-big", 4), 4);
  EXPECT_EQ(store->GetFloat("f-real", 4.0f), 4.0f);
  EXPECT_EQ(store->GetFloat("f-neg", 4.0f), 4.0f);
  EXPECT_EQ(store->GetString("s-blob", "4"), "4");
  EXPECT_EQ(store->GetInt("odd-kind", 4), 4);
  EXPECT_TRUE(Log::Contains("preference 'i-big' holds a damaged int"));
  // A damaged row does not block its key: a normal write replaces it and reads work again.
  EXPECT_TRUE(store->SetInt("i-big", 3));
  EXPECT_EQ(store->GetInt("i-big"), 3);
}

}  // namespace

// A trigger that refuses one key stands in for a write that fails half way through a change.
void RefuseKey(const std::string& path, const std::string& key) {
  // The trigger is stored in the file, so it also acts on a store that is already open. ABORT
  // undoes only the refused statement and leaves the transaction open, so dropping the rest is up
  // to the store. The key is pasted into the SQL and must not contain a single quote.
  RawExec(path, ("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = '" + key +
                 "' BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                    .c_str());
}

TEST_F(PrefStoreTest, ATransactionLandsWholeOnCommitAndIsSeenInside) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetInt("Coins", 500));
  ASSERT_TRUE(store->SetInt("Stale", 1));
  {
    PrefStore::Transaction purchase(store.get());
    EXPECT_TRUE(store->SetInt("Coins", 250));
    EXPECT_TRUE(store->SetInt("MagicalTilePower", 4));
    EXPECT_TRUE(store->SetString("Note", "bought"));
    EXPECT_TRUE(store->DeleteKey("Stale"));
    EXPECT_EQ(store->GetInt("Coins"), 250);  // the scope reads its own writes
    EXPECT_TRUE(purchase.Commit());
  }
  // Closing first makes the checks below read the committed rows from the file.
  store.reset();
  auto reopened = OpenStore();
  EXPECT_EQ(reopened->GetInt("Coins"), 250);
  EXPECT_EQ(reopened->GetInt("MagicalTilePower"), 4);
  EXPECT_EQ(reopened->GetString("Note"), "bought");
  EXPECT_FALSE(reopened->HasKey("Stale"));
  EXPECT_EQ(storagetest::IntegrityCheck(path_), "ok");
}

TEST_F(PrefStoreTest, ATransactionLeftOrWithAFailedWriteKeepsNothing) {
  struct Case {
    const char* name;
    bool commit;
  };
  // The commit flag picks the whole scenario: when true, the trigger refuses one write and Commit
  // is tried; when false, all writes succeed and the scope simply ends.
  for (const Case& c : {Case{"left without commit", false}, Case{"failed write", true}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    auto store = PrefStore::Open(folder.File("prefs.db"));
    ASSERT_TRUE(store->SetInt("Coins", 500));
    ASSERT_TRUE(store->SetInt("Keep", 1));
    if (c.commit) RefuseKey(folder.File("prefs.db"), "MagicalTilePower");
    Log::ClearRecent();
    {
      PrefStore::Transaction purchase(store.get());
      EXPECT_TRUE(store->SetInt("Coins", 250));
      EXPECT_TRUE(store->DeleteKey("Keep"));
      // The write is expected to succeed exactly when no trigger was installed, hence the negated
      // flag.
      EXPECT_EQ(store->SetInt("MagicalTilePower", 4), !c.commit);
      if (c.commit) {
        EXPECT_FALSE(purchase.Commit());
        EXPECT_TRUE(Log::Contains("none of it was kept"));
      }
    }
    // Coins went from 500 to 250 inside the scope and must be 500 again, and the deleted Keep must
    // be back. Both were successful writes, so they are undone along with the refused one.
    EXPECT_EQ(store->GetInt("Coins"), 500);
    EXPECT_TRUE(store->HasKey("Keep"));
    EXPECT_FALSE(store->HasKey("MagicalTilePower"));
    // The store goes on writing singly after a change that did not land.
    EXPECT_TRUE(store->SetInt("Coins", 600));
    store.reset();
    EXPECT_EQ(PrefStore::Open(folder.File("prefs.db"))->GetInt("Coins"), 600);
  }
}

TEST_F(PrefStoreTest, NestedTransactionsLandOnlyWithTheOutermost) {
  auto store = OpenStore();
  {  // inner and outer commit: both land
    PrefStore::Transaction outer(store.get());
    store->SetInt("a", 1);
    {
      PrefStore::Transaction inner(store.get());
      store->SetInt("b", 2);
      // An inner Commit reports success although nothing is final yet; the next block shows that
      // the outer scope can still undo it.
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(outer.Commit());
  }
  {  // the inner one commits, the outer one is left: nothing lands
    PrefStore::Transaction outer(store.get());
    store->SetInt("a", 10);
    {
      PrefStore::Transaction inner(store.get());
      store->SetInt("b", 20);
      EXPECT_TRUE(inner.Commit());
    }
  }
  // Still 1 and 2 from the first block: the 10 and 20 went with the outer scope, even though the
  // inner one had committed.
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_EQ(store->GetInt("b"), 2);
  {  // the inner one is left: the outer change cannot land whole either
    PrefStore::Transaction outer(store.get());
    store->SetInt("a", 100);
    {
      PrefStore::Transaction inner(store.get());
      store->SetInt("b", 200);
    }
    // Leaving the inner scope uncommitted spoils the whole change, so Commit refuses and a = 100
    // is dropped together with b = 200.
    EXPECT_FALSE(outer.Commit());
  }
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_EQ(store->GetInt("b"), 2);
  store.reset();
  auto reopened = OpenStore();
  EXPECT_EQ(reopened->GetInt("a"), 1);
  EXPECT_EQ(reopened->GetInt("b"), 2);
}

TEST_F(PrefStoreTest, ATransactionOnNoStoreReportsThatNothingLanded) {
  // A null store is accepted, so callers need no check of their own; the failed Commit tells them
  // that nothing was saved.
  PrefStore::Transaction none(nullptr);
  EXPECT_FALSE(none.Commit());
}

// Runs body as a user who may read the scratch folder but not write it. Root writes anywhere,
// so as root the test takes another user's identity for the while.
template <typename Body>
void AsReader(const TempFolder& folder, const std::string& file, Body body) {
  if (geteuid() == 0) {
    // GTEST_SKIP returns from this helper only, without running body; the calling test carries on
    // after it.
    if (seteuid(65534) != 0) GTEST_SKIP() << "cannot take an unprivileged user's identity";
    // A fatal assertion inside body returns from the lambda alone, so the identity or the
    // permissions are still put back afterwards.
    body();
    ASSERT_EQ(seteuid(0), 0);
  } else {
    namespace fs = std::filesystem;
    fs::permissions(file, fs::perms::owner_read);
    // Execute permission lets the file be reached by name, while the missing write permission
    // stops new files, such as SQLite's log, from being created beside it.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    body();
    fs::permissions(folder.Path(), fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  }
}

TEST_F(PrefStoreTest, AStoreInAReadOnlyFolderIsReadAndSaysChangesAreNotKept) {
  {
    auto store = OpenStore();
    ASSERT_TRUE(store->SetInt("Coins", 740));
    ASSERT_TRUE(store->SetString("PlayerLanguage", "fr"));
  }
  // Taken after the writing store has closed, so the bytes contain both values and can be compared
  // with the file at the end.
  const std::string before = ReadBytes(path_);
  Log::ClearRecent();
  AsReader(folder_, path_, [&] {
    // Opened inside the lambda so that the open itself, and the close at its end, happen while the
    // folder can't be written.
    auto store = PrefStore::Open(path_);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->ReadOnly());
    EXPECT_TRUE(Log::Contains("changes will not be kept"));
    EXPECT_EQ(store->GetInt("Coins"), 740);
    EXPECT_EQ(store->GetString("PlayerLanguage"), "fr");
    EXPECT_FALSE(store->SetInt("Coins", 1));
    // A transaction on a read-only store can be started, but both the write in it and Commit
    // report failure, so a caller checking either one learns that nothing was kept.
    PrefStore::Transaction purchase(store.get());
    EXPECT_FALSE(store->SetInt("MagicalTilePower", 4));
    EXPECT_FALSE(purchase.Commit());
    EXPECT_EQ(store->GetInt("Coins"), 740);
  });
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_TRUE(folder_.NamesStartingWith("prefs.db").empty());  // nothing moved aside or added
}
