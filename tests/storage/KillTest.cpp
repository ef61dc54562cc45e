// A writer process killed at random moments keeps every write that had returned, and a sound file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/PrefStore.h"
#include "tests/storage/IntegrityCheck.h"
#include "tests/support/TempFolder.h"

using engine::PrefStore;

namespace {

constexpr int kKills = 120;

std::string Key(int run, int i) {
  return "run" + std::to_string(run) + "_" + std::to_string(i);
}
int Value(int run, int i) {
  return run * 100003 + i;
}

// Writes numbered keys until killed, telling the parent after each write has returned.
[[noreturn]] void WriterChild(const std::string& path, int run, int reportFd) {
  auto store = PrefStore::Open(path);
  if (!store) _exit(3);
  for (std::int32_t i = 0;; ++i) {
    if (!store->SetInt(Key(run, i), Value(run, i))) _exit(4);
    if (!store->SetInt("last" + std::to_string(run), i)) _exit(4);
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(5);
  }
}

// Reads reports until count have come (or the writer ended), then, with count < 0, to the end.
// Four-byte pipe writes are atomic, so a report is never split.
void ReadReports(int fd, std::vector<std::int32_t>& reports, int count = -1) {
  std::int32_t i = 0;
  while ((count < 0 || static_cast<int>(reports.size()) < count) &&
         read(fd, &i, sizeof i) == sizeof i) {
    reports.push_back(i);
  }
}

// Kills the child once it has reported `after` changes and a further random moment has passed:
// counting reports rather than time keeps the kills among the writes however busy the machine.
std::vector<std::int32_t> KillAfter(pid_t child, int fd, int after, int delayUs) {
  std::vector<std::int32_t> reports;
  ReadReports(fd, reports, after);
  std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
  kill(child, SIGKILL);
  ReadReports(fd, reports);
  return reports;
}

TEST(PrefStoreKill, EveryReturnedWriteSurvivesSigkill) {
  engine::Log::SetQuiet(true);
  engine::Log::ClearRecent();
  testsupport::TempFolder folder;
  const std::string path = folder.File("prefs.db");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Mostly mid-stream kills, some during the open.
  std::uniform_int_distribution<int> delay(0, 3000);
  std::uniform_int_distribution<int> writes(1, 40);
  for (int run = 0; run < kKills; ++run) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriterChild(path, run, fds[1]);
    }
    close(fds[1]);
    const int after = run % 3 == 0 ? 0 : writes(random);
    std::vector<std::int32_t> reports = KillAfter(child, fds[0], after, delay(random));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "writer stopped by itself in run " << run << ", status " << status;

    {
      auto store = PrefStore::Open(path);
      ASSERT_NE(store, nullptr);
      for (size_t n = 0; n < reports.size(); ++n) {
        ASSERT_EQ(reports[n], static_cast<std::int32_t>(n));
        ASSERT_EQ(store->GetInt(Key(run, reports[n]), -1), Value(run, reports[n]))
            << "reported write " << reports[n] << " of run " << run << " was lost";
      }
      if (!reports.empty()) {
        EXPECT_GE(store->GetInt("last" + std::to_string(run), -1), reports.back());
      }
    }
    ASSERT_EQ(storagetest::IntegrityCheck(path), "ok") << "after run " << run;
  }
  EXPECT_FALSE(engine::Log::Contains("damaged"));
  EXPECT_TRUE(folder.NamesStartingWith("prefs.db.damaged").empty());
}

// Pays for units in transactions until killed: coins + 100 * units stays 1,000,000 in every
// committed state, and the parent hears of each purchase after its commit returned.
[[noreturn]] void BuyerChild(const std::string& path, int reportFd) {
  auto store = PrefStore::Open(path);
  if (!store) _exit(3);
  for (;;) {
    std::int32_t units = store->GetInt("Units");
    {
      PrefStore::Transaction purchase(store.get());
      if (!store->SetInt("Coins", store->GetInt("Coins", 1000000) - 100)) _exit(4);
      if (!store->SetInt("Units", units + 1)) _exit(4);
      if (!purchase.Commit()) _exit(4);
    }
    ++units;
    if (write(reportFd, &units, sizeof units) != sizeof units) _exit(5);
  }
}

TEST(PrefStoreKill, APurchaseNeverTearsUnderSigkill) {
  engine::Log::SetQuiet(true);
  testsupport::TempFolder folder;
  const std::string path = folder.File("prefs.db");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay(0, 3000);
  std::uniform_int_distribution<int> purchases(0, 8);
  std::int32_t committed = 0;
  for (int run = 0; run < kKills; ++run) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      BuyerChild(path, fds[1]);
    }
    close(fds[1]);
    std::vector<std::int32_t> reports = KillAfter(child, fds[0], purchases(random), delay(random));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "buyer stopped by itself in run " << run;
    if (!reports.empty()) committed = reports.back();
    auto store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    const int units = store->GetInt("Units");
    // A kill after a commit and before its report leaves at most one purchase unreported.
    ASSERT_TRUE(units == committed || units == committed + 1) << units << " vs " << committed;
    committed = units;
    ASSERT_EQ(store->GetInt("Coins", 1000000) + 100 * units, 1000000) << "run " << run;
    store.reset();
    ASSERT_EQ(storagetest::IntegrityCheck(path), "ok") << "after run " << run;
  }
}

}  // namespace
