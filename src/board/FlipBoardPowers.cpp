// The powers' effects on the board: the choice of plus, row or column, the preparation of the
// tiles and arrows for each, the line and plus selections, the magic tile, and the reset after a
// power.
#include "engine/log/Log.h"
#include "engine/ui/Collider.h"
#include "src/board/FlipBoard.h"
#include "src/powers/PowerSlots.h"
#include "src/powers/rules/LineWalk.h"

using engine::Handle;
using engine::Object;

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
    TogglePowerButton(false, false, true, false);
  }
}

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
    if (Object* outline = cell ? cell->object().Find("Outline") : nullptr) {
      outline->SetActive(isShown);
    }
  }
}

namespace {

CellSelection CellsAt(const std::map<std::string, Handle<FlipCell>>& grid,
                      const std::vector<CubeIndex>& indices) {
  CellSelection selection;
  for (const CubeIndex& index : indices) selection.emplace_back(index, grid.at(index.ToString()));
  return selection;
}

powers::IsTile InGrid(const std::map<std::string, Handle<FlipCell>>& grid) {
  return [&grid](const CubeIndex& index) {
    auto found = grid.find(index.ToString());
    return found != grid.end() && found->second;
  };
}

}  // namespace

CellSelection FlipBoard::SelectHorizontalLine(const FlipCell& center) const {
  return CellsAt(cellGrid, powers::WalkLine(center.index, hozDirection, InGrid(cellGrid)));
}

CellSelection FlipBoard::SelectVerticalLine(const FlipCell& center) const {
  return CellsAt(cellGrid, powers::WalkLine(center.index, verDirection, InGrid(cellGrid)));
}

CellSelection FlipBoard::SelectPlusCell(const FlipCell& center) const {
  return CellsAt(cellGrid,
                 powers::WalkPlus(center.index, hozDirection, verDirection, InGrid(cellGrid)));
}

void FlipBoard::ChangeToTargets(const CellSelection& selection) {
  // All start in this frame; each lands 0.1 s later with its own completion check.
  for (const auto& [index, cell] : selection) {
    if (FlipCell* c = cell.get()) object().Run(ChangeCellColorToTarget(c));
  }
}

void FlipBoard::ApplyHorizontalPower(FlipCell& arrow) {
  ChangeToTargets(SelectHorizontalLine(arrow));
  ResetBoardAfterPower();
}

void FlipBoard::ApplyVerticalPower(FlipCell& arrow) {
  ChangeToTargets(SelectVerticalLine(arrow));
  ResetBoardAfterPower();
}

void FlipBoard::ApplyPlusPower(FlipCell& tile) {
  ChangeToTargets(SelectPlusCell(tile));
  ResetBoardAfterPower();
}

void FlipBoard::ResetBoardAfterPower() {
  tavroPower = TavroPower::Default;
  SetCellGridInteraction(true);
  ToggleArrow("Both", false);
  TogglePowerButton(true, true, true, true);
  SetCellOutline(false);
}

void FlipBoard::SelectedMagicTile(FlipCell& tile) {
  CellSelection selection;
  for (const Handle<FlipCell>& cell : NeighboursCell(tile)) {
    if (cell) selection.emplace_back(cell->index, cell);
  }
  ChangeToTargets(selection);
  tavroPower = TavroPower::Default;
  if (Object* indicator = selectedPower.get()) indicator->SetActive(false);
}

void FlipBoard::ToggleArrow(const std::string& dir, bool isActive) {
  auto toggle = [isActive](const std::map<std::string, Handle<Object>>& arrows) {
    for (const auto& [key, arrow] : arrows) {
      if (Object* o = arrow.get()) o->SetActive(isActive);
    }
  };
  if (dir == "Horizontal" || dir == "Both") toggle(horizontalArrow);
  if (dir == "Vertical" || dir == "Both") toggle(verticalArrow);
}
