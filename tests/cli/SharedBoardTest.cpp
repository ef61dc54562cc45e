// Boards from codes through the real binary: a level file's code from --level-code, played with
// --play to its solve, and a damaged code refused with one message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/storage/PrefStore.h"
#include "engine/storage/ProfileLock.h"

namespace fs = std::filesystem;

namespace {

// Runs the built game as a child process and judges it by its exit code, its printed text and what
// it leaves in its data folder. The fixture turns a level file into a code, then feeds such a code
// back with a script whose expect lines check the game from inside; the tests take exit code 0 as
// the sign that they held. The free helpers cut comparable text out of dumps and logs, so that two
// runs can be set side by side. A script must be written before its run, and a store opened after
// it.
struct Outcome {
  // No exit status is negative, so a run that could not be started fails a check for 0 as well as
  // one for 2 or 4.
  int code = -1;
  std::string out;
};

// The arguments are pasted into a shell line as they are, so a caller must quote whatever the
// shell would split or expand. The call returns only once the program has ended.
Outcome Quiltra(const std::string& args) {
  // popen reads standard output only; the redirection brings error messages into the same text,
  // where the tests search for them.
  const std::string command = std::string(QUILTRA_BINARY) + " " + args + " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  // pclose waits for the child and gives a wait status, not the exit code: the macros turn it into
  // the 2 or 4 the tests compare. A shell ended by a signal has no exit code and counts as -1.
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class SharedBoardRun : public ::testing::Test {
 public:
  // The process id keeps test programs running at the same time apart. Tests within one process
  // share the path, so each relies on TearDown having emptied it for the next.
  fs::path dir = fs::temp_directory_path() / ("quiltra-shared-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  // Prints the code of a level named by its path under TextFiles, without the extension. A failure
  // is recorded but does not stop the caller, because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  std::string LevelCode(const std::string& level) {
    const Outcome run =
        Quiltra("--level-code " + std::string(QUILTRA_RESOURCES) + "/TextFiles/" + level + ".txt");
    EXPECT_EQ(run.code, 0) << run.out;
    // The printed line's end must go: the code is later compared whole, put inside a quoted
    // argument and used as part of a pref key.
    std::string code = run.out;
    while (!code.empty() && code.back() == '\n') code.pop_back();
    return code;
  }
  // Plays a script on the board of `play` (a code or a link), in a data folder of its own.
  Outcome Play(const std::string& name, const std::string& play, const std::string& script) {
    // The name serves twice, as the script's file name and as the data folder, so it needs to be
    // unique within a test and free of slashes.
    const fs::path file = dir / (name + ".qts");
    // The unnamed stream is closed at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(file) << script;
    // Single quotes hand the link to the game as one word with nothing expanded, as long as it
    // holds no single quote itself.
    return Quiltra("--headless --play '" + play + "' --script " + file.string() + " --data-dir " +
                   (dir / name).string() + " --seed 5 --fresh");
  }
  // Opens the prefs a finished Play of the same name left behind, to check what was really saved.
  std::unique_ptr<engine::PrefStore> Store(const std::string& name) {
    return engine::PrefStore::Open((dir / name / "prefs.db").string());
  }
};

// The three cases bring the code in by different routes: bare, behind the quiltra: scheme and in a
// web link's fragment. The coins are expected at 1000, the same figure as in the damaged code's
// test where nothing is solved, so the solve must have added nothing.
TEST_F(SharedBoardRun, ALevelFilesCodePlaysThatBoardToItsSolveAndPaysNothing) {
  struct Case {
    const char* level;
    const char* link;  // how the code reaches the game
    const char* wait;  // a picture card shows after its stars
    const char* card;
  };
  const Case cases[] = {
      {"Invert/7", "", "1", "GameOverCanvas/Card"},
      {"PatternFlip/5", "quiltra:", "6", "PatternFlipGameOver/Card"},
      {"Invert/20", "http://127.0.0.1:8080/#play=", "1", "GameOverCanvas/Card"},
  };
  for (const Case& c : cases) {
    const std::string code = LevelCode(c.level);
    ASSERT_FALSE(code.empty()) << c.level;
    // A slash would make the script's path point into a folder that does not exist: "Invert/7"
    // becomes "Invert-7".
    const std::string name = std::string(c.level).replace(std::string(c.level).find('/'), 1, "-");
    const Outcome run = Play(name, c.link + code,
                             "frames 3\n"
                             "expect @LevelText text \"Shared board\"\n"
                             "solve\n"
                             "wait " +
                                 std::string(c.wait) +
                                 "\n"
                                 "expect @GameOverCanvas active\n"
                                 "expect @" +
                                 c.card +
                                 "/SharedNote text \"A shared board pays no coins "
                                 "and unlocks no level.\"\n"
                                 "expect @" +
                                 c.card +
                                 "/NextLevelButton inactive\n"
                                 "expect pref Coins 1000\n");
    EXPECT_EQ(run.code, 0) << c.level << "\n" << run.out;
    const std::unique_ptr<engine::PrefStore> store = Store(name);
    // Stops here on a null store, which the next check would dereference.
    ASSERT_TRUE(store) << c.level;
    // The best time is filed under the bare code, whichever link brought it in.
    EXPECT_TRUE(store->HasKey("SharedBoard_" + code + "_besttime")) << c.level;
    // All three keys are looked for after each case, so a board must not unlock anything in
    // another mode either.
    for (const char* unlock : {"InvertLevel2", "FlipLevel2", "FlipLevel1_besttime"})
      EXPECT_FALSE(store->HasKey(unlock)) << c.level << " " << unlock;
  }
}

TEST_F(SharedBoardRun, TheDesktopsQuiltraLinkIsTheOnlyArgumentItTakes) {
  const fs::path script = dir / "link.qts";
  std::ofstream(script) << "frames 3\nexpect @LevelText text \"Shared board\"\n";
  const std::string data = " --data-dir " + (dir / "link").string() + " --fresh";
  const Outcome link = Quiltra("quiltra:" + LevelCode("Invert/7") + " --headless --script " +
                               script.string() + data);
  EXPECT_EQ(link.code, 0) << link.out;
  // Script and data folder are the same as before, so only the first argument can explain the
  // different exit code.
  const Outcome other = Quiltra("notalink --headless --script " + script.string() + data);
  EXPECT_EQ(other.code, 2) << other.out;
  EXPECT_NE(other.out.find("must be a quiltra: link"), std::string::npos) << other.out;
}

TEST_F(SharedBoardRun, ALinkOpenedWhileTheGameRunsIsHandedToIt) {
  const std::string code = LevelCode("Invert/7");
  const fs::path data = dir / "running";
  const fs::path script = dir / "running.qts";
  {
    // This test holds the folder as the running copy does.
    engine::ProfileLock running = engine::ProfileLock::Take(data.string());
    // Without the lock really held, the next run would find the folder free and the test would
    // prove nothing about handing over.
    ASSERT_EQ(running.state(), engine::ProfileLock::State::Held);
    std::ofstream(script) << "frames 1\n";
    const Outcome second = Quiltra("quiltra:" + code + " --headless --script " + script.string() +
                                   " --data-dir " + data.string());
    EXPECT_EQ(second.code, 4) << second.out;
    EXPECT_NE(second.out.find("the board is handed to it"), std::string::npos) << second.out;
    std::ifstream dropped(data / "board.link");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A missing file reads as empty text and fails the comparison, and the file must
    // hold the bare code without the quiltra: prefix.
    std::string text((std::istreambuf_iterator<char>(dropped)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, code);
  }
  // The running copy comes back to the foreground: the board opens (here: the next start, whose
  // first pause and return take it as well).
  std::ofstream(script) << "frames 3\nexpect @LevelText text \"Shared board\"\n";
  // The lock object was destroyed with the block above, so this start can take the folder. It is
  // given no link and no --fresh: the board can only come from what the second run left there.
  const Outcome next =
      Quiltra("--headless --script " + script.string() + " --data-dir " + data.string());
  EXPECT_EQ(next.code, 0) << next.out;
  EXPECT_FALSE(fs::exists(data / "board.link")) << "a handed board opens once";
}

TEST_F(SharedBoardRun, ADamagedCodeLeavesTheMenuWithOneMessage) {
  std::string code = LevelCode("Invert/7");
  // Changes one character for certain: an 'A' becomes 'B' and anything else becomes 'A'. The
  // length stays the same, so it is the checksum that has to catch it.
  code[8] = code[8] == 'A' ? 'B' : 'A';
  const Outcome run = Play("damaged", code,
                           "frames 3\n"
                           "expect @MainCanvas active\n"
                           "expect @Toast/Text text \"This board code is damaged or incomplete.\"\n"
                           "expect log \"refused (checksum\"\n"
                           "expect pref Coins 1000\n");
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out.find(code), std::string::npos) << "the outside text is not logged";
}

// The tiles of the board as a dump shows them: each tile's name and picture, in the dump's order.
std::string TilesOf(const fs::path& dump) {
  std::ifstream in(dump);
  std::string line, tiles;
  while (std::getline(in, line)) {
    if (line.find("/Board/Cell[") == std::string::npos) continue;
    // Each piece runs up to the next space. If none follows, the count wraps to a huge number and
    // substr stops at the line's end.
    const size_t name = line.find("/Board/Cell["), image = line.find("image=");
    if (image == std::string::npos) continue;
    tiles += line.substr(name, line.find(' ', name) - name) + " " +
             line.substr(image, line.find(' ', image) - image) + "\n";
  }
  return tiles;
}

// The code a result card's share button put in the link, from the log.
std::string SharedCodeIn(const std::string& out) {
  const std::string mark = "#play=";
  const size_t at = out.find(mark);
  if (at == std::string::npos) return {};
  const size_t from = at + mark.size();
  // The link ends at a space or a line's end; with neither, the rest of the text is taken.
  return out.substr(from, out.find_first_of(" \n", from) - from);
}

TEST_F(SharedBoardRun, TheShareButtonsCodeIsTheBoardPlayed) {
  // A light-out level shares the code its file gives.
  const fs::path lightScript = dir / "share-level.qts";
  std::ofstream(lightScript) << "pref int FirstDownload 1\npref int LightOutRulesSeen 1\n"
                                "load Main\nframes 2\n"
                                "tap @LightOutButton\nwait 0.5\ntap @Content/1\nwait 1\nsolve\n"
                                "wait 1.2\ntap @GameOverCanvas/Card/ShareButton\nframes 2\n"
                                "expect @Toast/Text text \"Copied to the clipboard\"\n";
  const Outcome level = Quiltra("--headless --script " + lightScript.string() + " --data-dir " +
                                (dir / "share-level").string() + " --fresh");
  EXPECT_EQ(level.code, 0) << level.out;
  // Content/1 in the menu is level file Invert/1, so both ways of making a code must agree to the
  // character.
  EXPECT_EQ(SharedCodeIn(level.out), LevelCode("Invert/1")) << level.out;

  // A Normal board shares its start: played from the code, the same tiles in the same colours.
  const fs::path normalScript = dir / "share-normal.qts";
  // The dump comes before the solve, because solving changes the tiles and the start is what must
  // match.
  std::ofstream(normalScript) << "pref int FirstDownload 1\nload Main\nframes 2\n"
                                 "tap @ColorFlipButton\nwait 0.3\ntap @NormalButton\nframes 3\n"
                                 "tap @Size5\nframes 2\ndump " +
                                     (dir / "first.txt").string() +
                                     "\nsolve\nwait 3\n"
                                     "tap @ColorFlipGameOver/Card/ShareButton\nframes 2\n";
  // Seed 11 here against the 5 that Play uses, so equal tiles must come from the code and not from
  // equal seeds.
  const Outcome normal = Quiltra("--headless --script " + normalScript.string() + " --data-dir " +
                                 (dir / "share-normal").string() + " --seed 11 --fresh");
  EXPECT_EQ(normal.code, 0) << normal.out;
  const std::string code = SharedCodeIn(normal.out);
  ASSERT_FALSE(code.empty()) << normal.out;
  const Outcome again = Play("share-again", code,
                             "frames 3\nexpect @LevelText text \"Shared board\"\ndump " +
                                 (dir / "again.txt").string() + "\n");
  EXPECT_EQ(again.code, 0) << again.out;
  const std::string first = TilesOf(dir / "first.txt");
  // Two missing dumps would compare as equal empty texts. Finding the last cell of a 5 x 5 board,
  // counted from 0, shows that the whole board was read.
  EXPECT_NE(first.find("Cell[4,4]"), std::string::npos) << first;
  EXPECT_EQ(TilesOf(dir / "again.txt"), first);
}

TEST_F(SharedBoardRun, ShowFewestReplaysTheSolversPressesFromTheStartAndCanBeSkipped) {
  // The shipped light-out levels' first star limit is 2 s a press at the fewest.
  const Outcome read =
      Quiltra("--read-level " + std::string(QUILTRA_RESOURCES) + "/TextFiles/Invert/20.txt");
  ASSERT_EQ(read.code, 0) << read.out;
  const size_t stars = read.out.find("stars ");
  ASSERT_NE(stars, std::string::npos) << read.out;
  // The 6 skips "stars " and stoi stops after the first number: a limit of 24 would give 12
  // presses.
  const int fewest = std::stoi(read.out.substr(stars + 6)) / 2;
  // The script looks at the counts 1 and 2 while the replay is still under way, so there must be
  // presses left after them.
  ASSERT_GT(fewest, 3);
  const std::string all = std::to_string(fewest);
  // The second look comes at 0.6 + 0.34 = 0.94 s. The long wait uses whole division: for 12
  // presses it is 12 / 3 + 1 = 5 s, while the ten left need about 3.3 s. It covers the remaining
  // presses with at least a second over for any count.
  const Outcome run = Play(
      "replay", LevelCode("Invert/20"),
      "frames 2\nsolve\nwait 1\nexpect @GameOverCanvas active\n"
      "tap @ShowFewestButton\nexpect @GameOverCanvas inactive\nexpect @ReplayBar active\n"
      "expect @ReplayBar/Count text \"0 / " +
          all +
          "\"\n"
          "expect log \"fewest replay: " +
          all +
          " presses\"\n"
          // The start stands a moment, then a press each third of a second, a hand on the tile.
          "wait 0.6\nexpect @ReplayBar/Count text \"1 / " +
          all +
          "\"\nexpect @ReplayHand active\n"
          "wait 0.34\nexpect @ReplayBar/Count text \"2 / " +
          all +
          "\"\n"
          "wait " +
          std::to_string(fewest / 3 + 1) +
          "\n"
          "expect @ReplayBar inactive\nexpect @ReplayHand inactive\nexpect @GameOverCanvas active\n"
          "expect log \"fewest replay: done, the board is lit\"\n"
          // Again, skipped after its first press: every press at once, the card back.
          "tap @ShowFewestButton\nwait 0.6\ntap @SkipReplayButton\n"
          "expect @GameOverCanvas active\nexpect @ReplayBar/Count text \"" +
          all + " / " + all +
          "\"\nexpect log \"fewest replay: done, the board is lit\"\nexpect pref Coins 1000\n");
  EXPECT_EQ(run.code, 0) << run.out;
}

// The codes of the day's boards as the menu logs them, on a clock held at `when`.
std::string DailyBoardsAt(SharedBoardRun& test, const std::string& name, const std::string& when) {
  // The zone is fixed so that the local day does not depend on the machine running the test.
  const std::string script = "pref int FirstDownload 1\nclock zone Europe/Paris\nclock set " +
                             when + "\nload Main\nframes 2\nexpect @DailyPuzzle active\n";
  const fs::path file = test.dir / (name + ".qts");
  std::ofstream(file) << script;
  // The seed is the name's length, so the names day-a, day-again and day-next run with seeds 5, 9
  // and 8.
  const Outcome run =
      Quiltra("--headless --script " + file.string() + " --data-dir " + (test.dir / name).string() +
              " --seed " + std::to_string(name.size()) + " --fresh");
  EXPECT_EQ(run.code, 0) << run.out;
  // The last menu's line: the one after the clock was set.
  const std::string mark = "daily puzzle of ";
  const size_t at = run.out.rfind(mark);
  if (at == std::string::npos) return {};
  return run.out.substr(at, run.out.find('\n', at) - at);
}

TEST_F(SharedBoardRun, TheDaysBoardsComeFromTheDateAlone) {
  const std::string first = DailyBoardsAt(*this, "day-a", "2027-03-10T09:00:00+01:00");
  const std::string again = DailyBoardsAt(*this, "day-again", "2027-03-10T23:30:00+01:00");
  // One hour after the run before, and still 10 March in UTC (22:30 and 23:30), so only a change
  // of day at local midnight passes.
  const std::string next = DailyBoardsAt(*this, "day-next", "2027-03-11T00:30:00+01:00");
  ASSERT_NE(first.find("daily puzzle of 2027-03-10: picture"), std::string::npos) << first;
  EXPECT_EQ(again, first) << "another run, another seed, the same local day";
  ASSERT_NE(next.find("daily puzzle of 2027-03-11"), std::string::npos) << next;
  // "daily puzzle of ", the date and the colon make 27 characters. Without cutting them off, the
  // dates alone would make the two lines differ.
  EXPECT_NE(next.substr(27), first.substr(27)) << "the next day has other boards";
}

}  // namespace
