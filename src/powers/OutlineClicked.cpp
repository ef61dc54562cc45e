// The outline's tap goes to the FlipCell of the tile face that carries the outline.
#include "OutlineClicked.h"

#include "board/FlipCell.h"
#include "engine/log/Log.h"

void OutlineClicked::OnPointerDown() {
  engine::Log::Info("Outline clicked ... ");
  engine::Object* face = object().parent();
  if (FlipCell* cell = face ? face->Get<FlipCell>() : nullptr) cell->OnCellClicked();
}
