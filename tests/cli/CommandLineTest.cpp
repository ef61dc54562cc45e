// The command-line contract that tests, scripts and bug reports rely on: exit codes and printed
// results.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/PrefStore.h"
#include "tests/cli/RunQuiltra.h"
#include "tests/storage/IntegrityCheck.h"

namespace fs = std::filesystem;

namespace {

using clitest::Quiltra;
using clitest::RunResult;

// The game, killed (exit 137) when it runs longer than `seconds`.
RunResult QuiltraWithin(int seconds, const std::string& args) {
  return Quiltra(args, "timeout -s KILL " + std::to_string(seconds));
}

// Gives each test an empty folder for scripts, stores and pictures. The process id in its name
// keeps test processes running side by side out of each other's files.
struct CommandLineTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("quiltra-cli-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is complete on disk
    // before a program is started on it. Binary mode keeps the \r\n of the level texts as written.
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
  std::string Headless(const std::string& script) {
    return "--headless --script " + script + " --data-dir " + (dir / "data").string() +
           " --seed 3 --fresh";
  }
};

}  // namespace

TEST_F(CommandLineTest, ScriptsExitZeroWhenExpectationsHoldOneWhenOneFailsTwoWhenUnreadable) {
  // The three codes differ so that a caller can tell a failed expectation (1) from a script that
  // never ran (2).
  RunResult ok = Quiltra(Headless(Write("ok.qts", "frames 2\nexpect @Title text \"Quiltra\"\n")));
  EXPECT_EQ(ok.code, 0) << ok.out;
  RunResult failed =
      Quiltra(Headless(Write("bad.qts", "# a comment\nexpect @Title text \"Nope\"\nframes 1\n")));
  EXPECT_EQ(failed.code, 1);
  EXPECT_NE(failed.out.find("expect @Title text \"Nope\""), std::string::npos) << failed.out;
  EXPECT_NE(failed.out.find("actual: \"Quiltra\""), std::string::npos) << failed.out;
  EXPECT_EQ(Quiltra(Headless((dir / "missing.qts").string())).code, 2);
}

TEST_F(CommandLineTest, AnEmptyDataFolderOrAScriptFolderIsRefused) {
  // An empty folder name joined to the store's file name could end up at the root. Comparing with
  // the state before the run lets the test hold on a machine that already has such a file.
  const bool rootStoreBefore = fs::exists("/prefs.db");
  std::string script = Write("ok.qts", "frames 1\n");
  // The quotes make the shell pass an empty argument; without them --fresh would be taken as the
  // folder name.
  RunResult empty = Quiltra("--headless --script " + script + " --data-dir '' --fresh");
  EXPECT_EQ(empty.code, 2);
  EXPECT_NE(empty.out.find("--data-dir needs a folder name"), std::string::npos) << empty.out;
  EXPECT_EQ(fs::exists("/prefs.db"), rootStoreBefore);
  RunResult folder = Quiltra(Headless(dir.string()));
  EXPECT_EQ(folder.code, 2);
  EXPECT_NE(folder.out.find("is a folder"), std::string::npos) << folder.out;
}

TEST_F(CommandLineTest, HugeOrNonFiniteWaitsAndFrameCountsAreErrors) {
  // 3600.5 and 216001 lie just past the limits of 3600 and 216000; the last two entries lack their
  // number altogether.
  const std::vector<std::string> bad = {
      "wait 1e30",  "wait inf",  "wait nan",           "wait -1",       "wait 3600.5", "frames 1e9",
      "frames 2.5", "frames -3", "frames 99999999999", "frames 216001", "frames",      "wait"};
  std::string script;
  for (const std::string& line : bad) script += line + "\n";
  script += "frames 2\nwait 0.1\n";
  RunResult run = Quiltra(Headless(Write("limits.qts", script)));
  EXPECT_EQ(run.code, 1);
  for (size_t i = 0; i < bad.size(); ++i) {
    // Every bad line is reported by its number; the good ones after it are not.
    EXPECT_NE(run.out.find("limits.qts:" + std::to_string(i + 1) + ": " + bad[i] + "\n"),
              std::string::npos)
        << bad[i] << "\n"
        << run.out;
  }
  EXPECT_EQ(run.out.find("limits.qts:" + std::to_string(bad.size() + 1) + ":"), std::string::npos);
  EXPECT_NE(run.out.find("frames needs a whole count from 0 to 216000"), std::string::npos);
  EXPECT_NE(run.out.find("wait needs seconds from 0 to 3600"), std::string::npos);
}

