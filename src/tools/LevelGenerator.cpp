// The level editor's grid: cells, the level file writer and reader, and picture requests.
#include "src/tools/LevelGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Collider.h"
#include "src/lightout/GridCentre.h"
#include "src/tools/LevelEditorCell.h"
#include "src/tools/ScreenshotCapture.h"
#include "src/tools/rules/EditorRules.h"

using engine::Object;
using engine::Vec2;

namespace {

// A positive decimal number with no sign or leading zero: the only picture names made.
bool IsLevelNumber(const std::string& text) {
  // At most nine digits pass, so the number fits a 32-bit int. "12" passes; "", "0", "007" and
  // "3/4" do not, and since only digits pass, the name cannot add a folder to the picture's path.
  return !text.empty() && text.size() < 10 && text[0] != '0' &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Replaces the file only once the new text is completely on disk, so a failed write never leaves
// half a level behind.
bool ReplaceFile(const std::string& path, const std::string& text) {
  namespace fs = std::filesystem;
  // The error_code overloads report file system trouble as a value instead of throwing. A folder
  // that could not be made is not tested here: opening the stream inside it then fails, and the
  // test after close catches that.
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  // The temporary file sits beside its target, so the rename stays within one folder and does not
  // have to cross file systems.
  std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may reach the disk only on closing, so the stream is tested after close; a
    // test right after the output could miss a full disk.
    out.close();
    if (!out) {
      fs::remove(partial, ec);
      return false;
    }
  }
  fs::rename(partial, path, ec);
  if (ec) fs::remove(partial, ec);
  return !ec;
}

}  // namespace

// Fills only tables that are still empty, so a grid built before this runs is kept. A negative
// rows or cols counts as 0, because converting it to size_t would ask for an enormous vector.
void LevelGenerator::Start() {
  if (gridUnitList.empty()) {
    gridUnitList.assign(size_t(std::max(rows, 0)), {});
    for (auto& line : gridUnitList) line.resize(size_t(std::max(cols, 0)));
  }
  if (levelArr.empty()) {
    levelArr.assign(size_t(std::max(rows, 0)), std::vector<int>(size_t(std::max(cols, 0)), 0));
  }
  filePath = outputFolder.empty() ? engine().resources().root() + "/Sprites/" : outputFolder;
  // PicturePath joins the folder name straight onto filePath, so the separator has to be there
  // already.
  if (filePath.back() != '/') filePath += '/';
}

void LevelGenerator::GenerateGrid() {
  // Cells are matched to places by name only: cells of an earlier grid would shadow the new ones.
  ClearBoard();
  BuildCells(false);
  // Centring comes after BuildCells, which sets the board's scale: the backing is sized from that
  // scale, and the cells must exist to be moved.
  SetGridAtCenter();
  Changed();
}

// Lays the cells out in row order, with values from levelPatternArr when fromFile is set. Without
// a template it stops early and leaves one empty line per row in gridUnitList.
void LevelGenerator::BuildCells(bool fromFile) {
  gridUnitList.assign(size_t(std::max(rows, 0)), {});
  if (!cellPrefab) {
    engine::Log::Error("level editor: the board has no cell template");
    return;
  }
  // The scale has to be set before the anchor is converted, since ToBoardLocal goes through the
  // board's matrix and a later change of scale would shift the result.
  FitToBox();
  const Object* anchorObject = gridPosition.get();
  Vec2 anchor = anchorObject ? ToBoardLocal(anchorObject->WorldPosition()) : Vec2{};
  int k = 0;
  for (int row = 0; row < rows; ++row) {
    gridUnitList[size_t(row)].resize(size_t(std::max(cols, 0)));
    std::string readRow;
    for (int column = 0; column < cols; ++column) {
      Object& clone = Object::Instantiate(*cellPrefab, object());
      // Rows go down the screen, so y falls as row grows: with spacing 1.1, row 2, column 3 lies
      // at the anchor plus (3.3, -2.2).
      clone.transform.position = anchor + Vec2{spacing * float(column), -spacing * float(row)};
      clone.transform.rotation = 0;
      engine::BoxCollider* box = clone.Get<engine::BoxCollider>();
      if (!box) box = &clone.Add<engine::BoxCollider>();
      box->size = {1, 1};
      // CellValues counts in this same row order to find the cells again, so the name and the loop
      // order must change together with it.
      clone.name = "Cell " + std::to_string(k++);
      gridUnitList[size_t(row)][size_t(column)] = &clone;
      if (!fromFile) continue;
      LevelEditorCell* cell = clone.Get<LevelEditorCell>();
      if (!cell) cell = &clone.Add<LevelEditorCell>();
      int value = 0;
      // A table smaller than the grid is allowed: places it does not cover get 0.
      if (size_t(row) < levelPatternArr.size() &&
          size_t(column) < levelPatternArr[size_t(row)].size()) {
        value = levelPatternArr[size_t(row)][size_t(column)];
      }
      readRow += (column ? "," : "") + std::to_string(value);
      // The flag goes with the number: StartingCellValue keeps a number marked as read, but turns
      // an unmarked one into 1 in both level modes.
      cell->isRead = true;
      cell->no = value;
    }
    if (fromFile) engine::Log::Info(fmt::format("read row {}: {}", row, readRow));
  }
}

