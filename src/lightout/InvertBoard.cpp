// The light-out board: level start, grid building and centring, presses, and the completion check.
#include "src/lightout/InvertBoard.h"

#include "src/lightout/GridCentre.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "src/board/LevelRecord.h"
#include "src/board/SharedBoard.h"
#include "src/board/Timer.h"
#include "src/board/levelfile/LevelCode.h"
#include "src/board/levelfile/LevelFile.h"
#include "src/dailyreward/DailyPuzzleReward.h"
#include "src/lightout/rules/LightOutSolved.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/services/SoundManager.h"

using engine::Handle;
using engine::Object;
using engine::Vec2;

namespace {

// A tile taken down by a rebuild stays a child until the end of the frame; it is no longer part of
// the board.
bool Gone(const Object& tile) {
  return tile.pendingDestroy();
}

}  // namespace

// --- level start -------------------------------------------------------------------------------

bool InvertBoard::ReadyToBuild() const {
  if (!cellPrefab) {
    engine::Log::Error("light-out board: no tile template, so no level can be built");
    return false;
  }
  // With a picture missing, or both the same, no tile could tell its two states apart and the
  // first press would count as a solve.
  if (!sprite1 || !sprite2 || sprite1 == sprite2) {
    engine::Log::Error("light-out board: the two tile pictures are missing or the same");
    return false;
  }
  return true;
}

void InvertBoard::StartGame(const std::string& levelName, int levelNo) {
  // A level that cannot start leaves the scene on its list rather than on a blank or stale board.
  auto returnToList = [this] {
    if (hooks.cannotStart) hooks.cannotStart();
  };
  if (!ReadyToBuild()) {
    returnToList();
    return;
  }
  // Read first: a level that is missing or unreadable must not leave a blank board behind. A board
  // from a code plays in place of the numbered level.
  const std::optional<boardcode::SharedBoard> shared = SessionBoard(levelName);
  sharedCode_ = shared ? Session::current.sharedCode : std::string();
  daily_ = {};
  if (shared) {
    rows = shared->rows;
    cols = shared->cols;
    levelPatternArr = shared->cells;
    isFileLoaded = true;
  } else {
    ReadFile(levelName, levelNo);
  }
  if (!isFileLoaded) {
    engine::Log::Warning(
        fmt::format("light-out level {} of \"{}\" cannot be played; back to the level list",
                    levelNo, levelName));
    returnToList();
    return;
  }
  isGameOver = false;
  lastResult_ = {};
  presses_ = 0;
  usedHint_ = false;
  undoable_.clear();
  started_ = true;
  startFrame_ = engine().time().frameCount;
  if (!shared) Session::current.currentLevelNo = levelNo;
  if (hooks.showPlaying) hooks.showPlaying();
  gridUnitList.assign(size_t(rows), std::vector<Handle<Object>>(size_t(cols)));
  GenerateGrid();
  std::optional<PuzzleSolution> fewest = lightout::FewestToLight(State());
  fewestFromStart_ = fewest ? int(fewest->total) : 0;
  if (!fewest) {
    engine::Log::Warning(
        fmt::format("light-out level {}: the solver finds no way to light it", levelNo));
  }
  if (Timer* timer = Timer::timerIns.get()) {
    timer->timerTxt = timerTxt;
    timer->StartTimer();
  }
  Session::current.isGameStart = true;
  if (hooks.started) hooks.started(levelNo);
}

