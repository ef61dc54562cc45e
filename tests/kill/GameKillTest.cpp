// The real game killed while it plays: the headless runner in a child process wins picture levels
// (with the x2 video), buys and spends a magic tile and clears a Normal board, and is SIGKILLed at
// a random moment or stops itself right after its Nth store write. After every kill the store
// must pass SQLite's integrity check and hold one of the states the game passes through between
// whole changes: coins and units never torn apart, nothing committed lost, coins moved only by
// the rules (a first or better result, the x2 video, a purchase).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/PrefStore.h"
#include "tests/storage/IntegrityCheck.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 40;  // the sanitized game starts several times slower
#else
constexpr int kKills = 110;
#endif
// A player starts over once this many picture levels are solved (each of the first ones gives
// three stars to the runner's quick solve).
constexpr int kLevels = 12;
constexpr int kStarCoins = 100;  // three stars
constexpr int kBestTimeCoins = 50;

// The tracked part of the store: ints exactly; best times by presence (their values only go down,
// checked apart).
struct Progress {
  std::map<std::string, int> ints;
  std::map<std::string, float> times;

  bool operator==(const Progress& other) const {
    if (ints != other.ints || times.size() != other.times.size()) return false;
    for (const auto& [key, t] : times) {
      if (!other.times.count(key)) return false;
    }
    return true;
  }
  int Int(const std::string& key) const {
    auto found = ints.find(key);
    return found == ints.end() ? 0 : found->second;
  }
  bool Has(const std::string& key) const { return ints.count(key) > 0; }
};

std::string Text(const Progress& p) {
  std::ostringstream out;
  for (const auto& [key, value] : p.ints) out << key << "=" << value << " ";
  for (const auto& [key, t] : p.times) out << key << " ";
  return out.str();
}

std::string LevelKey(int n, const char* suffix = "") {
  return "FlipLevel" + std::to_string(n) + suffix;
}

const char* const kStockKeys[] = {"DragNextPower", "DragTargetPower", "DirectionPower",
                                  "MagicalTilePower"};

Progress Read(const std::string& path) {
  Progress p;
  auto store = engine::PrefStore::Open(path);
  if (!store) return p;
  std::vector<std::string> ints{"Coins", "FirstDownload"};
  for (const char* key : kStockKeys) ints.emplace_back(key);
  std::vector<std::string> times{"ColorFlipLevel_besttime_4"};
  for (int n = 1; n <= kLevels + 2; ++n) {
    ints.push_back(LevelKey(n));
    ints.push_back(LevelKey(n, "_stars"));
    times.push_back(LevelKey(n, "_besttime"));
  }
  for (const std::string& key : ints) {
    if (store->HasKey(key)) p.ints[key] = store->GetInt(key, -1);
  }
  for (const std::string& key : times) {
    if (store->HasKey(key)) p.times[key] = store->GetFloat(key, -1);
  }
  return p;
}

// The power catalogue's first stock of each power and the magic tile's price.
struct Catalogue {
  std::map<std::string, int> firstStock;
  int magicPrice = 0;
};

Catalogue ReadCatalogue() {
  const std::map<std::string, std::string> keyOf{{"DragNextFlip", "DragNextPower"},
                                                 {"DragTargetFlip", "DragTargetPower"},
                                                 {"DirectionFlip", "DirectionPower"},
                                                 {"MagicalTile", "MagicalTilePower"}};
  std::ifstream in(std::string(QUILTRA_RESOURCES) + "/Data/powers.json");
  nlohmann::json root = nlohmann::json::parse(in);
  Catalogue c;
  for (const auto& power : root.at("powers")) {
    const std::string id = power.at("id");
    c.firstStock[keyOf.at(id)] = power.at("count");
    if (id == "MagicalTile") c.magicPrice = power.at("price");
  }
  return c;
}

// One run's script and every state the store may hold while it runs: the state before it, then
// the state after each whole change, in order. The Normal board's clear is the last change; it
// pays or not by its time, so either outcome is allowed there.
struct Plan {
  std::string script;
  std::vector<Progress> states;
  std::vector<Progress> finals;
};

class Planner {
 public:
  Planner(const Progress& before, const Catalogue& catalogue)
      : now_(before), catalogue_(catalogue) {
    plan_.states.push_back(before);
  }

