// Grid placement and scrolling, in reference pixels.
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

// Places children in a grid and scrolls the first child of a list. The grid keeps a signature of
// its child count and constraint, and Update rebuilds only when that differs. In the list,
// dragging, momentum and jumps change offset_, which Place turns into the content's position.
// Offset 0 shows the top and MaxOffset the bottom; positions are centres, with y running down.
void GridLayout::Rebuild() {
  Object& o = object();
  std::vector<Object*> items;
  for (const auto& c : o.children()) {
    if (c->activeSelf() && !c->pendingDestroy()) items.push_back(c.get());
  }
  int n = int(items.size());
  int count = std::max(1, constraintCount);
  // A fixed row count is turned into columns by rounding up: 7 items in 3 rows need 3 columns.
  // Filling still goes row by row.
  int cols = constraint == Constraint::FixedColumnCount ? count : (n + count - 1) / count;
  // An empty grid with fixed rows would otherwise have 0 columns and divide by zero below.
  cols = std::max(1, cols);
  int rows = (n + cols - 1) / cols;
  float contentH = paddingTop + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  // Must precede the computation of top, which reads this height.
  if (fitHeight) o.transform.size.y = contentH;
  float width = cols * cellSize.x + (cols - 1) * spacing.x;
  // Three cells of 100 with gaps of 16 are 332 wide, so the first centre is at -116.
  float left = -width / 2 + cellSize.x / 2;
  float top = -o.transform.size.y / 2 + paddingTop + cellSize.y / 2;
  for (int i = 0; i < n; ++i) {
    int r = i / cols, c = i % cols;
    items[size_t(i)]->transform.position = {left + c * (cellSize.x + spacing.x),
                                            top + r * (cellSize.y + spacing.y)};
    items[size_t(i)]->transform.size = cellSize;
  }
  // Cell size, spacing and padding are not in the signature; after changing them, call Rebuild
  // directly. Update repeats this formula, so both must change together.
  signature_ = size_t(n) * 131 + size_t(count) * 7 + size_t(constraint);
}

void GridLayout::Update() {
  size_t n = 0;
  for (const auto& c : object().children()) n += c->activeSelf() && !c->pendingDestroy();
  size_t count = size_t(std::max(1, constraintCount));
  if (n * 131 + count * 7 + size_t(constraint) != signature_) Rebuild();
}

Object* ScrollList::content() const {
  return object().child(0);
}

float ScrollList::MaxOffset() const {
  Object* c = content();
  if (!c) return 0;
  return std::max(0.f, c->transform.size.y - object().transform.size.y);
}

void ScrollList::SetOffset(float offset) {
  offset_ = std::clamp(offset, 0.f, MaxOffset());
  Place();
}

void ScrollList::Place() {
  Object* c = content();
  if (!c) return;
  float viewH = object().transform.size.y;
  // With a view of 400, content of 1000 and offset 0 this gives 300, which puts the content's top
  // edge at -200, the view's own top.
  c->transform.position.y = -viewH / 2 + c->transform.size.y / 2 - offset_;
}

void ScrollList::ScrollIntoView(const Object& item) {
  Object* c = content();
  if (!c) return;
  // The item's centre relative to the content's top edge.
  float y = item.transform.position.y;
  // Each position is relative to its parent, so the steps up to the content are summed.
  for (const Object* p = item.parent(); p && p != c; p = p->parent()) y += p->transform.position.y;
  float fromTop = y + c->transform.size.y / 2;
  // SetOffset clamps, so items near either end stay off centre.
  SetOffset(fromTop - object().transform.size.y / 2);
}

void ScrollList::OnDrag(Vec2 delta) {
  // Past either end the list follows the finger at half speed, and springs back on release.
  float next = offset_ - delta.y;
  // At offset 10, a drag of 20 down would give -10; at half speed it gives 0.
  if (next < 0 || next > MaxOffset()) next = offset_ - delta.y * 0.5f;
  offset_ = next;
  velocity_ = 0;
  Place();
}

void ScrollList::OnDragEnd(Vec2 velocity) {
  velocity_ = -velocity.y;
  if (object().live()) engine().KeepAwake();
}

void ScrollList::Update() {
  // Unscaled time keeps lists moving while game time is slowed or stopped.
  float dt = engine().time().unscaledDeltaTime;
  float max = MaxOffset();
  bool moving = std::fabs(velocity_) > 5;
  if (moving) {
    offset_ += velocity_ * dt;
    // The power of dt makes the decay independent of frame rate: 1000 falls to about 135 after one
    // second.
    velocity_ *= std::pow(0.135f, dt);
  } else {
    velocity_ = 0;
  }
  // Spring back inside the ends.
  float target = std::clamp(offset_, 0.f, max);
  if (std::fabs(target - offset_) > 0.5f) {
    // The cap at 1 stops a long frame from overshooting the end.
    offset_ += (target - offset_) * std::min(1.f, dt * 12);
    if (offset_ < 0 || offset_ > max) velocity_ *= 0.5f;
    moving = true;
  } else {
    offset_ = target;
  }
  Place();
  if (moving) engine().KeepAwake();
}

void ScrollList::Dump(std::ostream& out) const {
  out << " scroll=" << std::lround(offset_);
}

}  // namespace engine
