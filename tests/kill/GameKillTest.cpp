// The real game killed while it plays: the headless runner in a child process goes through every
// change the game stores whole in one run (a new player's first coins and stock, picture level
// results, the x2 video, a purchase, the coin store's free coins, the daily puzzle, the daily
// gift) and is SIGKILLed at a random moment or stops itself right after its Nth store write, N
// swept over every write a run makes. After every kill the store must pass SQLite's integrity check
// and hold one of the states the game passes through between whole changes: coins and units never
// torn apart, nothing committed lost, coins moved only by the rules.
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
constexpr int kRandomKills = 12;  // the sanitized game runs several times slower
#else
constexpr int kRandomKills = 40;
#endif
constexpr int kStarCoins = 100;  // three stars
constexpr int kBestTimeCoins = 50;
constexpr int kFreeCoins = 50;
// The device clock of every run, held: the daily gift's stamps are then known to the plan.
constexpr const char* kClockStart = "2027-02-01T09:00:00+00:00";
constexpr const char* kPuzzleDay = "2027-02-01";
constexpr const char* kLastGiftBefore = "2027-02-01T08:00:00.0000000+00:00";
constexpr const char* kGiftStamp = "2027-02-02T09:00:00.0000000+00:00";
// A stamp the plan cannot know (the first start's, from the machine's clock): any text matches.
constexpr const char* kAnyText = "*";

// The tracked part of the store: ints and texts exactly (a planned kAnyText matches any text);
// best times by presence (their values only go down, checked apart).
struct Progress {
  std::map<std::string, int> ints;
  std::map<std::string, float> times;
  std::map<std::string, std::string> texts;

  bool operator==(const Progress& other) const {
    return SameIntsAndTimes(other) && texts == other.texts;
  }
  // What the store holds (this) is a planned state.
  bool Matches(const Progress& planned) const {
    if (!SameIntsAndTimes(planned) || texts.size() != planned.texts.size()) return false;
    for (const auto& [key, text] : planned.texts) {
      auto found = texts.find(key);
      if (found == texts.end() || (text != kAnyText && text != found->second)) return false;
    }
    return true;
  }
  bool SameIntsAndTimes(const Progress& other) const {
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
  for (const auto& [key, text] : p.texts) out << key << "=" << text << " ";
  return out.str();
}

std::string Texts(const std::vector<Progress>& states) {
  std::string all;
  for (const Progress& p : states) all += "  " + Text(p) + "\n";
  return all;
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
  std::vector<std::string> ints{"Coins",    "FirstDownload",      "DebugTime",       "DailyStreak",
                                "FirstWin", "InvitationCardSeen", "IsNotificationOn"};
  for (const char* key : kStockKeys) ints.emplace_back(key);
  std::vector<std::string> times{"ColorFlipLevel_besttime_4"};
  for (int n = 1; n <= 4; ++n) {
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
  for (const char* key : {"LastRewardTime", "DailyLastSolved"}) {
    if (store->HasKey(key)) p.texts[key] = store->GetString(key);
  }
  return p;
}

// The power catalogue's first stock of each power and the magic tile's price; the daily gift's
// prizes as the key each one adds to and how much.
struct Catalogue {
  std::map<std::string, int> firstStock;
  int magicPrice = 0;
  std::vector<std::pair<std::string, int>> prizes;
  int dailyPuzzleCoins = 0;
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
  std::ifstream gifts(std::string(QUILTRA_RESOURCES) + "/Data/rewards.json");
  const nlohmann::json table = nlohmann::json::parse(gifts);
  c.dailyPuzzleCoins = table.at("dailyPuzzleCoins");
  for (const auto& prize : table.at("rewards")) {
    const std::string item = prize.at("item");
    c.prizes.emplace_back(item == "Coins" ? "Coins" : keyOf.at(item), prize.at("count"));
  }
  return c;
}

// One run's script and every state the store may hold while it runs: the state before it, then
// the state after each whole change, in order. The daily gift is the last change; its prize is
// drawn by the game, so each prize of the table is a way to end.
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
    // The game opens the main menu before the script's first line: a new player's coins, stock,
    // first-run flag and gift stamp are seeded together.
    Change([this](Progress& p) {
      if (!p.Has("Coins")) p.ints["Coins"] = 1000;
      for (const auto& [key, count] : catalogue_.firstStock) {
        if (!p.Has(key)) p.ints[key] = count;
      }
      if (!p.Has("FirstDownload")) p.ints["FirstDownload"] = 0;
      if (!p.texts.count("LastRewardTime")) p.texts["LastRewardTime"] = kAnyText;
    });
    Line("pref int FirstDownload 1");
    Change([](Progress& p) { p.ints["FirstDownload"] = 1; });
    // One magic tile in stock: the board below spends it, then buys another.
    Line("pref int MagicalTilePower 1");
    Change([](Progress& p) { p.ints["MagicalTilePower"] = 1; });
    Line(std::string("clock zone UTC\nclock set ") + kClockStart);
    Line(std::string("pref text LastRewardTime ") + kLastGiftBefore);
    Change([](Progress& p) { p.texts["LastRewardTime"] = kLastGiftBefore; });
    // A browser's player, never asked about notifications: the first win brings the invitation
    // card.
    Line("permission ask yes\nload Main\nframes 2");
    PictureLevels();
    Invitation();
    NormalBoard();
    FreeCoins();
    DailyPuzzle();
    DailyGift();
    return plan_;
  }

