// libFuzzer target for the level reader: no input may crash it, and what it accepts must be sound.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/log/Log.h"
#include "src/board/levelfile/LevelFile.h"

namespace {

// The abort is what libFuzzer sees as a crash, so it saves the input that broke the rule.
void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "level reader invariant broken: %s\n", what);
  std::abort();
}

// Ties the table to its stated size: a level with 3 rows and 4 columns must hold three vectors of
// four values, so code that indexes by rows and cols stays inside them.
void CheckShape(const LevelData& level) {
  Check(level.rows >= kLevelMinSize && level.rows <= kLevelMaxSize, "rows in range");
  Check(level.cols >= kLevelMinSize && level.cols <= kLevelMaxSize, "cols in range");
  Check(level.values.size() == static_cast<size_t>(level.rows), "one table row per ROWS");
  for (const std::vector<int>& row : level.values) {
    Check(row.size() == static_cast<size_t>(level.cols), "COLS values per row");
    for (int value : row) Check(value >= 0 && value <= 9, "values are single digits");
  }
}

void CheckSame(const LevelData& a, const LevelData& b) {
  Check(a.rows == b.rows && a.cols == b.cols, "size survives a write and read");
  Check(a.star1 == b.star1 && a.star2 == b.star2 && a.star3 == b.star3, "star limits survive");
  Check(a.values == b.values, "values survive");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fuzzer's buffer has no closing zero, so the reader has to go by the length of the view.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const LevelReadResult result = ParseLevelText(text);
  if (!result.ok) {
    Check(!result.error.empty(), "a rejection says why");
    // A rejected text is a good outcome as long as it has a message; the level is not looked at.
    return 0;
  }
  Check(result.error.empty(), "an accepted level has no error");
  CheckShape(result.level);
  Check(FlipVertically(result.level).size() == result.level.values.size(), "flip keeps the rows");
  // The written text is compared through a second parse, not with the input, which may be laid out
  // differently from what the writer makes. Both line endings must read back to the same level.
  for (const char* ending : {"\n", "\r\n"}) {
    const LevelReadResult again = ParseLevelText(WriteLevelText(result.level, ending));
    Check(again.ok, "a written level reads back");
    CheckSame(again.level, result.level);
  }
  return 0;
}
