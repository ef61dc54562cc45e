// A picture on an object: a world sprite or a screen image, optionally nine-sliced, optionally
// blocking taps.
#pragma once

#include "engine/core/Backend.h"
#include "engine/core/Object.h"

namespace engine {

// World pictures are this many pixels to a world unit at scale 1.
inline constexpr float kPicturePixelsPerUnit = 100;

class Image : public ComponentOf<Image> {
 public:
  Image() = default;
  explicit Image(PictureRef p, Color tint = {}) : picture(std::move(p)), color(tint) {}

  PictureRef picture;
  Color color;
  float slice = 0;             // nine-slice border in source pixels; 0 draws the picture stretched
  float sliceScale = 1;        // how large the border is drawn, relative to its source pixels
  bool raycastTarget = false;  // a panel background that takes taps so nothing beneath gets them
  bool preserveAspect = false;
  float tile = 0;  // > 0: the picture repeats in squares of this size (object units), clipped to
                   // the rectangle

  // Size of the picture in world units at scale 1 (world objects with no size of their own use it).
  Vec2 NativeWorldSize() const;
  // The rectangle drawn, in the object's own units.
  Vec2 DrawSize() const;

  bool IsDrawable() const override { return true; }
  void Draw(DrawContext& ctx) override;
  bool IsPointerTarget() const override { return raycastTarget; }
  void Dump(std::ostream& out) const override;
};

// A plain filled rectangle (scrims behind dialogs, bars).
class Fill : public ComponentOf<Fill> {
 public:
  Fill() = default;
  explicit Fill(Color c, bool blocks = false) : color(c), raycastTarget(blocks) {}
  Color color;
  bool raycastTarget = false;
  bool IsDrawable() const override { return true; }
  void Draw(DrawContext& ctx) override;
  bool IsPointerTarget() const override { return raycastTarget; }
};

// Tint for drawing: the colour, the alpha of the tree, and the dimming of a disabled button.
Color DrawTint(Color c, const DrawContext& ctx);

}  // namespace engine
