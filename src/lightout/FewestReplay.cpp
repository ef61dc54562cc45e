// Replaying the fewest presses of a solved light-out board.
#include "src/lightout/FewestReplay.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "src/lightout/InvertBoard.h"
#include "src/lightout/solver/PuzzleSolver.h"
#include "src/lightout/solver/SolverBoard.h"

// Each handle to another object has to be listed here, so that a cloned replay works on its own
// board and cards. A new handle field needs a line too.
void FewestReplay::RemapReferences(const engine::CloneMap& map) {
  map.Remap(boardObject);
  map.Remap(resultCard);
  map.Remap(controls);
  map.Remap(countTxt);
  map.Remap(pressesTxt);
  map.Remap(hand);
}

// Looked up afresh on each call, and null once the object is gone or has no InvertBoard, so every
// caller checks the result.
InvertBoard* FewestReplay::Board() const {
  engine::Object* o = boardObject.get();
  return o ? o->Get<InvertBoard>() : nullptr;
}

// Solves the level from its starting pattern, and only then resets the tiles and starts the timed
// presses. Until a solution is found nothing on screen is touched, so a false return leaves the
// result card as it was.
bool FewestReplay::Show() {
  InvertBoard* board = Board();
  if (running_ || !board || !board->isGameOver) return false;
  // The level's start: every tile, holes included, in its first state.
  std::vector<bool> holes;
  for (int r = 0; r < board->rows; ++r) {
    for (int c = 0; c < board->cols; ++c) {
      const auto& row = board->levelPatternArr;
      // A missing row, a row that is too short and a 0 all count as holes. Entries go row by row,
      // so with 5 columns row 2, column 3 is entry 13; PressNext relies on the same order.
      holes.push_back(size_t(r) >= row.size() || size_t(c) >= row[size_t(r)].size() ||
                      row[size_t(r)][size_t(c)] == 0);
    }
  }
  PuzzleSolver solver;
  std::optional<PuzzleSolution> solution;
  if (solver.InitMatrix(LightOutBoard(board->rows, board->cols, holes)))
    solution = solver.SolveToGoal();
  if (!solution) {
    engine::Log::Warning("fewest replay: the solver finds no solution of this board");
    return false;
  }
  presses_.clear();
  // Turns presses per tile into a list of tile indices: counts of 0, 2, 1 become 1, 1, 2.
  for (size_t i = 0; i < solution->presses.size(); ++i) {
    for (int n = 0; n < solution->presses[i]; ++n) presses_.push_back(int(i));
  }
  engine::Log::Info(fmt::format("fewest replay: {} presses{}", presses_.size(),
                                solution->fewest ? "" : " (the fewest found, not proven)"));
  for (const auto& row : board->gridUnitList) {
    for (const auto& tile : row) {
      if (auto* image = tile ? tile->Get<engine::Image>() : nullptr)
        image->picture = board->sprite1;
    }
  }
  // Both are set before ShowCount and Run, since the counter reads next_ and Steps quits when
  // running_ is false.
  next_ = 0;
  running_ = true;
  if (engine::Object* card = resultCard.get()) card->SetActive(false);
  if (engine::Object* bar = controls.get()) bar->SetActive(true);
  ShowCount();
  sequence_ = object().Run(Steps(this));
  return true;
}

engine::Sequence FewestReplay::Steps(engine::Handle<FewestReplay> self) {
  co_await engine::Wait{kStartSeconds};
  while (true) {
    // The handle is resolved again after each wait, because the replay may have been destroyed or
    // finished meanwhile. The last press is also followed by a wait, so the final board stays in
    // view before Finish brings the card back.
    FewestReplay* replay = self.get();
    if (!replay || !replay->running_) co_return;
    if (!replay->PressNext(true)) break;
    co_await engine::Wait{kPressSeconds};
  }
  if (FewestReplay* replay = self.get()) replay->Finish();
}

// Plays one press and returns false when none is left. next_ advances even if no cell is found at
// that place, so the loop in Skip always ends. The check on cols also guards the division below.
bool FewestReplay::PressNext(bool animate) {
  InvertBoard* board = Board();
  if (!board || next_ >= int(presses_.size()) || board->cols <= 0) return false;
  const int index = presses_[size_t(next_++)];
  const int c = index % board->cols, r = index / board->cols;
  if (InvertCell* cell = board->CellAt(c, r)) {
    board->SwitchTile(cell->object());
    board->CheckFlipoccure(*cell);
    if (engine::Object* h = hand.get(); h && animate) {
      // The fingertip on the tile's centre: the picture's tip is up and to the left of its own.
      const engine::Vec2 scale = board->object().transform.scale;
      h->SetActive(true);
      h->transform.scale = scale;
      // The offset is scaled with the board: at half scale the hand is half as large and its
      // offset must shrink equally to keep the fingertip on the tile.
      h->SetWorldPosition(cell->object().WorldPosition() +
                          engine::Vec2{kHandOffset.x * scale.x, kHandOffset.y * scale.y});
    }
  }
  ShowCount();
  return true;
}

void FewestReplay::Skip() {
  if (!running_) return;
  // The sequence is stopped first so that it cannot press or finish a second time. The remaining
  // presses are then played at once without the hand: at 3 of 7, four more.
  object().Stop(sequence_);
  while (PressNext(false)) {
  }
  Finish();
}

// Both the timed run and Skip end here. Clearing running_ lets Show start again.
void FewestReplay::Finish() {
  running_ = false;
  if (engine::Object* h = hand.get()) h->SetActive(false);
  if (engine::Object* bar = controls.get()) bar->SetActive(false);
  if (engine::Object* card = resultCard.get()) card->SetActive(true);
  InvertBoard* board = Board();
  // The card is the player's solve again, and so is the counter.
  if (auto* label = pressesTxt.get()) label->text = std::to_string(board ? board->Presses() : 0);
  engine::Log::Info(fmt::format("fewest replay: done, the board {}",
                                board && board->Solved() ? "is lit" : "is NOT lit"));
}

// The press counter is borrowed during the replay, and Finish gives it back the board's own
// number.
void FewestReplay::ShowCount() {
  if (auto* label = countTxt.get()) label->text = fmt::format("{} / {}", next_, presses_.size());
  if (auto* label = pressesTxt.get()) label->text = std::to_string(next_);
}

void FewestReplay::Dump(std::ostream& out) const {
  out << " replay=" << next_ << "/" << presses_.size() << (running_ ? " running" : "");
}
