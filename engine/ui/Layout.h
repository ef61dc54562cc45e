// A grid layout of the active children, and a vertical scrolling list with drag and momentum.
#pragma once

#include "engine/core/Object.h"

namespace engine {

class GridLayout : public ComponentOf<GridLayout> {
 public:
  enum class Constraint { FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{16, 16};
  float paddingTop = 0;
  Constraint constraint = Constraint::FixedColumnCount;
  int constraintCount = 3;
  // Grow the object's height to its content (the content of a scroll list).
  bool fitHeight = false;

  // Places every active child now; also done before each frame when the children changed.
  void Rebuild();
  void Start() override { Rebuild(); }
  void Update() override;

 private:
  size_t signature_ = 0;
};

class ScrollList : public ComponentOf<ScrollList> {
 public:
  // The child that scrolls; its height is the length of the list.
  Object* content() const;
  float offset() const { return offset_; }
  float MaxOffset() const;
  void SetOffset(float offset);
  // Scrolls so that a descendant of the content stands in view (centred when possible).
  void ScrollIntoView(const Object& item);

  bool IsPointerTarget() const override { return true; }
  bool IsDragTarget() const override { return true; }
  bool ClipsChildren() const override { return true; }
  void OnPress() override { velocity_ = 0; }
  void OnDrag(Vec2 delta) override;
  void OnDragEnd(Vec2 velocity) override;
  void Update() override;
  void Dump(std::ostream& out) const override;

 private:
  void Place();
  float offset_ = 0;
  float velocity_ = 0;
};

}  // namespace engine
