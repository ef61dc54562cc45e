// The light-out board: reads a level, builds its tiles, takes presses, and records a solved level.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "src/board/LevelRecord.h"
#include "src/board/rules/LevelResult.h"
#include "src/lightout/InvertCell.h"
#include "src/lightout/LightOutSolver.h"
#include "src/powers/rules/CubeIndex.h"
#include "src/profile/Session.h"

// A tile's state is the picture it shows: sprite1 at the start, sprite2 once switched. Tiles with
// level value 0 are holes: built like the others, then hidden, so they cannot be pressed and never
// count, although a press beside them still switches their hidden picture.
class InvertBoard : public engine::ComponentOf<InvertBoard> {
 public:
  // Template of one tile: a picture showing sprite1, a box collider and an InvertCell. Shared by
  // copies of the board.
  std::shared_ptr<const engine::Object> cellPrefab;
  // The grid is centred on this object's position.
  engine::Handle<engine::Object> gridPosition;
  int cols = 2;
  int rows = 2;
  // [row][column]
  std::vector<std::vector<engine::Handle<engine::Object>>> gridUnitList;
  // Between the centres of neighbouring tiles, in the board's own units.
  float spacing = 1.1f;
  // Every tile, holes included, keyed by CubeIndex::ToString: "[column,row]".
  std::map<std::string, engine::Handle<InvertCell>> cellDic;
  // Neighbour offsets, x the column and y the row; their order is the order of Neighbours.
  std::array<CubeIndex, 4> directions{{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};
  engine::PictureRef sprite1;
  engine::PictureRef sprite2;
  // [row][column], row 0 at the top as the file has it.
  std::vector<std::vector<int>> levelPatternArr;
  bool isFileLoaded = false;
  bool isGameOver = false;

  // Boards run from 3 x 3 to 9 x 9 and more, so the layout gives the box the grid must fill: the
  // board is scaled so that its grid fits inside fitSize (world units), never above maxFitScale.
  // A zero size leaves the board unscaled.
  engine::Vec2 fitSize;
  float maxFitScale = 1.f;
  // The quilted backing under the grid: sized to the grid's footprint plus backingMargin (world
  // units) on each side and placed on the anchor. Optional; never a child of the board, whose
  // children are exactly its tiles.
  engine::Handle<engine::Object> backing;
  float backingMargin = 0.3f;

  static inline const std::string& kFolder = modes::kInvert;

  // What the scene does around a game; the scene's controller fills them in when it wakes.
  struct SceneHooks {
    std::function<void()> showPlaying;         // a level starts: before its tiles are built
    std::function<void(int levelNo)> started;  // after: coins and caption
    std::function<void()> solved;              // the solved screen
    std::function<void()> cannotStart;         // back to the level list
    std::function<void()> pressed;             // a press or an undo: the counter and the undo
  };
  SceneHooks hooks;
  // Where the level clock writes while this board's level runs.
  engine::Handle<engine::Label> timerTxt;

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(gridPosition);
    map.Remap(backing);
  }

  // Starts level levelNo of folder levelName ("Invert"): a fresh board with every tile showing
  // sprite1, and the clock. A level that cannot be read (or a board without its pictures or tile
  // template) starts nothing and returns the scene to its level list.
  void StartGame(const std::string& levelName, int levelNo);
  // Fills rows, cols and levelPatternArr from "TextFiles/" + folderName + "/" + fileNo.
  // isFileLoaded says whether it succeeded; a failed read leaves the previous level's values.
  void ReadFile(const std::string& folderName, int fileNo);
  void GenerateGrid();
  // Every child of the board goes at the end of the frame.
  void ClearBoard();
  void SetGridAtCenter();

  // Lookups give null for a position where no tile stands; the pointers are for immediate use.
  InvertCell* CellAt(CubeIndex index) const;
  InvertCell* CellAt(int column, int row) const;
  // The tiles beside a position, in directions order; a position needs no tile of its own.
  std::vector<InvertCell*> Neighbours(const InvertCell& cell) const;
  std::vector<InvertCell*> Neighbours(CubeIndex index) const;
  std::vector<InvertCell*> Neighbours(int column, int row) const;
  std::map<std::string, InvertCell*> NeighboursCell(const InvertCell& centre) const;
  // Switches the four neighbours of a pressed tile (the tile itself is switched by the press).
  void CheckFlipoccure(const InvertCell& pressed);
  // Records the level as solved when every shown tile shows sprite2.
  void GameOver();
  // Every shown tile shows sprite2.
  bool Solved() const;

  // sprite1 becomes sprite2 and back; a tile showing any other picture is left alone.
  void SwitchTile(engine::Object& tile) const;
  bool ShowsGoal(const engine::Object& tile) const;
  // Whether level levelNo of a folder has a file at all.
  bool LevelExists(const std::string& folderName, int levelNo) const;
  // What the last solve stored (all none from the start of a level until it is solved).
  const rewards::LevelResult& LastResult() const { return lastResult_; }
  // The level is a board from a code (a shared board or a day's puzzle), and its code.
  bool PlaysSharedBoard() const { return !sharedCode_.empty(); }
  const std::string& SharedCode() const { return sharedCode_; }
  // What the last daily solve stored: its reward, the streak and whether the board's day had
  // passed.
  const DailySolve& LastDailySolve() const { return daily_; }
  // The code of the board in play: its own for a board from one, else the level's, as
  // `quiltra --level-code` gives it. Empty before a level.
  std::string BoardCodeOfGame() const;

  // Presses made in this level. An undo takes a press back from the board, not from the count.
  int Presses() const { return presses_; }
  // The fewest presses that solve the level from its start, from the solver; 0 when unknown.
  int FewestFromStart() const { return fewestFromStart_; }
  // A hint was shown during this level.
  bool UsedHint() const { return usedHint_; }
  // A player's press on one of the board's tiles: it and its neighbours switch, it is counted and
  // heard, and the board is checked for a solve.
  void Press(InvertCell& cell);
  // Takes back the last press not yet undone (the same press again); false at the start or once
  // solved. The clock runs on.
  bool Undo();
  bool CanUndo() const { return !isGameOver && !undoable_.empty(); }
  // The tiles as they stand now, for the solver.
  lightout::BoardState State() const;
  // A press of a fewest-press solution from the board as it stands; none when solved or unsolvable.
  std::optional<CubeIndex> HintPress() const;
  // Pulses that tile and marks the level as helped.
  void ShowHint(CubeIndex index);

  // Press detection: one press per frame in which the finger or the mouse went down.
  void Update() override;
  void Dump(std::ostream& out) const override;

 private:
  bool ReadyToBuild() const;
  void FitToBox(engine::Vec2 tileSize);
  engine::Vec2 ToBoardLocal(engine::Vec2 world) const;
  engine::Vec2 TileSize() const;
  // The frame in which the level started: a press seen in it is the tap on the button that started
  // the level (down and up can fall in one frame), not a press on the new tiles beneath.
  uint64_t startFrame_ = 0;
  bool started_ = false;
  rewards::LevelResult lastResult_;
  std::string sharedCode_;
  DailySolve daily_;
  float levelStars_[3] = {0, 0, 0};  // the level file's limits, kept for its code
  int presses_ = 0;
  int fewestFromStart_ = 0;
  bool usedHint_ = false;
  std::vector<CubeIndex> undoable_;  // the presses an undo can take back, the last at the end
};
