// The level editor's grid on the object "Board": blank grids, painting, writing and reading level
// files, and the request for the grid's picture.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/board/levelfile/LevelFile.h"

class LevelGenerator : public engine::ComponentOf<LevelGenerator> {
 public:
  // Template of one cell: a picture, a LevelEditorCell (a 1 x 1 box collider is added if missing).
  std::shared_ptr<const engine::Object> cellPrefab;
  // The grid is centred on this object's position.
  engine::Handle<engine::Object> gridPosition;
  int cols = 2;
  int rows = 2;
  // Written to and read from the level file's stars line.
  float star1 = 0;
  float star2 = 0;
  float star3 = 0;
  // Folder and number that name the picture taken after a read.
  std::string folderName;
  int fileNo = 0;
  // [row][column]
  std::vector<std::vector<engine::Handle<engine::Object>>> gridUnitList;
  // Between cell centres, in the board's own units.
  float spacing = 1.1f;
  // [row][column]: the values collected for writing.
  std::vector<std::vector<int>> levelArr;
  // The colour a tap paints in "PatternFlip" mode.
  int clrNo = 0;
  // [row][column]: the values read from a file, row 0 at the top.
  std::vector<std::vector<int>> levelPatternArr;
  // The camera of the picture: an object looking at its position, framing its width.
  engine::Handle<engine::Object> screenShotCam;
  int res_x = 512;
  int res_y = 512;
  std::string fileName;
  // Where pictures go, ending in a separator; set at start from outputFolder.
  std::string filePath;

  // The tool's setting for filePath; empty means the resources' Sprites folder, where the game
  // looks for target pictures.
  std::string outputFolder;
  // The grid is scaled to fit this box (world units), never above maxFitScale; zero: unscaled.
  engine::Vec2 fitSize;
  float maxFitScale = 1.f;
  // The quilted backing under the grid, sized to its footprint; never a child of the board, whose
  // children are exactly its cells (and which alone is captured).
  engine::Handle<engine::Object> backing;
  float backingMargin = 0.3f;
  // What the last write, read or picture did, for the developer: a refusal sets statusIsError.
  std::string status;
  bool statusIsError = false;
  // Told whenever the grid, its values or the status change.
  std::function<void()> onChanged;

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(gridPosition);
    map.Remap(screenShotCam);
    map.Remap(backing);
  }

  void Start() override;
  // A blank grid of rows x cols cells named "Cell 0", "Cell 1" ... in row order.
  void GenerateGrid();
  // Writes the grid as TextFiles/<textFolderName>/<no>.txt under the resources folder; false (with
  // the reason in status) when the target or the grid is refused.
  bool WriteTextFile(const std::string& textFolderName, int no);
  // Reads TextFiles/<folderName>/<no> into the grid, writing no picture; false (with the
  // reason in status) when the level cannot be read.
  bool ArrayRead(const std::string& folderName, int no);
  void GenerateReadGrid();
  void SetGridAtCenter();
  // Every child of the board goes at the end of the frame.
  void ClearBoard();
  // Asks for the 512 x 512 picture filePath + folderName + "//" + fileName + ".png".
  void LockScreenshot(const std::string& folderName, const std::string& fileName);

  // The colour a tap paints from now on.
  void SelectClr(int no);
  // A cell was painted.
  void CellPainted();
  // The cells' values row by row, each cell found by its name as the writer finds it.
  std::vector<std::vector<int>> CellValues() const;
  // The grid as a level: size, the values of CellValues, and the star limits it earns as mode.
  LevelData CurrentLevel(const std::string& mode) const;
  void SetStatus(std::string text, bool error);

 private:
  void BuildCells(bool fromFile);
  void FitToBox();
  engine::Vec2 ToBoardLocal(engine::Vec2 world) const;
  void FrameCamera();
  void PlaceBacking();
  void Changed();
};