// A command that cannot act where the script runs says why and fails the script: never a crash,
// never a silent pass. Each case is its own run, so one that crashed would show as its own exit.
TEST_F(CommandLineTest, CommandsThatCannotActFailTheScriptAndSayWhy) {
  struct Case {
    const char* script;
    const char* said;
  };
  const Case cases[] = {
      // Light out's scene before a level is chosen: its board has a size but no tiles yet.
      {"pref int FirstDownload 1\nload Invert\nsolve\n", "no board in play"},
      {"pref int FirstDownload 1\nload Invert\nframes 5\nsolve\n", "no board in play"},
      {"pref int FirstDownload 1\nload tavro\nframes 5\nsolve\n", "no board in play"},
      {"solve\n", "no board in play"},
      {"load Nowhere\n", "no scene is registered as \"Nowhere\""},
      {"load\n", "no scene is registered"},
      {"pref int Coins 12abc\n", "pref needs"},
      {"pref float Seconds nan\n", "pref needs"},
      {"pref int Coins 99999999999\n", "pref needs"},
      {"advert finish\n", "advert needs"},
      {"advert close\n", "advert needs"},
      {"advert fail nothing\n", "advert needs"},
      {"clock advance 999999999h\n", "from 1971 to 2199"},
      {"clock set 2026-12-24T09:00:00+00:00\nclock advance -600000h\n", "from 1971 to 2199"},
      {"clock set 9999-01-01T00:00:00+00:00\n", "clock set needs"},
      {"clock set 1960-01-01T00:00:00+00:00\n", "from 1971 to 2199"},
      {"clock zone Nowhere/Else\n", "no such zone"},
      {"tap @Nothing\n", "no such point"},
      {"drag @Title\n", "two points"},
      {"press @Nothing\n", "no such point"},
      {"key front\n", "unknown key"},
      {"log\n", "log takes mark"},
      {"expect @Nothing active\n", "no such object"},
      {"expect @Title children x\n", "needs a count"},
      {"quit now\n", "quit takes nothing"},
      {"jump 3\n", "unknown command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    RunResult run = Quiltra(Headless(Write("cannot.qts", c.script)));
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
  }
}

namespace {

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Puts a FIFO or a folder where the game expects a file.
void PlantOddFile(const fs::path& path, bool fifo) {
  if (fifo) {
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
  } else {
    fs::create_directories(path / "inside");
  }
}

}  // namespace

// Something other than a regular file where the store or the log goes never holds the start: a FIFO
// is never opened (that would wait for a writer for ever), a folder is no file. An intact store
// beside such a file is left exactly as it is: the game plays without saving and tells the player
// so, instead of moving the store aside as damaged and starting from nothing.
TEST_F(CommandLineTest, AnOddFileInTheDataFolderNeitherHangsTheStartNorCostsTheStore) {
  struct Case {
    const char* name;
    bool fifo;
    bool costsSaving;  // the store cannot be opened beside it
  };
  const Case cases[] = {
      {"prefs.db", true, true},     {"prefs.db", false, true},     {"prefs.db-wal", false, true},
      {"prefs.db-wal", true, true}, {"prefs.db-shm", true, true},  {"prefs.db-shm", false, true},
      {"quiltra.log", true, false}, {"quiltra.log", false, false}, {"quiltra.lock", true, false},
  };
  const std::string saves = Write("saves.qts", "frames 3\npref int Coins 5\n");
  const std::string told = "frames 3\nexpect @ToastCanvas/Toast/Text text \"" +
                           std::string("Progress can't be saved right now") + "\"\n";
  const std::string toldNotSaving = Write("told.qts", told);
  // With only a file beside it odd, the store itself is still read as it stands: the player's
  // coins show, and nothing is written.
  const std::string toldButShown =
      Write("shown.qts",
            told + "expect pref Coins 777\nexpect @MainCanvas/CoinPill/CoinText text \"777\"\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.fifo ? " as a FIFO" : " as a folder"));
    const fs::path data = dir / "odd";
    fs::remove_all(data);
    fs::create_directories(data);
    {
      auto store = engine::PrefStore::Open((data / "prefs.db").string());
      ASSERT_NE(store, nullptr);
      ASSERT_TRUE(store->SetInt("Coins", 777));
      ASSERT_TRUE(store->SetInt("FirstDownload", 1));
    }
    const bool storeItself = std::string(c.name) == "prefs.db";
    const std::string before = FileBytes(data / "prefs.db");
    fs::remove_all(data / c.name);
    PlantOddFile(data / c.name, c.fifo);
    if (HasFatalFailure()) return;

    // A start that hangs is killed after a minute and fails here with 137.
    const std::string& script =
        !c.costsSaving ? saves : (storeItself ? toldNotSaving : toldButShown);
    RunResult run = QuiltraWithin(
        60, "--headless --script " + script + " --data-dir " + data.string() + " --seed 3");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(c.fifo ? fs::is_fifo(data / c.name) : fs::is_directory(data / c.name), true)
        << "the odd file is left as it is";
    for (const auto& entry : fs::directory_iterator(data)) {
      EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos)
          << "nothing is moved aside: " << entry.path();
    }
    if (c.costsSaving) {
      EXPECT_NE(run.out.find("could not be opened"), std::string::npos) << run.out;
      if (!storeItself) {
        EXPECT_EQ(FileBytes(data / "prefs.db"), before) << "the store is untouched";
        fs::remove_all(data / c.name);
        auto store = engine::PrefStore::Open((data / "prefs.db").string());
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("Coins"), 777);
      }
    } else {
      auto store = engine::PrefStore::Open((data / "prefs.db").string());
      ASSERT_NE(store, nullptr);
      EXPECT_EQ(store->GetInt("Coins"), 5) << "the game saved as usual";
    }
  }
}

