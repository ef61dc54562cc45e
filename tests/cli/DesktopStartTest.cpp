// How the game starts as desktop software: its options and exit codes, the content folder it
// refuses to start without, and one copy per data folder (two real processes).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/PrefStore.h"
#include "engine/storage/ProfileLock.h"
#include "tests/cli/RunQuiltra.h"

namespace fs = std::filesystem;
using clitest::Quiltra;
using clitest::RunResult;

namespace {

struct DesktopStartTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("quiltra-start-" + std::to_string(::getpid()));
  fs::path data = dir / "data";
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  std::string Headless(const std::string& script, const fs::path& dataDir) {
    return "--headless --script " + script + " --data-dir " + dataDir.string() + " --seed 3";
  }
};

size_t Lines(const std::string& text) {
  size_t n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += !line.empty();
  return n;
}

}  // namespace

TEST_F(DesktopStartTest, WrongOptionsAndValuesExitTwoWithOneLine) {
  const std::string script = Write("ok.qts", "frames 1\n");
  struct Case {
    std::string args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"--seed abc", "--seed"},
      {"--seed -4", "--seed"},
      {"--no-such-option", "--no-such-option"},
      {"--data-dir", "--data-dir"},
      {"--headless", "--headless needs --script"},
      {"--fresh --data-dir " + data.string(), "for scripted runs only"},
      {"--headless --script " + dir.string(), "is a folder"},
      {"stray-word", "quiltra: link"},
      {"quiltra:A quiltra:B", "quiltra:B"},
      {"--states 3 --headless --script " + script + " --data-dir " + data.string(), "--solve"},
      {"--goal 2 --headless --script " + script + " --data-dir " + data.string(), "--solve"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    RunResult run = Quiltra(c.args);
    EXPECT_EQ(run.code, 2) << run.out;
    EXPECT_EQ(Lines(run.out), 1u) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
  }
  EXPECT_FALSE(fs::exists(data)) << "a refused start touches no data folder";
}

TEST_F(DesktopStartTest, VersionAndHelpTellEveryExitCode) {
  RunResult version = Quiltra("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("quiltra ") + QUILTRA_VERSION + "\n");
  RunResult help = Quiltra("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* line : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  ", "\n  4  ", "\n  128+N  ",
                           "QUILTRA_RESOURCES", "XDG_DATA_HOME", "--version", "--fresh"}) {
    EXPECT_NE(help.out.find(line), std::string::npos) << line << "\n" << help.out;
  }
  // Every variable the manual page's ENVIRONMENT section names is in --help too.
  std::ifstream page(std::string(QUILTRA_SOURCE_DIR) + "/packaging/quiltra.6");
  std::string row;
  bool inEnvironment = false;
  int named = 0;
  while (std::getline(page, row)) {
    if (row.rfind(".SH", 0) == 0) inEnvironment = row == ".SH ENVIRONMENT";
    if (!inEnvironment || row.rfind(".B ", 0) != 0) continue;
    const std::string name = row.substr(3);
    if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") != std::string::npos) continue;
    ++named;
    EXPECT_NE(help.out.find("\n  " + name + " "), std::string::npos) << name << "\n" << help.out;
  }
  EXPECT_GE(named, 2) << "the manual page's ENVIRONMENT section was not read";
}

