// Level files as board codes.
#include "src/board/levelfile/LevelCode.h"

#include <filesystem>

#include "src/board/levelfile/ReadLevelCommand.h"

using boardcode::BoardKind;
using boardcode::SharedBoard;

// Converts between level files and shared boards. For the command, the folder's name picks the
// kind, ReadLevelFileFor parses the file, BoardOfLevel builds and checks the board, and its code
// is printed; the first step that fails ends the run with 1. LevelOfBoard copies the same fields
// back.
std::optional<BoardKind> KindOfFolder(std::string_view folder) {
  if (folder == "PatternFlip") return BoardKind::Picture;
  if (folder == "Invert") return BoardKind::LightOut;
  return std::nullopt;
}

LevelBoard BoardOfLevel(const LevelData& level, BoardKind kind) {
  LevelBoard result;
  if (kind == BoardKind::Normal) {
    result.error = "a level file holds a picture or a light-out level, not a Normal board";
    return result;
  }
  SharedBoard board;
  board.kind = kind;
  board.rows = level.rows;
  board.cols = level.cols;
  board.star1 = level.star1;
  board.star2 = level.star2;
  board.star3 = level.star3;
  board.cells = level.values;
  if (kind == BoardKind::LightOut) {
    // Done before the check below, so that BoardProblem judges the cells as they will be encoded:
    // a row 0,3,1 becomes 0,1,1.
    for (auto& row : board.cells)
      for (int& v : row) v = v != 0 ? 1 : 0;
  }
  if (std::string problem = boardcode::BoardProblem(board); !problem.empty()) {
    result.error = problem;
    return result;
  }
  result.board = std::move(board);
  return result;
}

LevelData LevelOfBoard(const SharedBoard& board) {
  LevelData level;
  level.rows = board.rows;
  level.cols = board.cols;
  level.star1 = board.star1;
  level.star2 = board.star2;
  level.star3 = board.star3;
  level.values = board.cells;
  return level;
}

int RunLevelCodeCommand(const std::string& path, std::ostream& out, std::ostream& err) {
  // Only the last folder counts: "levels/Invert/7.txt" gives "Invert", while a bare "7.txt" gives
  // an empty name and is refused before the file is opened.
  const std::string folder = std::filesystem::path(path).parent_path().filename().string();
  const std::optional<BoardKind> kind = KindOfFolder(folder);
  if (!kind) {
    err << "level file " << path
        << " is not in a PatternFlip or Invert folder, so its game is unknown\n";
    return 1;
  }
  const std::optional<LevelData> level = ReadLevelFileFor(path, err);
  // ReadLevelFileFor has already written the reason to err.
  if (!level) return 1;
  const LevelBoard board = BoardOfLevel(*level, *kind);
  if (!board.board) {
    err << "level file " << path << " has no code: " << board.error << "\n";
    return 1;
  }
  out << boardcode::Encode(*board.board) << "\n";
  return 0;
}