  Plan Make() {
    // The game opens the main menu before the script's first line: a new player's coins, stock
    // and first-run flag are seeded together.
    Change([this](Progress& p) {
      if (!p.Has("Coins")) p.ints["Coins"] = 1000;
      for (const auto& [key, count] : catalogue_.firstStock) {
        if (!p.Has(key)) p.ints[key] = count;
      }
      if (!p.Has("FirstDownload")) p.ints["FirstDownload"] = 0;
    });
    Line("pref int FirstDownload 1");
    Change([](Progress& p) { p.ints["FirstDownload"] = 1; });
    Line("load Main\nframes 2");
    PictureLevels();
    NormalBoard();
    return plan_;
  }

 private:
  void Line(const std::string& text) { plan_.script += text + "\n"; }
  template <class F>
  void Change(F apply) {
    apply(now_);
    if (!(now_ == plan_.states.back())) plan_.states.push_back(now_);
  }
  // Every level start counts for the rate prompt; the fifth shows it, and "not now" ends it.
  void Started() {
    Line("frames 2");
    if (++starts_ == 5) Line("tap @NotNowButton\nwait 0.6");
  }
  void Solved(int level) {
    Change([level](Progress& p) {
      p.ints[LevelKey(level + 1)] = 1;
      p.times[LevelKey(level, "_besttime")] = 0;
      if (p.Int(LevelKey(level, "_stars")) < 3) {
        p.ints[LevelKey(level, "_stars")] = 3;
        p.ints["Coins"] += kStarCoins;
      }
    });
  }

  // The first unsolved level, which the list scrolls into view: solved, its reward doubled by a
  // video, replayed (which pays nothing more), then the next level through the result card, left
  // by the back key half a second after its solve.
  void PictureLevels() {
    int level = 1;
    while (now_.Has(LevelKey(level, "_stars"))) ++level;
    Line("tap @ColorFlipButton\nwait 0.3\ntap @PatternsButton\nframes 3\ntap @Content/" +
         std::to_string(level));
    Started();
    Line("solve\nwait 2.2\nadvert close\nwait 3");
    Solved(level);
    Line("tap @ClaimCoinScreen/Card/ClaimAd\nframes 2\nadvert finish\nframes 2");
    Change([](Progress& p) { p.ints["Coins"] += kStarCoins; });
    Line("tap @PatternFlipGameOver/Card/ReplayButton");
    Started();
    Line("solve\nwait 2.2\nadvert close\nwait 3");
    Solved(level);
    Line("tap @PatternFlipGameOver/Card/NextLevelButton");
    Started();
    Line("solve\nwait 0.5");
    Solved(level + 1);
    Line("key back\nwait 0.5");
  }

  // A Normal 4 x 4 board: a magic tile bought when none is held, spent on a tile, then the clear.
  void NormalBoard() {
    Line("tap @ColorFlipButton\nwait 0.3\ntap @NormalButton\nframes 3\ntap @Size4");
    Started();
    const int price = catalogue_.magicPrice;
    if (now_.Int("MagicalTilePower") < 1 && now_.Int("Coins") >= price) {
      Line("tap @PowerButton3\nwait 0.3\ntap @BuyPanel3/Card/BuyButton\nframes 2");
      Change([price](Progress& p) {
        p.ints["Coins"] -= price;
        p.ints["MagicalTilePower"] += 1;
      });
    }
    if (now_.Int("MagicalTilePower") >= 1) {
      Line("tap @PowerButton3\nframes 2");
      Change([](Progress& p) { p.ints["MagicalTilePower"] -= 1; });
      Line("tap @Cell[1,1]\nwait 0.3");
    }
    Line("solve\nwait 0.3\nkey back\nwait 0.5");
    // A first clear always pays; a later one only when faster.
    if (now_.times.count("ColorFlipLevel_besttime_4")) plan_.finals.push_back(now_);
    now_.times["ColorFlipLevel_besttime_4"] = 0;
    now_.ints["Coins"] += kBestTimeCoins;
    plan_.states.push_back(now_);
    plan_.finals.push_back(now_);
  }

  Plan plan_;
  Progress now_;
  const Catalogue& catalogue_;
  int starts_ = 0;
};

bool Among(const Progress& p, const std::vector<Progress>& states) {
  for (const Progress& s : states) {
    if (s == p) return true;
  }
  return false;
}

