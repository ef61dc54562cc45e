// quiltra --read-level FILE: shows a level file exactly as the boards will read it.
#include "src/board/levelfile/ReadLevelCommand.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "src/board/levelfile/LevelFile.h"

// Reads a level file in two stages, the raw bytes and then the parse, and prints the parsed level.
// ReadLevelFileFor joins the stages and writes the reason for any failure to err, so its callers
// need only return 1.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& problem) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    // A folder's path is reported as not a regular file, a mistyped one as missing.
    problem = std::filesystem::exists(path, ec) ? "is not a regular file" : "does not exist";
    return false;
  }
  // Binary mode keeps CRLF line ends as they are, so the parser sees the file's exact bytes on
  // every platform.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot be opened";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    problem = "cannot be read";
    return false;
  }
  return true;
}

namespace {

void PrintLevel(const LevelData& level, std::ostream& out) {
  out << "rows " << level.rows << "\n";
  out << "cols " << level.cols << "\n";
  out << "stars " << FormatStarLimit(level.star1) << " " << FormatStarLimit(level.star2) << " "
      << FormatStarLimit(level.star3) << "\n";
  for (const std::vector<int>& row : level.values) {
    // The comma goes before each value but the first, so a row prints as 1,0,2 with none at the
    // end.
    for (size_t c = 0; c < row.size(); ++c) out << (c > 0 ? "," : "") << row[c];
    out << "\n";
  }
}

}  // namespace

std::optional<LevelData> ReadLevelFileFor(const std::string& path, std::ostream& err) {
  std::string text;
  std::string problem;
  if (!ReadWholeFile(path, text, problem)) {
    err << "level file " << path << " " << problem << "\n";
    return std::nullopt;
  }
  LevelReadResult result = ParseLevelText(text);
  if (!result.ok) {
    err << "level file " << path << " is malformed: " << result.error << "\n";
    return std::nullopt;
  }
  // A member of a local is not moved on return by itself; the explicit move spares a copy of the
  // value table.
  return std::move(result.level);
}

int RunReadLevelCommand(const std::string& path, std::ostream& out, std::ostream& err) {
  const std::optional<LevelData> level = ReadLevelFileFor(path, err);
  if (!level) return 1;
  PrintLevel(*level, out);
  return 0;
}
