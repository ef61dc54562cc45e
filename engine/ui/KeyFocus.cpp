// The focus ring: which stops a key may reach, how the arrows and Tab move among them, and what
// Enter presses. A stop is whatever a tap at its centre would press now, so a panel on top hides
// the screen beneath it from the keys as it does from a finger.
#include "engine/ui/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include "engine/ui/Collider.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

Vec2 DirectionOf(InputKey key) {
  switch (key) {
    case InputKey::Up:
      return {0, -1};
    case InputKey::Down:
      return {0, 1};
    case InputKey::Left:
      return {-1, 0};
    case InputKey::Right:
      return {1, 0};
    default:
      return {};
  }
}

bool Within(const Object& o, const Object& ancestor) {
  for (const Object* p = &o; p; p = p->parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

ScrollList* ListAround(const Object& o) {
  for (Object* p = o.parent(); p; p = p->parent()) {
    if (ScrollList* list = p->Get<ScrollList>(); list && list->enabled) return list;
  }
  return nullptr;
}

// Reading order: rows from the top (centres within a few pixels share a row), left to right.
bool ReadsBefore(const Rect& a, const Rect& b) {
  Vec2 ca = a.Centre(), cb = b.Centre();
  if (std::fabs(ca.y - cb.y) > 16) return ca.y < cb.y;
  return ca.x < cb.x;
}

}  // namespace

bool KeyFocus::Reachable(const Component& target) const {
  const Object& o = target.object();
  if (!target.enabled || !o.activeInHierarchy() || o.pendingDestroy()) return false;
  Rect rect = engine().ScreenRectOf(o);
  if (rect.w <= 0 || rect.h <= 0) return false;
  Component* hit = engine().ScreenTargetAt(rect.Centre());
  if (hit == &target) return true;
  // A list's item scrolled out of view is still reachable while the list itself is on top: the
  // list scrolls it in when the focus comes to it.
  if (ScrollList* list = ListAround(o)) {
    Rect view = engine().ScreenRectOf(list->object());
    Component* over = engine().ScreenTargetAt(view.Centre());
    return over && Within(over->object(), list->object());
  }
  return false;
}

std::vector<Vec2> KeyGrid::Colliders() const {
  std::vector<Vec2> found;
  std::vector<const Object*> todo{&object()};
  while (!todo.empty()) {
    const Object* o = todo.back();
    todo.pop_back();
    if (!o->activeSelf() || o->pendingDestroy()) continue;
    if (const BoxCollider* box = o->Get<BoxCollider>(); box && box->enabled) {
      found.push_back(o->WorldMatrix().Apply(box->offset));
    }
    for (const auto& child : o->children()) todo.push_back(child.get());
  }
  return found;
}

std::vector<Vec2> KeyFocus::GridPoints(const KeyGrid& grid) const {
  std::vector<Vec2> points;
  for (Vec2 world : grid.cells ? grid.cells() : grid.Colliders()) {
    points.push_back(engine().camera().WorldToScreen(world));
  }
  return points;
}

bool KeyFocus::GridReady(const KeyGrid& grid) const {
  const Object& o = grid.object();
  if (!grid.enabled || !o.activeInHierarchy() || o.pendingDestroy()) return false;
  std::vector<Vec2> points = GridPoints(grid);
  if (points.empty()) return false;
  // A panel over the board takes its taps, and so its keys.
  Vec2 probe = &grid == grid_.get() ? engine().camera().WorldToScreen(cell_) : points.front();
  return engine().ScreenTargetAt(probe) == nullptr;
}

std::vector<KeyFocus::Stop> KeyFocus::Stops() const {
  std::vector<Stop> grids;
  std::vector<Stop> buttons;
  engine().ForEachOf<KeyGrid>([&](KeyGrid& grid) {
    if (!GridReady(grid)) return;
    std::vector<Vec2> points = GridPoints(grid);
    float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
    for (Vec2 p : points) {
      l = std::min(l, p.x);
      t = std::min(t, p.y);
      r = std::max(r, p.x);
      b = std::max(b, p.y);
    }
    grids.push_back({nullptr, &grid, {l, t, r - l, b - t}});
  });
  engine().ForEachOf<Component>([&](Component& c) {
    if (c.Pressable() && Reachable(c))
      buttons.push_back({&c, nullptr, engine().ScreenRectOf(c.object())});
  });
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const Stop& a, const Stop& b) { return ReadsBefore(a.rect, b.rect); });
  // A board comes first: it is what the screen is for.
  grids.insert(grids.end(), buttons.begin(), buttons.end());
  return grids;
}

