// Press plans for level authors: the plan of a level's values with any number of states, how it
// prints, and quiltra --solve's answers and exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "src/tools/SolveCommand.h"
#include "src/tools/rules/PressPlan.h"

namespace {

namespace fs = std::filesystem;
using Values = std::vector<std::vector<int>>;

// The states after the presses, played tile by tile: a press moves its tile and the four beside it
// one state on (holes too, unseen).
std::vector<int> Play(const Values& values, int states, const std::vector<int>& presses) {
  const int rows = static_cast<int>(values.size());
  const int cols = static_cast<int>(values[0].size());
  std::vector<int> state(rows * cols);
  // Digit v starts in state v - 1. The max keeps a hole, digit 0, at state 0 instead of -1.
  for (int t = 0; t < rows * cols; ++t) state[t] = std::max(values[t / cols][t % cols] - 1, 0);
  // Each pair is a column step, then a row step.
  const int offsets[5][2] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int t = 0; t < rows * cols; ++t) {
    for (const auto& o : offsets) {
      const int c = t % cols + o[0];
      const int r = t / cols + o[1];
      if (c >= 0 && c < cols && r >= 0 && r < rows) {
        // All presses of a tile are added at once, which is the same as playing them one by one
        // because only the sum modulo the number of states counts. In state 2 of 4, three presses
        // give (2 + 3) % 4 = 1.
        state[c + cols * r] = (state[c + cols * r] + presses[t]) % states;
      }
    }
  }
  return state;
}

bool Lands(const Values& values, int states, int goal, const std::vector<int>& presses) {
  const std::vector<int> state = Play(values, states, presses);
  for (std::size_t t = 0; t < state.size(); ++t) {
    const bool hole = values[t / values[0].size()][t % values[0].size()] == 0;
    // A hole's state is ignored, but it must not be pressed; a tile must stand exactly on the
    // goal.
    if (hole ? presses[t] != 0 : state[t] != goal) return false;
  }
  return true;
}

// The fewest presses that land every tile on the goal, by trying every plan; none when no plan
// does.
std::optional<long long> FewestByTrying(const Values& values, int states, int goal) {
  // The search tries states to the power of tiles, so boards must stay tiny. The costliest case
  // below, six tiles with nine states, already takes 531441 plans.
  const std::size_t tiles = values.size() * values[0].size();
  std::vector<int> presses(tiles, 0);
  std::optional<long long> best;
  while (true) {
    if (Lands(values, states, goal, presses)) {
      long long total = 0;
      for (int p : presses) total += p;
      if (!best || total < *best) best = total;
    }
    // The plan is counted up like a number whose digits run from 0 to states - 1, lowest tile
    // first. With three states, presses {2, 0} become {0, 1}: the first digit wraps and carries
    // into the next.
    std::size_t t = 0;
    for (; t < tiles; ++t) {
      // Holes are skipped, so their count stays 0 and Lands never turns a plan down because of
      // them.
      if (values[t / values[0].size()][t % values[0].size()] == 0) continue;
      if (++presses[t] < states) break;
      presses[t] = 0;
    }
    // The carry ran past the last tile, so every plan has been tried. The result is empty if none
    // of them landed.
    if (t == tiles) return best;
  }
}