// Scales the board so the whole grid fits fitSize. The negated comparisons also catch NaN; in such
// a case the present scale stays as it is.
void LevelGenerator::FitToBox() {
  if (!(fitSize.x > 0) || !(fitSize.y > 0)) return;
  Vec2 tile{1, 1};
  if (cellPrefab && cellPrefab->transform.size.x > 0) tile = cellPrefab->transform.size;
  // Spacing runs between centres, so n cells span n - 1 gaps plus one tile: six columns at 1.1
  // with a tile of 1 take 5 x 1.1 + 1 = 6.5. A box 3.25 wide then gives a scale of 0.5, if the
  // height allows it.
  Vec2 extent{spacing * float(std::max(0, cols - 1)) + tile.x,
              spacing * float(std::max(0, rows - 1)) + tile.y};
  float fit = std::min({fitSize.x / extent.x, fitSize.y / extent.y, maxFitScale});
  object().transform.scale = {fit, fit};
}

Vec2 LevelGenerator::ToBoardLocal(Vec2 world) const {
  // If the matrix gives no inverse result, the world point is used unchanged.
  return object().WorldMatrix().Unapply(world).value_or(world);
}

void LevelGenerator::SetGridAtCenter() {
  const Object* anchorObject = gridPosition.get();
  CentreGridOn(gridUnitList, rows, cols,
               anchorObject ? ToBoardLocal(anchorObject->WorldPosition()) : Vec2{});
  // The backing is placed last because it reads the scale that the cells were laid out with.
  PlaceBacking();
}

void LevelGenerator::ClearBoard() {
  object().DestroyChildren();
  gridUnitList.clear();
}

// Goes by cell names, not by gridUnitList, and always returns rows x cols values. In a grid of 2
// rows and 3 columns, "Cell 4" is row 1, column 1. A missing cell, or one without a
// LevelEditorCell, counts as 0.
std::vector<std::vector<int>> LevelGenerator::CellValues() const {
  std::vector<std::vector<int>> values(size_t(std::max(rows, 0)),
                                       std::vector<int>(size_t(std::max(cols, 0)), 0));
  int k = 0;
  for (auto& line : values) {
    for (int& value : line) {
      Object* cell = object().Find("Cell " + std::to_string(k++));
      const LevelEditorCell* editor = cell ? cell->Get<LevelEditorCell>() : nullptr;
      value = editor ? editor->no : 0;
    }
  }
  return values;
}

// Works for grids that could not be written too: an unsolvable light-out grid or an unknown mode
// simply keeps the default star limits. WriteRefusal makes the decision to refuse.
LevelData LevelGenerator::CurrentLevel(const std::string& mode) const {
  LevelData level;
  level.rows = rows;
  level.cols = cols;
  level.values = CellValues();
  tools::StarLimits stars;
  if (mode == tools::kPatternFolder) {
    stars = tools::PatternStarLimits(rows * cols);
  } else if (mode == tools::kInvertFolder) {
    tools::LightOutVerdict verdict = tools::JudgeLightOut(level.values);
    if (verdict.solvable) stars = tools::LightOutStarLimits(verdict.presses);
  }
  level.star1 = stars.star1;
  level.star2 = stars.star2;
  level.star3 = stars.star3;
  return level;
}

bool LevelGenerator::WriteTextFile(const std::string& textFolderName, int no) {
  // The target is checked before anything is collected, so a bad folder or number leaves levelArr
  // and the stars untouched.
  if (std::string why = tools::LevelTargetRefusal(textFolderName, no); !why.empty()) {
    SetStatus("Not written: " + why, true);
    return false;
  }
  LevelData level = CurrentLevel(textFolderName);
  // The table follows the grid: after reading a level of another size it would not fit.
  levelArr = level.values;
  if (std::string why = tools::WriteRefusal(textFolderName, level); !why.empty()) {
    SetStatus("Not written: " + why, true);
    return false;
  }
  // The stars are taken over only once the grid is accepted; a refused grid leaves the earlier
  // ones in place.
  star1 = level.star1;
  star2 = level.star2;
  star3 = level.star3;
  std::string file = tools::AuthoringFile(engine().resources().root(), textFolderName, no);
  if (!ReplaceFile(file, WriteLevelText(level))) {
    SetStatus("Not written: " + file + " cannot be written", true);
    return false;
  }
  SetStatus(fmt::format("Wrote {}/{}", textFolderName, no), false);
  engine::Log::Info("level editor: wrote " + file);
  return true;
}