void InvertBoard::ReadFile(const std::string& folderName, int fileNo) {
  isFileLoaded = false;
  std::string path = "TextFiles/" + folderName + "/" + std::to_string(fileNo);
  std::optional<std::string> text = engine().resources().LoadText(path);
  if (!text) return;
  LevelReadResult read = LoadLevelText(*text, path);
  if (!read.ok) return;
  // With only holes, every tap would find nothing and the empty board would count as solved.
  bool anyTile = false;
  for (const std::vector<int>& row : read.level.values) {
    for (int value : row) anyTile = anyTile || value != 0;
  }
  if (!anyTile) {
    engine::Log::Warning("level " + path + " rejected: it has no tiles, only holes");
    return;
  }
  rows = read.level.rows;
  cols = read.level.cols;
  levelStars_[0] = read.level.star1;
  levelStars_[1] = read.level.star2;
  levelStars_[2] = read.level.star3;
  levelPatternArr = std::move(read.level.values);
  isFileLoaded = true;
}

std::string InvertBoard::BoardCodeOfGame() const {
  if (PlaysSharedBoard()) return sharedCode_;
  if (!isFileLoaded) return {};
  LevelData level;
  level.rows = rows;
  level.cols = cols;
  level.star1 = levelStars_[0];
  level.star2 = levelStars_[1];
  level.star3 = levelStars_[2];
  level.values = levelPatternArr;
  const LevelBoard board = BoardOfLevel(level, boardcode::BoardKind::LightOut);
  return board.board ? boardcode::Encode(*board.board) : std::string();
}

bool InvertBoard::LevelExists(const std::string& folderName, int levelNo) const {
  if (levelNo < 1) return false;
  std::string path = "TextFiles/" + folderName + "/" + std::to_string(levelNo);
  return !engine().resources().FindFile(path, {".txt", ".json", ""}).empty();
}

// --- building ----------------------------------------------------------------------------------

void InvertBoard::ClearBoard() {
  object().DestroyChildrenNow();
}

Vec2 InvertBoard::TileSize() const {
  const Object* prefab = cellPrefab.get();
  if (prefab && prefab->transform.size.x > 0 && prefab->transform.size.y > 0) {
    return prefab->transform.size;
  }
  return {1, 1};
}

Vec2 InvertBoard::ToBoardLocal(Vec2 world) const {
  return object().WorldMatrix().Unapply(world).value_or(world);
}

void InvertBoard::FitToBox(Vec2 tile) {
  Vec2 extent{spacing * float(std::max(0, cols - 1)) + tile.x,
              spacing * float(std::max(0, rows - 1)) + tile.y};
  float scale = object().transform.scale.x;
  if (fitSize.x > 0 && fitSize.y > 0 && extent.x > 0 && extent.y > 0) {
    scale = std::min({maxFitScale, fitSize.x / extent.x, fitSize.y / extent.y});
    object().transform.scale = {scale, scale};
  }
  if (Object* under = backing.get()) {
    under->transform.size = {extent.x * scale + 2 * backingMargin,
                             extent.y * scale + 2 * backingMargin};
    if (const Object* anchor = gridPosition.get()) under->SetWorldPosition(anchor->WorldPosition());
  }
}

void InvertBoard::GenerateGrid() {
  ClearBoard();
  cellDic.clear();
  const Object* prefab = cellPrefab.get();
  if (!prefab) {
    engine::Log::Error("light-out board: no tile template, so no level can be built");
    return;
  }
  if (gridUnitList.size() != size_t(rows)) {
    gridUnitList.assign(size_t(rows), std::vector<Handle<Object>>(size_t(cols)));
  }
  Vec2 tile = TileSize();
  FitToBox(tile);
  const Object* anchorObject = gridPosition.get();
  Vec2 anchor = anchorObject ? ToBoardLocal(anchorObject->WorldPosition()) : Vec2{};
  for (int row = 0; row < rows; ++row) {
    gridUnitList[size_t(row)].resize(size_t(cols));
    for (int column = 0; column < cols; ++column) {
      Object& clone = Object::Instantiate(*prefab, object());
      clone.transform.position = anchor + Vec2{spacing * float(column), -spacing * float(row)};
      clone.transform.rotation = 0;
      if (auto* image = clone.Get<engine::Image>()) image->picture = sprite1;
      bool hole = size_t(row) >= levelPatternArr.size() ||
                  size_t(column) >= levelPatternArr[size_t(row)].size() ||
                  levelPatternArr[size_t(row)][size_t(column)] == 0;
      if (hole) clone.SetActive(false);
      gridUnitList[size_t(row)][size_t(column)] = &clone;
      clone.name = "Cell[" + std::to_string(column) + "," + std::to_string(row) + "]";
      InvertCell* cell = clone.Get<InvertCell>();
      if (!cell) cell = &clone.Add<InvertCell>();
      cell->index = {column, row};
      cellDic[cell->index.ToString()] = cell;
    }
  }
  SetGridAtCenter();
}