// A start that is stuck all the same (here in reading a script that is a FIFO no one writes to)
// ends on the first SIGTERM, a few seconds after it, instead of ignoring it for ever.
TEST_F(CommandLineTest, AStuckStartEndsOnTheFirstSignal) {
  const fs::path script = dir / "stuck.qts";
  ASSERT_EQ(mkfifo(script.c_str(), 0644), 0);
  const fs::path data = dir / "stuck-data";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    freopen((dir / "stuck.out").c_str(), "w", stdout);
    execl(QUILTRA_BINARY, QUILTRA_BINARY, "--headless", "--script", script.c_str(), "--data-dir",
          data.c_str(), "--seed", "3", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Once the store is made, the start has reached the script.
  for (int i = 0; i < 600 && !fs::exists(data / "prefs.db"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(child, SIGTERM), 0);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 300 && done == 0; ++i) {
    done = waitpid(child, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the start ignored SIGTERM for 15 s";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

TEST_F(CommandLineTest, SigtermAndSigintStopAHeadlessRunAndKeepTheStore) {
  // A hundred hours of game time, a minute or more to run: only a signal ends it this early.
  std::string lines = "pref int Coins 77\n";
  for (int i = 0; i < 100; ++i) lines += "wait 3600\n";
  const std::string script = Write("long.qts", lines);
  // Each signal gets its own data folder, so the store left by the first run cannot end the second
  // run's polling early.
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const fs::path data = dir / ("data-" + std::to_string(signal));
    const std::string out = (dir / "out.txt").string();
    // Forked here instead of going through Quiltra, which waits for the end and gives no process
    // id to signal.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      freopen(out.c_str(), "w", stdout);
      execl(QUILTRA_BINARY, QUILTRA_BINARY, "--headless", "--script", script.c_str(), "--data-dir",
            data.c_str(), "--seed", "3", "--fresh", static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit leaves the copied test process without running its exit
      // handlers, and 127 then fails the exit code check below.
      _exit(127);
    }
    // Once the store holds the preference, the run is inside its long wait.
    const fs::path prefs = data / "prefs.db";
    // Waits at most 500 times 20 ms, about 10 s, and then goes on either way, so a program that
    // never makes its store fails the checks below instead of hanging here.
    for (int i = 0; i < 500 && storagetest::IntegrityCheck(prefs.string()) != "ok"; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Leaves the script time to get past its first line and into the waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A process killed by the signal has no exit status. This holds only if the program catches
    // the signal and exits by itself, with 128 + 15 = 143 for SIGTERM and 128 + 2 = 130 for
    // SIGINT.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(": stopped by signal " + std::to_string(signal)), std::string::npos)
        << text;
    EXPECT_EQ(storagetest::IntegrityCheck(prefs.string()), "ok");
    auto store = engine::PrefStore::Open(prefs.string());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Coins"), 77);
    EXPECT_TRUE(fs::exists(prefs)) << "closed cleanly: the store is still there";
  }
}

TEST_F(CommandLineTest, ShotAndDumpWriteTheirFiles) {
  std::string shot = (dir / "frame.png").string(), dump = (dir / "tree.txt").string();
  RunResult run = Quiltra(Headless(Write("s.qts", "shot " + shot + "\ndump " + dump + "\n")));
  // Stops here on a failed run, since file_size throws when the picture does not exist.
  ASSERT_EQ(run.code, 0) << run.out;
  EXPECT_GT(fs::file_size(shot), 1000u);
  std::ifstream in(dump);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("MainCanvas/MainPanel/Title active text=\"Quiltra\""), std::string::npos)
      << text;
}

TEST_F(CommandLineTest, ReadLevelPrintsTheLevelOrTheError) {
  // The good level mixes \r\n with \n and ends a row with a space, and both must be accepted. The
  // bad one asks for 99999 rows.
  RunResult good = Quiltra(
      "--read-level " + Write("1.txt", "ROWS 2\r\nCOLS 3\r\nSTARS 20/35/50\r\n1,2,3 \n4,5,6 \n"));
  EXPECT_EQ(good.code, 0) << good.out;
  EXPECT_NE(good.out.find("rows 2"), std::string::npos) << good.out;
  EXPECT_NE(good.out.find("1,2,3"), std::string::npos) << good.out;
  RunResult bad = Quiltra("--read-level " + Write("2.txt", "ROWS 99999\nCOLS 3\n1,2,3\n"));
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.out.find("malformed"), std::string::npos) << bad.out;
}

TEST_F(CommandLineTest, SolvePrintsAPressPlanOrExitsTwo) {
  const std::string level = Write("3.txt", "ROWS 1\nCOLS 3\nSTARS 1/2/3\n1,1,1 \n");
  RunResult plan = Quiltra("--solve " + level + " --states 4 --goal 2");
  EXPECT_EQ(plan.code, 0) << plan.out;
  EXPECT_NE(plan.out.find("states 4 goal 2"), std::string::npos) << plan.out;
  EXPECT_NE(plan.out.find("total "), std::string::npos) << plan.out;
  RunResult bad = Quiltra("--solve " + level + " --states two");
  EXPECT_EQ(bad.code, 2) << bad.out;
  EXPECT_NE(bad.out.find("--states needs a whole number"), std::string::npos) << bad.out;
}

// In a window the sound thread starts after the first frame and reads the process environment
// while it opens the device, so the zone ($TZ) is named before that or refused with the reason;
// headless runs play silently on the main thread and may name a zone at any time.
TEST_F(CommandLineTest, AWindowsScriptNamesItsZoneBeforeSoundStarts) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Case {
    bool window;
    const char* script;
    int code;
    const char* said;
  };
  const Case cases[] = {
      {true, "clock zone Europe/Paris\npref int FirstDownload 1\nload Main\nframes 2\nquit\n", 0,
       ""},
      {true, "pref int FirstDownload 1\nload Main\nframes 2\nclock zone Europe/Paris\nquit\n", 1,
       "the time zone can no longer change (sound has started)"},
      {true, "clock zone UTC\nframes 2\nclock zone system\nquit\n", 1,
       "the time zone can no longer change (sound has started)"},
      {false, "pref int FirstDownload 1\nload Main\nframes 2\nclock zone Europe/Paris\nframes 1\n",
       0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window ? "window: " : "headless: ") + c.script);
    const std::string script = Write("zone.qts", c.script);
    RunResult run = Quiltra(c.window ? "--script " + script + " --data-dir " +
                                           (dir / "data").string() + " --seed 3 --fresh"
                                     : Headless(script));
    EXPECT_EQ(run.code, c.code) << run.out;
    if (*c.said) {
      EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    }
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_VIDEODRIVER");
}

// Without --headless a script plays in the real window, frame by frame in real time; "quit" ends
// the game and the exit code is the script's.
TEST_F(CommandLineTest, AScriptWithoutHeadlessPlaysInTheWindow) {
  // Set in the test's own environment, which both runs inherit, so that SDL opens its window
  // without a display. It is unset at the end to leave later tests alone.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string shot = (dir / "level.png").string();
  // Goes through the menu to a size 12 board. Cells count from 0, so Cell[11,11] is the last one,
  // and finding it shows that the whole board was built.
  std::string toLevel =
      "pref int FirstDownload 1\nload Main\nframes 2\ntap @ColorFlipButton\nwait 0.3\n"
      "tap @NormalButton\nframes 3\ntap @Size12\n"
      "wait 0.3\nexpect @Goal text \"Goal\"\nexpect @Cell[11,11] active\n";
  std::string data = " --data-dir " + (dir / "data").string() + " --seed 3 --fresh";
  RunResult ok =
      Quiltra("--script " + Write("window.qts", toLevel + "shot " + shot + "\nquit\n") + data);
  EXPECT_EQ(ok.code, 0) << ok.out;
  EXPECT_TRUE(fs::is_regular_file(shot)) << ok.out;
  // The size is asked for only if the file exists; a throw here would skip the unsetenv below.
  EXPECT_GT(fs::is_regular_file(shot) ? fs::file_size(shot) : 0, 1000u);
  // The same path with one false expectation: quit still ends the game, but must not turn the
  // failure into a 0.
  RunResult failed = Quiltra(
      "--script " + Write("bad.qts", toLevel + "expect @Goal text \"Nope\"\nquit\n") + data);
  EXPECT_EQ(failed.code, 1) << failed.out;
  EXPECT_NE(failed.out.find("actual: \"Goal\""), std::string::npos) << failed.out;
  unsetenv("SDL_VIDEODRIVER");
}
