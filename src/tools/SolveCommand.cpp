// The level author's solver command: reads a level file, prints its press plan.
#include "src/tools/SolveCommand.h"

#include <charconv>
#include <optional>
#include <system_error>

#include "src/board/levelfile/LevelFile.h"
#include "src/board/levelfile/ReadLevelCommand.h"
#include "src/tools/rules/PressPlan.h"

namespace {

// The whole text as a decimal number, or none: "4x", "" and "1e3" are not numbers.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // Parsing stops at the first character that does not fit, so "4x" ends early and fails the end
  // test, while a number too large for int comes back as an error. A leading minus is accepted:
  // "-3" gives -3.
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

int RunSolveCommand(const std::string& path, const std::string& states, const std::string& goal,
                    std::ostream& out, std::ostream& err) {
  // The options are checked before the file is opened, so a mistyped one is reported without
  // reading the level.
  if (states.empty()) {
    err << "--solve needs --states K: how many states a tile cycles through\n";
    return 2;
  }
  const std::optional<int> k = WholeNumber(states);
  if (!k) {
    err << "--states needs a whole number of tile states, not \"" << states << "\"\n";
    return 2;
  }
  const std::optional<int> g = WholeNumber(goal);
  if (!g) {
    err << "--goal needs a whole number, the state every tile should reach, not \"" << goal
        << "\"\n";
    return 2;
  }
  const std::optional<LevelData> level = ReadLevelFileFor(path, err);
  if (!level) return 2;
  const tools::PressPlan plan = tools::PlanPresses(level->values, *k, *g);
  // A refusal means the question itself could not be taken. A plan that is merely unreachable
  // passes on to the output below and still returns 0.
  if (!plan.refusal.empty()) {
    err << "level file " << path << " cannot be solved as asked: " << plan.refusal << "\n";
    return 2;
  }
  out << "rows " << plan.rows << "\ncols " << plan.cols << "\nstates " << *k << " goal " << *g
      << "\n"
      << tools::PlanText(plan);
  return 0;
}