TEST(PressPlan, FindsTheFewestPressesOrSaysUnreachable) {
  struct Case {
    Values values;
    int states, goal;
  };
  // Digits are starting states plus one, 0 a hole; composite numbers of states among them.
  const Case cases[] = {
      {{{1}}, 2, 1},
      {{{1, 1}, {1, 1}}, 2, 1},
      {{{1, 2}}, 2, 1},  // a press moves both tiles: they never agree
      {{{1, 0, 1}}, 3, 2},
      {{{1, 1, 1}, {1, 0, 1}}, 4, 1},
      {{{2, 1, 3}, {4, 1, 1}}, 4, 3},
      {{{1, 1}, {1, 1}, {1, 1}}, 6, 1},
      {{{1, 3, 1}, {5, 1, 0}}, 6, 5},
      {{{1, 2}, {3, 4}}, 8, 7},
      {{{9, 1, 1}, {1, 1, 9}}, 9, 0},
      {{{1, 1, 1, 1}}, 10, 3},
      {{{1, 2, 3}, {0, 4, 5}}, 12, 6},
  };
  // Counted so that the test fails if no case goes through the unreachable branch.
  int unreachable = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.states) + " states, goal " + std::to_string(c.goal));
    const tools::PressPlan plan = tools::PlanPresses(c.values, c.states, c.goal);
    ASSERT_EQ(plan.refusal, "");
    // The answer found by plain search is the yardstick for the planner.
    const std::optional<long long> fewest = FewestByTrying(c.values, c.states, c.goal);
    ASSERT_EQ(plan.reachable, fewest.has_value());
    if (!plan.reachable) {
      ++unreachable;
      EXPECT_EQ(tools::PlanText(plan), "unreachable\n");
      continue;
    }
    EXPECT_TRUE(Lands(c.values, c.states, c.goal, plan.presses));
    // Totals are compared, not the plans themselves, since different plans may share the lowest
    // total. Lands checks separately that this plan works.
    EXPECT_EQ(plan.total, *fewest);
    EXPECT_TRUE(plan.fewest);
  }
  EXPECT_GT(unreachable, 0);
}

TEST(PressPlan, RefusesStatesGoalsAndValuesItCannotTake) {
  struct Case {
    Values values;
    int states, goal;
    const char* reason;
  };
  // 41 x 40 is 1640 tiles, just over the limit of 1600.
  const Values big(41, std::vector<int>(40, 1));
  const Case cases[] = {
      {{{1}}, 1, 0, "a tile needs 2 to 46340 states"},
      {{{1}}, 0, 0, "a tile needs 2 to 46340 states"},
      {{{1}}, 46341, 1, "a tile needs 2 to 46340 states"},
      {{{1}}, 3, 3, "goal state 3 is not one of the states 0 to 2"},
      {{{1}}, 3, -1, "goal state -1 is not one of the states 0 to 2"},
      {{{1, 4}}, 3, 1, "row 1, column 2 holds 4: a tile starting in state 3 needs more than 3"},
      {big, 2, 1, "a 41 x 40 board is more than the 1600 tiles"},
  };
  for (const Case& c : cases) {
    const tools::PressPlan plan = tools::PlanPresses(c.values, c.states, c.goal);
    // The reason may stand anywhere in the refusal, so text around it is free to change.
    EXPECT_NE(plan.refusal.find(c.reason), std::string::npos) << plan.refusal;
    EXPECT_FALSE(plan.reachable) << c.reason;
  }
}

TEST(PressPlan, TextShowsHolesAlignsCountsAndSaysWhetherProven) {
  // The plan is filled in by hand, so only the printing is tested and no solver runs.
  tools::PressPlan plan;
  plan.reachable = true;
  plan.rows = 2;
  plan.cols = 3;
  // Holes and presses are flat lists, row by row: index 1 is row 1, column 2, and prints as a dot
  // whatever its count.
  plan.holes = {false, true, false, false, false, false};
  plan.presses = {10, 0, 3, 0, 11, 1};
  plan.total = 25;
  plan.fewest = false;
  EXPECT_EQ(tools::PlanText(plan), "10  .  3\n 0 11  1\ntotal 25 not proven fewest\n");
  plan.fewest = true;
  // With no count above 9 the columns shrink to one character. Before, the 10 and 11 made every
  // entry two wide.
  plan.presses = {1, 0, 3, 0, 2, 1};
  plan.total = 7;
  EXPECT_EQ(tools::PlanText(plan), "1 . 3\n0 2 1\ntotal 7 fewest\n");
}

