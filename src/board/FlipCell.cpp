// The tile handlers: a tap advances the tile, or hands the event to the selected power.
#include "src/board/FlipCell.h"

#include <ostream>

#include "engine/log/Log.h"
#include "src/board/FlipBoard.h"
#include "src/services/SoundManager.h"

namespace {

void FlipSound() {
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->FlipSound();
}

bool DragPowerRuns() {
  return FlipBoard::tavroPower == TavroPower::DragNextFlip ||
         FlipBoard::tavroPower == TavroPower::DragTargetFlip;
}

}  // namespace

int NextColor(int current, int colorCount) {
  return current >= 0 && current < colorCount - 1 ? current + 1 : 1;
}

void FlipCell::OnPointerDown() {
  // Heard also on a solved board and when the tap then does nothing; under a running brush the
  // landing finger was already heard as the sweep's first entry, and one touch sounds once.
  FlipBoard* board = FlipBoard::flipboardInstance.get();
  const bool entryHeard = board && !board->isGameOver && !isArrowType && DragPowerRuns();
  if (!entryHeard) FlipSound();
  OnCellClicked();
}

void FlipCell::OnCellClicked() {
  FlipBoard* board = FlipBoard::flipboardInstance.get();
  if (!board || board->isGameOver) return;
  TavroPower p = FlipBoard::tavroPower;
  if (isArrowType) {
    engine::Log::Info(std::string("tavropower : ") + ToString(p));
    if (p == TavroPower::VerticalLine) {
      board->ApplyVerticalPower(*this);
    } else if (p == TavroPower::HorizontalLine) {
      board->ApplyHorizontalPower(*this);
    }
    return;
  }
  switch (p) {
    case TavroPower::Default:
      object().Run(board->ChangeCellColorToNext(this));
      break;
    case TavroPower::MagicalTile:
      board->SelectedMagicTile(*this);
      for (auto& button : board->powerBtns) {
        if (button) button->interactable = true;
      }
      break;
    case TavroPower::PlusFlip:
      board->ApplyPlusPower(*this);
      break;
    default:
      // Drag powers act on entry, not on the tap; the lines act on arrows only.
      break;
  }
}

void FlipCell::OnPointerEnter() {
  FlipBoard* board = FlipBoard::flipboardInstance.get();
  // Arrows answer taps only: a finger sweeping over one changes nothing.
  if (!board || board->isGameOver || isArrowType) return;
  if (FlipBoard::tavroPower == TavroPower::DragTargetFlip) {
    FlipSound();
    object().Run(board->ChangeCellColorToTarget(this));
  } else if (FlipBoard::tavroPower == TavroPower::DragNextFlip) {
    FlipSound();
    object().Run(board->ChangeCellColorToNext(this));
  }
}

void FlipCell::Dump(std::ostream& out) const {
  out << " index=" << index.ToString() << " currentcolor=" << currentcolor
      << " targetcolor=" << targetcolor << (isArrowType ? " arrow" : "");
}
