// The powers on the board: the choice of plus, row or column, the preparation of the tiles and
// arrows for each, applying the changes each power makes (worked out in powers/rules), and the
// reset after a power.
#include <optional>

#include "engine/log/Log.h"
#include "engine/ui/Collider.h"
#include "src/board/FlipBoard.h"
#include "src/powers/PowerSlots.h"
#include "src/powers/rules/LineWalk.h"

using engine::Handle;
using engine::Object;

// Toggles the choice panel. With no stock left it toggles the buy panel instead and leaves the
// choice panel alone. A finished game ignores the call before any sound.
void FlipBoard::LinePowerOptionsSet() {
  if (isGameOver) return;
  powers::ClickSound();
  if (powers::Stock(powers::kDirectionSlot) <= 0) {
    TogglePowerPanel(powers::kDirectionSlot, TavroPower::DirectionFlip);
    return;
  }
  Object* options = subPowerOptions.get();
  if (!options) {
    engine::Log::Warning("power: the board has no choice panel for plus, row and column");
    return;
  }
  if (options->activeSelf()) {
    options->SetActive(false);
    TogglePowerButton(true, true, true, true);
  } else {
    powers::Open(*options);
    // While the choice panel is open, only the third power button stays on; closing it turns all
    // four back on.
    TogglePowerButton(false, false, true, false);
  }
}

// Expects the choice panel to be open, because the call to LinePowerOptionsSet is a toggle: from
// the open state it closes the panel and frees the buttons. Arrows are not in cellGrid, so turning
// the tiles' colliders off leaves the arrows' own untouched.
void FlipBoard::HorizontalLineActivate() {
  LinePowerOptionsSet();
  SetCellGridInteraction(false);
  ToggleArrow("Horizontal", true);
}

void FlipBoard::VerticalLineActivate() {
  LinePowerOptionsSet();
  SetCellGridInteraction(false);
  ToggleArrow("Vertical", true);
}

void FlipBoard::SetCellGridInteraction(bool isOn) {
  for (const auto& [key, cell] : cellGrid) {
    if (auto* collider = cell ? cell->object().Get<engine::BoxCollider>() : nullptr) {
      collider->enabled = isOn;
    }
  }
}

void FlipBoard::SetCellOutline(bool isShown) {
  for (const auto& [key, cell] : cellGrid) {
    if (!cell) continue;
    // The frame is looked up by name and created only when it has to be shown, so hiding never
    // builds one.
    Object* outline = cell->object().Find("Outline");
    if (!outline && isShown && outlinePrefab) {
      outline = &Object::Instantiate(*outlinePrefab, cell->object());
    }
    if (outline) outline->SetActive(isShown);
  }
}

namespace {

// The target colour of every tile of the board, by index; arrows have none.
powers::TargetAt Targets(const FlipBoard& board) {
  // The returned function holds a reference to the board, so it must not outlive it. An index
  // without a tile gives nullopt rather than a colour.
  return [&board](const CubeIndex& index) -> std::optional<int> {
    const FlipCell* cell = board.CellAt(index);
    return cell ? std::optional<int>(cell->targetcolor) : std::nullopt;
  };
}

CellSelection CellsOf(const FlipBoard& board, const powers::Changes& changes) {
  CellSelection selection;
  for (const powers::TileChange& change : changes)
    selection.emplace_back(change.index, board.CellAt(change.index));
  return selection;
}

}  // namespace

// Only lists the tiles and changes nothing. It uses the same rule as ApplyHorizontalPower, so both
// agree on the tiles. From index (2,3), hozDirection steps first to (3,3) and (1,3).
CellSelection FlipBoard::SelectHorizontalLine(const FlipCell& center) const {
  return CellsOf(*this, powers::LineChanges(center.index, hozDirection, Targets(*this)));
}

CellSelection FlipBoard::SelectVerticalLine(const FlipCell& center) const {
  return CellsOf(*this, powers::LineChanges(center.index, verDirection, Targets(*this)));
}

CellSelection FlipBoard::SelectPlusCell(const FlipCell& center) const {
  return CellsOf(*this,
                 powers::PlusChanges(center.index, hozDirection, verDirection, Targets(*this)));
}

void FlipBoard::ApplyChanges(const powers::Changes& changes) {
  // All start in this frame; each lands 0.1 s later with its own completion check.
  for (const powers::TileChange& change : changes) {
    // The colours were fixed when the list was built, so the order of starting does not affect
    // them. An index with no tile is skipped.
    if (FlipCell* cell = CellAt(change.index)) object().Run(ChangeCellColorTo(cell, change.colour));
  }
}

void FlipBoard::ApplyHorizontalPower(FlipCell& arrow) {
  ApplyChanges(powers::LineChanges(arrow.index, hozDirection, Targets(*this)));
  // The reset does not wait for the changes to land; tiles accept touches again while they are
  // still running.
  ResetBoardAfterPower();
}

void FlipBoard::ApplyVerticalPower(FlipCell& arrow) {
  ApplyChanges(powers::LineChanges(arrow.index, verDirection, Targets(*this)));
  ResetBoardAfterPower();
}

void FlipBoard::ApplyPlusPower(FlipCell& tile) {
  ApplyChanges(powers::PlusChanges(tile.index, hozDirection, verDirection, Targets(*this)));
  ResetBoardAfterPower();
}

// Undoes the preparation of both line and plus powers, so one reset serves either: hiding arrows
// or frames that were never shown does no harm.
void FlipBoard::ResetBoardAfterPower() {
  tavroPower = TavroPower::Default;
  SetCellGridInteraction(true);
  ToggleArrow("Both", false);
  TogglePowerButton(true, true, true, true);
  SetCellOutline(false);
}

void FlipBoard::SelectedMagicTile(FlipCell& tile) {
  ApplyChanges(powers::MagicChanges(tile.index, directions, Targets(*this)));
  tavroPower = TavroPower::Default;
  if (Object* indicator = selectedPower.get()) indicator->SetActive(false);
}

void FlipBoard::ToggleArrow(const std::string& dir, bool isActive) {
  auto toggle = [isActive](const std::map<std::string, Handle<Object>>& arrows) {
    for (const auto& [key, arrow] : arrows) {
      if (Object* o = arrow.get()) o->SetActive(isActive);
    }
  };
  // "Horizontal" leaves the vertical arrows as they are; it does not hide them.
  if (dir == "Horizontal" || dir == "Both") toggle(horizontalArrow);
  if (dir == "Vertical" || dir == "Both") toggle(verticalArrow);
}