// Every check comes before the first assignment to the grid's fields, so a level that is absent or
// malformed leaves the present grid and its values alone.
bool LevelGenerator::ArrayRead(const std::string& folder, int no) {
  if (std::string why = tools::LevelTargetRefusal(folder, no); !why.empty()) {
    SetStatus("Not read: " + why, true);
    return false;
  }
  std::string source = fmt::format("TextFiles/{}/{}", folder, no);
  std::optional<std::string> text = engine().resources().LoadText(source);
  if (!text) {
    SetStatus(fmt::format("Not read: there is no level {}/{}", folder, no), true);
    return false;
  }
  LevelReadResult read = LoadLevelText(*text, source);
  if (!read.ok) {
    SetStatus(fmt::format("Not read: {}/{}: {}", folder, no, read.error), true);
    return false;
  }
  // Size and values must be in place before GenerateReadGrid, because BuildCells loops over rows
  // and cols and looks up levelPatternArr.
  rows = read.level.rows;
  cols = read.level.cols;
  star1 = read.level.star1;
  star2 = read.level.star2;
  star3 = read.level.star3;
  levelPatternArr = read.level.values;
  GenerateReadGrid();
  SetStatus(fmt::format("Read {}/{}", folder, no), false);
  return true;
}

void LevelGenerator::GenerateReadGrid() {
  // Reading only shows the level: its picture is written when asked for (Picture), never over the
  // shipped one behind the player's back.
  ClearBoard();
  BuildCells(true);
  SetGridAtCenter();
  Changed();
}

void LevelGenerator::FrameCamera() {
  Object* camera = screenShotCam.get();
  if (!camera || rows < 1 || cols < 1) return;
  // Whole pixels a cell, as the target pictures are drawn, with the grid in the middle.
  int cell = std::max(1, std::min(res_x, res_y) / std::max(rows, cols));
  float boardScale = object().transform.scale.x;
  // The width that makes one step exactly cell pixels: with 102 pixels, spacing 1.1 and scale 1 it
  // is 512 x 1.1 / 102, about 5.52 world units.
  float framed = float(res_x) * spacing * boardScale / float(cell);
  camera->transform.size = {framed, framed * float(res_y) / float(res_x)};
  if (const Object* anchor = gridPosition.get()) camera->SetWorldPosition(anchor->WorldPosition());
}

void LevelGenerator::LockScreenshot(const std::string& folder, const std::string& name) {
  res_x = 512;
  res_y = 512;
  // The 1 is a number that passes, so this call tests the folder alone; the name has its own test.
  if (!tools::LevelTargetRefusal(folder, 1).empty() || !IsLevelNumber(name)) {
    SetStatus(fmt::format("No picture: \"{}\" / \"{}\" names no level", folder, name), true);
    return;
  }
  std::string picture = tools::PicturePath(filePath, folder, name);
  Object* holder = engine().FindObject("LevelEditorController");
  ScreenshotCapture* capture = holder ? holder->Get<ScreenshotCapture>() : nullptr;
  if (!capture) {
    engine::Log::Error("level editor: no ScreenshotCapture on \"LevelEditorController\"");
    return;
  }
  FrameCamera();
  // This only records the request. ScreenshotCapture takes the picture in a later frame, through
  // the camera framed above.
  capture->TakeHiResShot(512, 512, screenShotCam, picture);
}

// The number is not checked here; WriteRefusal turns down a pattern grid holding a colour out of
// range.
void LevelGenerator::SelectClr(int no) {
  clrNo = no;
  Changed();
}

void LevelGenerator::PlaceBacking() {
  Object* quilt = backing.get();
  if (!quilt) return;
  Vec2 tile{1, 1};
  if (cellPrefab && cellPrefab->transform.size.x > 0) tile = cellPrefab->transform.size;
  float boardScale = object().transform.scale.x;
  // The backing is not a child of the board, so the board's scale is applied by hand. Three
  // columns at 1.1 with a tile of 1 and scale 0.5 give 3.2 x 0.5 = 1.6, and margins of 0.3 on both
  // sides make 2.2.
  Vec2 footprint{(spacing * float(std::max(0, cols - 1)) + tile.x) * boardScale,
                 (spacing * float(std::max(0, rows - 1)) + tile.y) * boardScale};
  quilt->transform.size = footprint + Vec2{2 * backingMargin, 2 * backingMargin};
  if (const Object* anchor = gridPosition.get()) quilt->SetWorldPosition(anchor->WorldPosition());
  quilt->SetActive(rows > 0 && cols > 0);
}

void LevelGenerator::CellPainted() {
  Changed();
}

void LevelGenerator::SetStatus(std::string text, bool error) {
  status = std::move(text);
  statusIsError = error;
  if (error) {
    engine::Log::Warning("level editor: " + status);
  }
  // Called after both fields are set, so the listener sees a text and an error flag that belong
  // together.
  Changed();
}

void LevelGenerator::Changed() {
  if (onChanged) onChanged();
}