TEST(PressPlan, ManyFreePressesLeaveTheFewestUnproven) {
  // 19 x 19 light out with four states: more press combinations change nothing than are tried.
  engine::Log::SetQuiet(true);
  const Values values(19, std::vector<int>(19, 1));
  const tools::PressPlan plan = tools::PlanPresses(values, 4, 1);
  ASSERT_TRUE(plan.reachable);
  // The plan still has to land every tile; only the claim that it is the shortest is given up.
  EXPECT_TRUE(Lands(values, 4, 1, plan.presses));
  EXPECT_FALSE(plan.fewest);
  EXPECT_NE(tools::PlanText(plan).find("not proven fewest"), std::string::npos);
}

// Gives each test a scratch folder and two text streams in place of standard output and error, so
// the command can be run and its answers read within the test.
class SolveCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run side by side out of each other's folders.
    dir_ = fs::temp_directory_path() /
           ("quiltra-solve-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& content) {
    const fs::path path = dir_ / name;
    // Binary mode writes the line ends exactly as given. The unnamed stream closes at the end of
    // the statement, so the file is complete before the command reads it.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // States and goal are passed as text because the command does the parsing, and bad text is part
  // of what is tested.
  int Run(const std::string& path, const std::string& states, const std::string& goal = "1") {
    // Emptied on each run, so a test that runs the command several times sees only the latest
    // output.
    out_.str("");
    err_.str("");
    return RunSolveCommand(path, states, goal, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(SolveCommand, PrintsThePlanOrUnreachableAndExitsZero) {
  // Every tile starts in state 0 and must reach 1. Pressing the top right tile moves it and the
  // one below; pressing the bottom left moves it, the one above and the one to its right. That is
  // all five tiles once each, in 2 presses.
  const std::string level = Write("1.txt", "ROWS 2\r\nCOLS 3\r\nSTARS 2/3/5\r\n1,0,1 \n1,1,1 \n");
  EXPECT_EQ(Run(level, "2"), 0) << err_.str();
  EXPECT_EQ(out_.str(), "rows 2\ncols 3\nstates 2 goal 1\n0 . 1\n1 0 0\ntotal 2 fewest\n");
  EXPECT_EQ(err_.str(), "");
  // Tiles 1 and 2 start one state apart and every press moves both.
  EXPECT_EQ(Run(Write("2.txt", "ROWS 1\nCOLS 2\n1,2 \n"), "2", "0"), 0) << err_.str();
  EXPECT_EQ(out_.str(), "rows 1\ncols 2\nstates 2 goal 0\nunreachable\n");
}

TEST_F(SolveCommand, BadFilesStatesAndGoalsExitTwoWithTheReason) {
  // Digit 3 starts in state 2, so this level needs at least three states.
  const std::string level = Write("1.txt", "ROWS 1\nCOLS 2\n1,3 \n");
  struct Case {
    std::string path, states, goal;
    const char* reason;
  };
  const Case cases[] = {
      {(dir_ / "missing.txt").string(), "2", "1", "does not exist"},
      {dir_.string(), "2", "1", "is not a regular file"},
      {Write("bad.txt", "ROWS 99999\nCOLS 3\n1,2,3\n"), "2", "1", "is malformed"},
      {level, "", "1", "--solve needs --states K"},
      {level, "four", "1", "--states needs a whole number"},
      {level, "4x", "1", "--states needs a whole number"},
      {level, "1", "0", "a tile needs 2 to 46340 states"},
      {level, "4", "", "--goal needs a whole number"},
      {level, "4", "4", "goal state 4 is not one of the states 0 to 3"},
      {level, "2", "1", "holds 3: a tile starting in state 2 needs more than 2 states"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.path, c.states, c.goal), 2) << c.reason;
    EXPECT_NE(err_.str().find(c.reason), std::string::npos) << err_.str();
    // A refused run must leave the output stream empty, so that no half-printed plan can be taken
    // for an answer.
    EXPECT_EQ(out_.str(), "") << c.reason;
  }
  // The same file is accepted with three states, so the last refusal above was about the number of
  // states and not the file. The tiles start two states apart and every press moves both, so no
  // plan exists, yet the exit code is still 0.
  EXPECT_EQ(Run(level, "3"), 0) << err_.str();
}

}  // namespace
