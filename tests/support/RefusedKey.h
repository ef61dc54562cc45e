// A store file that refuses every write of one key, as a failing disk would half way through a
// change: triggers planted with a connection of the test's own, and taken out again.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace testsupport {

inline void StoreExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Every later write of key fails, whether the key is new or stored.
inline void RefuseKey(const std::string& path, const std::string& key) {
  for (const char* when : {"INSERT", "UPDATE"}) {
    StoreExec(path, std::string("CREATE TRIGGER refuse_") + when + " BEFORE " + when +
                        " ON prefs WHEN NEW.key = '" + key +
                        "' BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  }
}

inline void AllowKeys(const std::string& path) {
  StoreExec(path, "DROP TRIGGER IF EXISTS refuse_INSERT; DROP TRIGGER IF EXISTS refuse_UPDATE;");
}

}  // namespace testsupport