void InvertBoard::SetGridAtCenter() {
  // In the board's own units, so that a moved or scaled board still centres on the anchor.
  const Object* anchorObject = gridPosition.get();
  CentreGridOn(gridUnitList, rows, cols,
               anchorObject ? ToBoardLocal(anchorObject->WorldPosition()) : Vec2{});
}

// --- lookups -----------------------------------------------------------------------------------

InvertCell* InvertBoard::CellAt(CubeIndex index) const {
  auto found = cellDic.find(index.ToString());
  return found == cellDic.end() ? nullptr : found->second.get();
}

InvertCell* InvertBoard::CellAt(int column, int row) const {
  return CellAt(CubeIndex{column, row});
}

std::vector<InvertCell*> InvertBoard::Neighbours(CubeIndex index) const {
  std::vector<InvertCell*> found;
  for (CubeIndex d : directions) {
    if (InvertCell* cell = CellAt(index + d)) found.push_back(cell);
  }
  return found;
}

std::vector<InvertCell*> InvertBoard::Neighbours(const InvertCell& cell) const {
  return Neighbours(cell.index);
}

std::vector<InvertCell*> InvertBoard::Neighbours(int column, int row) const {
  return Neighbours(CubeIndex{column, row});
}

std::map<std::string, InvertCell*> InvertBoard::NeighboursCell(const InvertCell& centre) const {
  std::map<std::string, InvertCell*> found;
  for (CubeIndex d : directions) {
    CubeIndex at = centre.index + d;
    if (InvertCell* cell = CellAt(at)) found[at.ToString()] = cell;
  }
  return found;
}

// --- presses -----------------------------------------------------------------------------------

void InvertBoard::SwitchTile(Object& tile) const {
  auto* image = tile.Get<engine::Image>();
  if (!image) return;
  if (image->picture == sprite1) {
    image->picture = sprite2;
  } else if (image->picture == sprite2) {
    image->picture = sprite1;
  } else {
    return;
  }
  // A small give under the finger; holes switch unseen.
  if (tile.activeInHierarchy()) {
    if (auto* animator = tile.Get<engine::Animator>(); animator && animator->Has("Switch")) {
      animator->SetTrigger("Switch");
    }
  }
}

bool InvertBoard::ShowsGoal(const Object& tile) const {
  const auto* image = tile.Get<engine::Image>();
  return image && image->picture && image->picture == sprite2;
}

void InvertBoard::CheckFlipoccure(const InvertCell& pressed) {
  for (const auto& [key, cell] : NeighboursCell(pressed)) {
    (void)key;
    SwitchTile(cell->object());
  }
}

void InvertBoard::Update() {
  const engine::InputState& input = engine().input();
  if (isGameOver || !input.pressedThisFrame) return;
  if (started_ && engine().time().frameCount == startFrame_) return;
  // A press on a button or panel of the screen belongs to it, not to a tile beneath.
  if (engine().ScreenTargetAt(input.position)) return;
  Vec2 world = engine().camera().ScreenToWorld(input.position);
  if (Object* hit = engine().PointQuery(world)) {
    InvertCell* cell = hit->Get<InvertCell>();
    // Only this board's own live tiles are pressed; other colliders of the scene are not tiles.
    if (cell && hit->parent() == &object() && !Gone(*hit)) Press(*cell);
  }
  GameOver();
}