bool KeyFocus::Valid() const {
  if (KeyGrid* grid = grid_.get()) {
    if (!GridReady(*grid)) return false;
    Vec2 at = engine().camera().WorldToScreen(cell_);
    for (Vec2 p : GridPoints(*grid)) {
      if ((p - at).Length() < 1) return true;
    }
    return false;
  }
  const Component* target = target_.get();
  return target && Reachable(*target);
}

void KeyFocus::FocusStop(const Stop& stop, Vec2 from) {
  if (stop.grid) {
    target_.Reset();
    bool same = grid_.get() == stop.grid;
    grid_ = stop.grid;
    std::vector<Vec2> points = GridPoints(*stop.grid);
    Vec2 kept = engine().camera().WorldToScreen(cell_);
    // Back on the same board the cursor keeps its cell; otherwise it takes the one nearest.
    Vec2 near = points.front();
    for (Vec2 p : points) {
      if (same && (p - kept).Length() < 1) {
        near = p;
        break;
      }
      if ((p - from).Length() < (near - from).Length()) near = p;
    }
    cell_ = engine().camera().ScreenToWorld(near);
    return;
  }
  grid_.Reset();
  target_ = stop.target;
  if (ScrollList* list = ListAround(stop.target->object())) {
    Rect view = engine().ScreenRectOf(list->object());
    Rect item = engine().ScreenRectOf(stop.target->object());
    if (item.y < view.y || item.y + item.h > view.y + view.h) {
      list->ScrollIntoView(stop.target->object());
    }
  }
}

void KeyFocus::FocusFirst() {
  std::vector<Stop> stops = Stops();
  if (stops.empty()) {
    target_.Reset();
    grid_.Reset();
    return;
  }
  // On a board the cursor starts in its middle.
  FocusStop(stops.front(), stops.front().rect.Centre());
}

Rect KeyFocus::FocusRect() const {
  if (grid_) {
    Vec2 at = engine().camera().WorldToScreen(cell_);
    if (Object* cell = engine().PointQuery(cell_)) {
      // What a tap there lands on: the tile's collider, as large as the finger finds it.
      if (const BoxCollider* box = cell->Get<BoxCollider>()) {
        Affine m = cell->WorldMatrix();
        Vec2 size = box->EffectiveSize();
        Vec2 scale = m.Scale() * engine().camera().pixelsPerUnit;
        Vec2 centre = engine().camera().WorldToScreen(m.Apply(box->offset));
        float w = size.x * scale.x, h = size.y * scale.y;
        if (w > 0 && h > 0) return {centre.x - w / 2, centre.y - h / 2, w, h};
      }
    }
    return {at.x - 24, at.y - 24, 48, 48};
  }
  if (const Component* target = target_.get()) return engine().ScreenRectOf(target->object());
  return {};
}

void KeyFocus::MoveAmongStops(Vec2 direction) {
  Vec2 from = FocusRect().Centre();
  const Stop* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  std::vector<Stop> stops = Stops();
  for (const Stop& stop : stops) {
    if (stop.target && stop.target == target_.get()) continue;
    if (stop.grid && stop.grid == grid_.get()) continue;
    Vec2 v = stop.rect.Centre() - from;
    float along = Dot(v, direction);
    if (along < 4) continue;
    float across = std::fabs(Dot(v, {direction.y, -direction.x}));
    // Straight ahead wins over a nearer stop far to the side.
    float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = &stop;
    }
  }
  if (best) FocusStop(*best, from);
}

