// The outline's tap goes to the FlipCell of the tile face that carries the outline.
#include "src/board/OutlineClicked.h"

#include "engine/log/Log.h"
#include "src/board/FlipCell.h"

void OutlineClicked::OnPointerDown() {
  engine::Log::Info("Outline clicked ... ");
  engine::Object* face = object().parent();
  if (FlipCell* cell = face ? face->Get<FlipCell>() : nullptr) cell->OnCellClicked();
}