 private:
  void Line(const std::string& text) { plan_.script += text + "\n"; }
  template <class F>
  void Change(F apply) {
    apply(now_);
    if (!(now_ == plan_.states.back())) plan_.states.push_back(now_);
  }
  void Started() { Line("frames 2"); }
  void Solved(int level) {
    Change([level](Progress& p) {
      // The first solve of all marks the first win with its result.
      p.ints["FirstWin"] = 1;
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
  // by the back key half a second after its solve. (The whole plan runs inside the session's first
  // minute, which brings no interstitial.)
  void PictureLevels() {
    int level = 1;
    while (now_.Has(LevelKey(level, "_stars"))) ++level;
    Line("tap @ColorFlipButton\nwait 0.3\ntap @PatternsButton\nframes 3\ntap @Content/" +
         std::to_string(level));
    Started();
    Line("solve\nwait 5.2");
    Solved(level);
    Line("tap @ClaimCoinScreen/Card/ClaimAd\nframes 2\nadvert finish\nframes 2");
    Change([](Progress& p) { p.ints["Coins"] += kStarCoins; });
    Line("tap @PatternFlipGameOver/Card/ReplayButton");
    Started();
    Line("solve\nwait 5.2");
    Solved(level);
    Line("tap @PatternFlipGameOver/Card/NextLevelButton");
    Started();
    Line("solve\nwait 0.5");
    Solved(level + 1);
    Line("key back\nwait 0.5");
  }

  // Back on the menu after the first wins, the invitation card: "Remind me" stores the switch on
  // with the card's mark.
  void Invitation() {
    Line("wait 1\ntap @InvitationScreen/Card/RemindMeButton\nwait 0.3");
    Change([](Progress& p) {
      p.ints["InvitationCardSeen"] = 1;
      p.ints["IsNotificationOn"] = 1;
    });
  }

  // A Normal 4 x 4 board: the magic tile held is spent on a tile, one is bought (the stock is
  // empty, so the power's button opens its buy panel), then the clear. Spending before buying
  // keeps every state apart: coins paid without the unit never look like a unit bought and spent.
  void NormalBoard() {
    Line("tap @ColorFlipButton\nwait 0.3\ntap @NormalButton\nframes 3\ntap @Size4");
    Started();
    Line("tap @PowerButton3\nframes 2");
    Change([](Progress& p) { p.ints["MagicalTilePower"] -= 1; });
    Line("tap @Cell[1,1]\nwait 0.3");
    Line("tap @PowerButton3\nwait 0.3\ntap @BuyPanel3/Card/BuyButton\nframes 2");
    const int price = catalogue_.magicPrice;
    Change([price](Progress& p) {
      p.ints["Coins"] -= price;
      p.ints["MagicalTilePower"] += 1;
    });
    Line("solve\nwait 0.3\nkey back\nwait 0.5");
    // Every run starts as a new player: its first clear pays.
    Change([](Progress& p) {
      p.times["ColorFlipLevel_besttime_4"] = 0;
      p.ints["Coins"] += kBestTimeCoins;
    });
  }

  // The coin store from the menu: a video watched to its end pays the free coins.
  void FreeCoins() {
    Line("load Main\nframes 2\ntap @MainCanvas/CoinPill\nwait 0.3");
    Line("tap @StoreCanvas/StoreCard/FreeCoinsButton\nwait 0.3");
    Line("tap @FreeCoinScreen/Card/ClaimAd\nframes 2\nadvert finish\nframes 2");
    Line("tap @ClaimFreeScreen/Card/Claim\nframes 2");
    Change([](Progress& p) { p.ints["Coins"] += kFreeCoins; });
  }

  // The day's light-out puzzle from the menu: its coins, the streak and the day land together.
  void DailyPuzzle() {
    Line("load Main\nframes 2\ntap @DailyLightOutButton\nwait 1\nsolve\nwait 1");
    const int coins = catalogue_.dailyPuzzleCoins;
    Change([coins](Progress& p) {
      p.ints["Coins"] += coins;
      p.ints["DailyStreak"] = 1;
      p.texts["DailyLastSolved"] = kPuzzleDay;
    });
    Line("tap @GameOverCanvas/Card/HomeButton\nwait 1");
  }

  // A day later the gift is due: a box opened, its prize claimed with the day's stamp.
  void DailyGift() {
    Line(
        "clock advance 24h\nload Main\nframes 2\ntap @Gift0\nwait 1.2\ntap @ClaimButton\nframes 2");
    for (const auto& [key, count] : catalogue_.prizes) {
      Progress ending = now_;
      ending.texts["LastRewardTime"] = kGiftStamp;
      ending.ints["DebugTime"] = 0;
      ending.ints[key] += count;
      plan_.states.push_back(ending);
      plan_.finals.push_back(ending);
    }
  }

  Plan plan_;
  Progress now_;
  const Catalogue& catalogue_;
};

bool Among(const Progress& p, const std::vector<Progress>& states) {
  for (const Progress& s : states) {
    if (p.Matches(s)) return true;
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

  // The stops by count sweep the run's writes from the first upwards until a run ends before its
  // stop: every write of a run is then a place where one run stopped, so a change written as two
  // commits is always caught between them.
  long nextStop = 1;
  long sweptWrites = 0;
  bool swept = false;
  int selfStops = 0, randomKills = 0, whole = 0;
  // How long the last whole run took (the machine's load changes it): random kills fall within.
  std::chrono::microseconds wholeRun{0};
  for (int run = 0; !swept || randomKills < kRandomKills; ++run) {
    ASSERT_LT(run, 1000) << "the sweep did not end: " << selfStops << " stops by count, next "
                         << nextStop;
    // Every run starts as a new player, so each one seeds the first coins and stock again.
    StartOver(dataDir);
    const Progress before = Read(store);
    const Plan plan = Planner(before, catalogue).Make();
    std::ofstream(script) << plan.script;

    // The first run plays to its end (to time a run), then every tenth; of the others, two in
    // three stop by count while the sweep lasts, the rest are killed at a random moment.
    const bool toTheEnd = run % 10 == 0;
    const bool byCount = !toTheEnd && !swept && run % 3 != 0;
    const long stopAfter = byCount ? nextStop : 0;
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
    if (byCount) {
      if (killed) {
        ++selfStops;
        sweptWrites = nextStop;
        ++nextStop;
      } else {
        swept = true;  // the run made fewer writes than the stop asked for
      }
    }
    randomKills += killed && !byCount ? 1 : 0;

    const std::string context =
        "run " + std::to_string(run) +
        (byCount ? " stopped after write " + std::to_string(stopAfter)
                 : (toTheEnd ? " played to its end" : " killed at random")) +
        "\nscript:\n" + plan.script + "\ngame output:\n" + FileText(output);
    ASSERT_EQ(storagetest::IntegrityCheck(store), "ok") << context;
    const Progress after = Read(store);
    ASSERT_TRUE(Among(after, plan.states))
        << "a state the game never passes through between whole changes:\n  " << Text(after)
        << "\nthe states it passes through:\n"
        << Texts(plan.states) << context;
    if (!killed) {
      ASSERT_TRUE(WIFEXITED(status)) << context;
      ASSERT_EQ(WEXITSTATUS(status), 0) << context;
      ASSERT_TRUE(Among(after, plan.finals))
          << "a whole run ended short of its plan:\n  " << Text(after) << "\n"
          << context;
    }
  }
  // The sweep reached past the seeding and every change after it: a whole run makes dozens of
  // writes, and a plan that stopped playing early would make far fewer.
  EXPECT_GE(sweptWrites, 20);
  RecordProperty("writes_swept", std::to_string(sweptWrites));
  RecordProperty("random_kills", randomKills);
  RecordProperty("whole_runs", whole);
}

}  // namespace