bool KeyFocus::MoveCursor(Vec2 direction) {
  KeyGrid* grid = grid_.get();
  if (!grid) return false;
  Rect tile = FocusRect();
  float pitch = std::max(1.f, std::min(tile.w, tile.h));
  Vec2 from = engine().camera().WorldToScreen(cell_);
  std::optional<Vec2> best;
  float bestAlong = std::numeric_limits<float>::max();
  for (Vec2 p : GridPoints(*grid)) {
    Vec2 v = p - from;
    float along = Dot(v, direction);
    float across = std::fabs(Dot(v, {direction.y, -direction.x}));
    // The next cell in the same row or column, over any gap; none past the edge.
    if (along < pitch * 0.25f || across > pitch * 0.5f) continue;
    if (along < bestAlong) {
      bestAlong = along;
      best = p;
    }
  }
  if (!best) return false;
  cell_ = engine().camera().ScreenToWorld(*best);
  if (grid->sweeps && grid->sweeps()) engine().KeyTap(*best);
  return true;
}

void KeyFocus::Press() {
  if (grid_) {
    engine().KeyTap(engine().camera().WorldToScreen(cell_));
  } else if (const Component* target = target_.get()) {
    // A tap at its centre, routed as a finger's, so a dimmed button answers as it does to one.
    engine().KeyTap(engine().ScreenRectOf(target->object()).Centre());
  }
}

void KeyFocus::Step(InputKey key) {
  if (!Valid()) {
    // The first key only shows where the focus is.
    FocusFirst();
    return;
  }
  switch (key) {
    case InputKey::Tab:
    case InputKey::BackTab: {
      std::vector<Stop> stops = Stops();
      if (stops.empty()) return;
      size_t at = 0;
      for (size_t i = 0; i < stops.size(); ++i) {
        if ((stops[i].grid && stops[i].grid == grid_.get()) ||
            (stops[i].target && stops[i].target == target_.get())) {
          at = i;
        }
      }
      size_t n = stops.size();
      size_t next = key == InputKey::Tab ? (at + 1) % n : (at + n - 1) % n;
      FocusStop(stops[next], FocusRect().Centre());
      break;
    }
    case InputKey::Enter:
    case InputKey::Space:
      Press();
      break;
    default:
      if (grid_) {
        MoveCursor(DirectionOf(key));
      } else {
        MoveAmongStops(DirectionOf(key));
      }
      break;
  }
}

void KeyFocus::PlaceRing() {
  Object* r = ring.get();
  if (!r) return;
  bool shown = engine().input().keyboard && (grid_ || target_);
  if (r->activeSelf() != shown) r->SetActive(shown);
  if (!shown) return;
  Rect rect = FocusRect();
  Vec2 centre = rect.Centre();
  Vec2 origin = r->parent() ? engine().ScreenRectOf(*r->parent()).Centre() : Vec2{};
  Vec2 position = centre - origin;
  Vec2 size{rect.w + 2 * margin, rect.h + 2 * margin};
  if (!(r->transform.position == position)) r->transform.position = position;
  if (!(r->transform.size == size)) r->transform.size = size;
}

void KeyFocus::Update() {
  const InputState& input = engine().input();
  if (!input.keyboard) {
    // Back to the keys later, the first key shows the focus again before it moves it.
    target_.Reset();
    grid_.Reset();
    PlaceRing();
    return;
  }
  for (InputKey key : input.keys) Step(key);
  if (!Valid()) {
    KeyGrid* grid = grid_.get();
    if (grid && GridReady(*grid)) {
      // The cell went (an edge arrow folded away): the cursor takes the nearest one left.
      FocusStop({nullptr, grid, {}}, engine().camera().WorldToScreen(cell_));
    } else {
      // What was focused went away (a panel opened over it, a new scene): the focus moves to the
      // screen's first stop.
      FocusFirst();
    }
  }
  PlaceRing();
}

Object* KeyFocus::Focused() const {
  if (grid_) return engine().PointQuery(cell_);
  if (const Component* target = target_.get()) return &target->object();
  return nullptr;
}

void KeyFocus::Dump(std::ostream& out) const {
  if (const Object* o = Focused()) out << " focus=" << o->name;
}

}  // namespace engine