// --- completion --------------------------------------------------------------------------------

namespace {

void PressSound() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PressSound();
}

}  // namespace

void InvertBoard::Press(InvertCell& cell) {
  SwitchTile(cell.object());
  CheckFlipoccure(cell);
  ++presses_;
  undoable_.push_back(cell.index);
  PressSound();
  if (hooks.pressed) hooks.pressed();
}

bool InvertBoard::Undo() {
  if (!CanUndo()) return false;
  // A press undoes itself: the same tiles switch back.
  InvertCell* cell = CellAt(undoable_.back());
  undoable_.pop_back();
  if (cell) {
    SwitchTile(cell->object());
    CheckFlipoccure(*cell);
  }
  PressSound();
  if (hooks.pressed) hooks.pressed();
  GameOver();
  return true;
}

lightout::BoardState InvertBoard::State() const {
  lightout::BoardState state{rows, cols, {}, {}};
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const Object* tile =
          size_t(r) < gridUnitList.size() && size_t(c) < gridUnitList[size_t(r)].size()
              ? gridUnitList[size_t(r)][size_t(c)].get()
              : nullptr;
      state.holes.push_back(!tile || !tile->activeSelf());
      state.lit.push_back(tile && ShowsGoal(*tile));
    }
  }
  return state;
}

std::optional<CubeIndex> InvertBoard::HintPress() const {
  if (isGameOver) return std::nullopt;
  std::optional<PuzzleSolution> fewest = lightout::FewestToLight(State());
  if (!fewest) return std::nullopt;
  // The first press of the solution in reading order: a press's place in the order never matters.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (fewest->presses[size_t(c + cols * r)] % 2 == 1) return CubeIndex{c, r};
    }
  }
  return std::nullopt;
}

void InvertBoard::ShowHint(CubeIndex index) {
  InvertCell* cell = CellAt(index);
  if (!cell || !cell->object().activeInHierarchy()) return;
  usedHint_ = true;
  if (auto* animator = cell->object().Get<engine::Animator>(); animator && animator->Has("Hint")) {
    animator->SetTrigger("Hint");
  }
}

bool InvertBoard::Solved() const {
  std::vector<lightout::TileState> tiles;
  for (const auto& child : object().children()) {
    if (Gone(*child)) continue;
    tiles.push_back({child->activeSelf(), ShowsGoal(*child)});
  }
  return lightout::Solved(tiles);
}

void InvertBoard::GameOver() {
  if (isGameOver || !Solved()) return;
  int current = Session::current.currentLevelNo;
  if (Timer* timer = Timer::timerIns.get()) {
    // The clock's own reading depends on whether it ran before the board in this frame (an order
    // nothing fixes): the solve is timed at this moment either way.
    if (timer->isTimer) Timer::t = float(engine().time().time - timer->startTime);
    timer->StopTimer();
  }
  if (PlaysSharedBoard()) {
    // A board from a code keeps its own best time and unlocks nothing.
    if (PlaysDailyPuzzle()) {
      daily_ = StoreDailySolve(sharedCode_, Timer::t, 0, 0, Session::current.dailyDate,
                               TodayOf(engine()), DailyPuzzleCoins(engine().resources()));
      lastResult_ = daily_.result;
    } else {
      lastResult_ = StoreSharedSolve(sharedCode_, Timer::t, 0, 0);
    }
  } else {
    Session::current.nextLevelNo = current + 1;
    // The unlock and the best time land together.
    lastResult_ = StoreLightOutSolve(current, Timer::t);
  }
  engine::Log::Info("gameover");
  isGameOver = true;
  if (hooks.solved) hooks.solved();
}

void InvertBoard::Dump(std::ostream& out) const {
  out << " board=" << rows << "x" << cols << " presses=" << presses_ << (isGameOver ? " over" : "");
}
