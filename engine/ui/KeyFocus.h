// Keyboard play: a focus ring that the arrows and Tab move among what a tap could press now (the
// buttons of the panel on top, or a board's cells), and Enter or Space to press it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

// A board as the keys see it: its cells are one stop of the Tab order, and while the focus is on
// them the arrows move a cursor from cell to cell (gaps skipped, stopping at the edges) and Enter
// taps the cell under it.
class KeyGrid : public ComponentOf<KeyGrid> {
 public:
  // The world points of the cells a tap may land on now: tiles, and any edge arrows shown. Unset,
  // the cells are the live colliders under this object (Colliders).
  std::function<std::vector<Vec2>()> cells;
  // While true, the cursor taps each cell it moves onto, as a sweeping finger enters it.
  std::function<bool()> sweeps;

  // The centres of the shown, enabled box colliders under this object, this one included.
  std::vector<Vec2> Colliders() const;
};

// Lives on a screen object of every scene, over the other canvases; `ring` is drawn around the
// focus while the player plays with keys (from the first key to the next finger or click).
class KeyFocus : public ComponentOf<KeyFocus> {
 public:
  Handle<Object> ring;
  // How far the ring stands out around what it frames, in reference pixels.
  float margin = 8;

  void RemapReferences(const CloneMap& map) override { map.Remap(ring); }
  void Update() override;
  void Dump(std::ostream& out) const override;

  // What the focus is on now: a pressable component's object, or the collider under the board's
  // cursor; none while nothing is focused.
  Object* Focused() const;

 private:
  struct Stop {
    Component* target = nullptr;  // a pressable component
    KeyGrid* grid = nullptr;      // or a board
    Rect rect;                    // on screen
  };
  std::vector<Stop> Stops() const;
  bool Reachable(const Component& target) const;
  bool GridReady(const KeyGrid& grid) const;
  std::vector<Vec2> GridPoints(const KeyGrid& grid) const;  // on screen
  bool Valid() const;
  void FocusFirst();
  void FocusStop(const Stop& stop, Vec2 from);
  void Step(InputKey key);
  void MoveAmongStops(Vec2 direction);
  bool MoveCursor(Vec2 direction);
  void Press();
  void PlaceRing();
  Rect FocusRect() const;

  Handle<Component> target_;
  Handle<KeyGrid> grid_;
  Vec2 cell_;  // the cursor's cell, in world units
};

}  // namespace engine
