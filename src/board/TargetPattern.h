// The small target picture of a Patterns level: a tap shows it enlarged; the panel's close button
// hides it.
#pragma once

#include <vector>

#include "engine/core/Backend.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class TargetPattern : public engine::ComponentOf<TargetPattern> {
 public:
  engine::Handle<engine::Object> TargetPatternPanel;
  int levelNo = 0;  // set by the board at each Patterns level start
  engine::Handle<engine::Image> targetImg;
  // "Tap to zoom" beside the picture: the first zoom hides it for good.
  engine::Handle<engine::Object> zoomHint;
  // A shared board's targets (top row first) and the colour table, shown as tiles in place of a
  // picture; empty for a numbered level.
  std::vector<std::vector<int>> mosaic;
  std::vector<engine::PictureRef> pictures;

  void ZoomTargetPattern();
  void CloseTargetImg();

  // The picture takes taps wherever it stands: as a world collider or on screen.
  void OnPointerDown() override { ZoomTargetPattern(); }
  bool IsPointerTarget() const override { return true; }
  bool Pressable() const override { return true; }
  void OnClick() override { ZoomTargetPattern(); }
  void Dump(std::ostream& out) const override { out << " levelNo=" << levelNo; }
};