// The game in a child process, output to a file; with stopAfter > 0 the store stops it itself.
pid_t StartGame(const std::string& script, const std::string& dataDir, const std::string& output,
                int seed, long stopAfter) {
  pid_t child = fork();
  if (child != 0) return child;
  int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
  }
  if (stopAfter > 0) {
    setenv(engine::PrefStore::kStopAfterWritesVariable, std::to_string(stopAfter).c_str(), 1);
  } else {
    unsetenv(engine::PrefStore::kStopAfterWritesVariable);
  }
  const std::string seedText = std::to_string(seed);
  execl(QUILTRA_BINARY, QUILTRA_BINARY, "--headless", "--script", script.c_str(), "--data-dir",
        dataDir.c_str(), "--seed", seedText.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

void StartOver(const std::string& dataDir) {
  for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"}) {
    fs::remove(fs::path(dataDir) / name);
  }
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(GameKill, ProgressCoinsAndUnitsSurviveKillsAtAnyMoment) {
  engine::Log::SetQuiet(true);
  testsupport::TempFolder folder("gamekill");
  const std::string dataDir = folder.File("data");
  const std::string store = dataDir + "/prefs.db";
  const std::string script = folder.File("play.qts");
  const std::string output = folder.File("game.out");
  fs::create_directories(dataDir);
  const Catalogue catalogue = ReadCatalogue();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);

  int kills = 0, selfStops = 0, whole = 0;
  // The store writes of a run, as far as known: a stop asked past them lets the run end, and the
  // next stops are drawn below it.
  long writes = 60;
  // How long the last whole run took (the machine's load changes it): random kills fall within.
  std::chrono::microseconds wholeRun{0};
  for (int run = 0; kills < kKills; ++run) {
    ASSERT_LT(run, 4 * kKills) << "too few runs were killed: " << kills << " kills, " << selfStops
                               << " of them by the store";
    Progress before = Read(store);
    if (run == 0 || before.Has(LevelKey(kLevels - 1, "_stars"))) {
      StartOver(dataDir);
      before = Read(store);
    }
    const Plan plan = Planner(before, catalogue).Make();
    std::ofstream(script) << plan.script;

    // Every tenth run plays to its end, to time a run and to check where a whole one ends; new
    // players are killed like the rest, also while their first coins and stock are seeded.
    const bool toTheEnd = run % 10 == 0;
    const bool byCount = !toTheEnd && run % 2 == 0;
    const long stopAfter = byCount ? std::uniform_int_distribution<long>(1, writes)(random) : 0;
    const auto started = std::chrono::steady_clock::now();
    pid_t child = StartGame(script, dataDir, output, run, stopAfter);
    ASSERT_GT(child, 0);
    if (!toTheEnd && !byCount) {
      const long span = std::max<long>(1, wholeRun.count());
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<long>(0, span)(random)));
      kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!killed) {
      ++whole;
      wholeRun = std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - started);
    }
    if (byCount && !killed) writes = std::max<long>(1, stopAfter - 1);
    kills += killed ? 1 : 0;
    selfStops += killed && byCount ? 1 : 0;

    const std::string context =
        "run " + std::to_string(run) +
        (byCount ? " stopped after write " + std::to_string(stopAfter) : " killed at random") +
        "\nscript:\n" + plan.script + "\ngame output:\n" + FileText(output);
    ASSERT_EQ(storagetest::IntegrityCheck(store), "ok") << context;
    const Progress after = Read(store);
    ASSERT_TRUE(Among(after, plan.states))
        << "a state the game never passes through between whole changes:\n  " << Text(after)
        << "\nbefore the run:\n  " << Text(before) << "\n"
        << context;
    if (!killed) {
      ASSERT_TRUE(WIFEXITED(status)) << context;
      ASSERT_TRUE(Among(after, plan.finals))
          << "a whole run ended short of its plan:\n  " << Text(after) << "\n"
          << context;
    }
    for (const auto& [key, t] : before.times) {
      auto now = after.times.find(key);
      ASSERT_TRUE(now != after.times.end() && now->second <= t)
          << key << " went from " << t << " to "
          << (now == after.times.end() ? std::string("nothing") : std::to_string(now->second))
          << "\n"
          << context;
    }
  }
  // Both kinds of kill happened often enough to mean something.
  EXPECT_GE(selfStops, kKills / 5);
  EXPECT_GE(kills - selfStops, kKills / 5);
  RecordProperty("kills", kills);
  RecordProperty("whole_runs", whole);
}

}  // namespace
