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

std::vector<std::int32_t> ReadReports(int fd) {
  std::vector<std::int32_t> reports;
  std::int32_t i = 0;
  // Four-byte pipe writes are atomic, so a report is never split.
  while (read(fd, &i, sizeof i) == sizeof i) reports.push_back(i);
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
  // Mostly mid-stream kills, some during the open, some after hundreds of writes.
  std::uniform_int_distribution<int> shortDelay(0, 3000);
  std::uniform_int_distribution<int> longDelay(3000, 40000);

  int reportedTotal = 0;
  int killedMidStream = 0;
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
    int delayUs = run % 3 == 0 ? shortDelay(random) : longDelay(random);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    kill(child, SIGKILL);
    std::vector<std::int32_t> reports = ReadReports(fds[0]);
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "writer stopped by itself in run " << run << ", status " << status;

    reportedTotal += static_cast<int>(reports.size());
    if (!reports.empty()) ++killedMidStream;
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
  // The kills must have landed among writes, not only before the first one.
  EXPECT_GT(killedMidStream, kKills / 2);
  EXPECT_GT(reportedTotal, kKills);
}

}  // namespace