// A missing or incomplete content folder stops the game before anything is drawn or stored, with
// a line that names the folder; in a window too (no display here: the message box cannot show,
// the line and the exit code remain).
TEST_F(DesktopStartTest, MissingOrIncompleteContentIsAnErrorThatNamesTheFolder) {
  const fs::path partial = dir / "partial";
  fs::create_directories(partial / "Localisation");
  fs::copy_file(fs::path(QUILTRA_RESOURCES) / "Localisation/languages.json",
                partial / "Localisation/languages.json");
  const fs::path emptyTable = dir / "empty-table";
  fs::copy(QUILTRA_RESOURCES, emptyTable, fs::copy_options::recursive);
  std::ofstream(emptyTable / "Localisation/en.json", std::ios::trunc).flush();
  const std::string script = Write("ok.qts", "frames 1\n");
  struct Case {
    std::string environment;
    std::string args;
    std::string says;
  };
  const std::string missing = (dir / "no-such-folder").string();
  const std::vector<Case> cases = {
      {"QUILTRA_RESOURCES=" + missing, Headless(script, data),
       missing + " (QUILTRA_RESOURCES) is missing"},
      {"", Headless(script, data) + " --resources " + missing,
       missing + " (--resources) is missing"},
      {"QUILTRA_RESOURCES=" + partial.string(), Headless(script, data),
       partial.string() + " (QUILTRA_RESOURCES) lacks Localisation/en.json and"},
      {"QUILTRA_RESOURCES=" + emptyTable.string(), Headless(script, data),
       "lacks Localisation/en.json;"},
      {"env -u DISPLAY SDL_VIDEODRIVER=dummy timeout 20 env QUILTRA_RESOURCES=" + missing,
       "--data-dir " + data.string(), missing + " (QUILTRA_RESOURCES) is missing"},
      {"env -u DISPLAY SDL_VIDEODRIVER=dummy timeout 20 env QUILTRA_RESOURCES=" + partial.string(),
       "--data-dir " + data.string(), "lacks Localisation/en.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment + " " + c.args);
    RunResult run = Quiltra(c.args, c.environment);
    EXPECT_EQ(run.code, 3) << run.out;
    EXPECT_NE(run.out.find("the game's content folder"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(data / "prefs.db")) << "nothing is stored without content";
  }
  // The same folder complete again: the game starts.
  RunResult whole =
      Quiltra(Headless(script, data), "QUILTRA_RESOURCES=" + std::string(QUILTRA_RESOURCES));
  EXPECT_EQ(whole.code, 0) << whole.out;
}

// Two real copies on one data folder: the first plays on (here a long script), the second says so
// and stops before it opens the store or the log, so its script (which would change the coins, and
// with --fresh would empty the folder) never runs.
TEST_F(DesktopStartTest, ASecondCopyOnTheSameDataFolderLeavesItAlone) {
  std::string lines = "pref int Coins 77\n";
  for (int i = 0; i < 100; ++i) lines += "wait 3600\n";
  const std::string longScript = Write("long.qts", lines);
  const std::string spend = Write("spend.qts", "pref int Coins 5\nexpect pref Coins 5\n");
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    freopen((dir / "first.txt").c_str(), "w", stdout);
    freopen((dir / "first.txt").c_str(), "a", stderr);
    execl(QUILTRA_BINARY, QUILTRA_BINARY, "--headless", "--script", longScript.c_str(),
          "--data-dir", data.c_str(), "--seed", "3", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Once the store holds the coins, the first copy is inside its long wait.
  for (int i = 0; i < 500; ++i) {
    auto store = fs::exists(data / "prefs.db")
                     ? engine::PrefStore::Open((data / "prefs.db").string())
                     : nullptr;
    if (store && store->GetInt("Coins") == 77) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string logBefore = [&] {
    std::ifstream in(data / "quiltra.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }();
  const std::vector<std::string> seconds = {
      Headless(spend, data), Headless(spend, data) + " --fresh",
      "--data-dir " + data.string(),  // in a window (no display here: the line remains)
  };
  for (const std::string& args : seconds) {
    SCOPED_TRACE(args);
    RunResult second = Quiltra(args, "env -u DISPLAY SDL_VIDEODRIVER=dummy timeout 20");
    EXPECT_EQ(second.code, 4) << second.out;
    EXPECT_NE(second.out.find("Quiltra is already running on the data folder " + data.string() +
                              " (process " + std::to_string(first) + ")"),
              std::string::npos)
        << second.out;
    EXPECT_EQ(Lines(second.out), 1u) << second.out;
  }
  {
    std::ifstream in(data / "quiltra.log");
    std::string logAfter((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(logAfter.find("already running"), std::string::npos)
        << "the second copy wrote no log";
    EXPECT_GE(logAfter.size(), logBefore.size());
  }
  auto store = engine::PrefStore::Open((data / "prefs.db").string());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Coins"), 77) << "no second copy wrote the store";
  store.reset();

  // A killed first copy frees the folder at once: the next start plays.
  kill(first, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  RunResult after = Quiltra(Headless(spend, data));
  EXPECT_EQ(after.code, 0) << after.out;
}

TEST(ProfileLock, OneHolderAtATimeAndTheHolderIsNamed) {
  const fs::path folder =
      fs::temp_directory_path() / ("quiltra-lock-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  {
    engine::ProfileLock first = engine::ProfileLock::Take((folder / "made").string());
    EXPECT_EQ(first.state(), engine::ProfileLock::State::Held) << first.why();
    EXPECT_TRUE(fs::is_directory(folder / "made")) << "a missing folder is made";
    // Another open of the same file is another holder, even in this process.
    engine::ProfileLock second = engine::ProfileLock::Take((folder / "made").string());
    EXPECT_EQ(second.state(), engine::ProfileLock::State::Taken);
    EXPECT_EQ(second.holder(), long(::getpid()));
    engine::ProfileLock moved(std::move(first));
    EXPECT_EQ(engine::ProfileLock::Take((folder / "made").string()).state(),
              engine::ProfileLock::State::Taken)
        << "a moved lock is still held";
  }
  EXPECT_EQ(engine::ProfileLock::Take((folder / "made").string()).state(),
            engine::ProfileLock::State::Held)
      << "gone with its holder";
  // A lock file that is a link elsewhere is not followed.
  fs::create_directories(folder / "linked");
  fs::create_symlink(folder / "made" / engine::ProfileLock::kFileName,
                     folder / "linked" / engine::ProfileLock::kFileName);
  EXPECT_EQ(engine::ProfileLock::Take((folder / "linked").string()).state(),
            engine::ProfileLock::State::Unlocked);
  fs::remove_all(folder);
}

// Something other than a file in the lock file's place: the lock is refused at once and the thing
// left as it is, also for a player who may only read the folder (whose FIFO would block an open
// until a writer came). Each Take runs in a child with an alarm, so a wait fails the case.
TEST(ProfileLock, ALockFileThatIsNoPlainFileIsRefusedWithoutWaiting) {
  const fs::path folder =
      fs::temp_directory_path() / ("quiltra-oddlock-" + std::to_string(::getpid()));
  struct Case {
    const char* what;
    bool fifo;          // else a folder
    bool onlyReadable;  // taken by a player who may not write the folder or the lock file
  };
  const Case cases[] = {{"a FIFO", true, false},
                        {"a FIFO in a folder the player may only read", true, true},
                        {"a folder", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path lockFile = folder / engine::ProfileLock::kFileName;
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(lockFile.c_str(), c.onlyReadable ? 0444 : 0644), 0);
    } else {
      fs::create_directory(lockFile);
    }
    if (c.onlyReadable && ::geteuid() != 0)
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(5);
      if (c.onlyReadable && ::geteuid() == 0 && ::seteuid(65534) != 0) ::_exit(20);
      engine::ProfileLock lock = engine::ProfileLock::Take(folder.string());
      const bool named = !lock.why().empty();
      ::_exit(int(lock.state()) * 2 + (named ? 1 : 0));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status))
        << "Take waited and was stopped by signal " << WTERMSIG(status);
    ASSERT_NE(WEXITSTATUS(status), 20) << "cannot take an unprivileged user's identity";
    EXPECT_EQ(WEXITSTATUS(status) / 2, int(engine::ProfileLock::State::Unlocked));
    EXPECT_EQ(WEXITSTATUS(status) % 2, 1) << "the warning says why";
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(fs::symlink_status(lockFile).type(),
              c.fifo ? fs::file_type::fifo : fs::file_type::directory)
        << "left as it was";
  }
  fs::remove_all(folder);
}
