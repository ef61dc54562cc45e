// Boxes of screen objects in reference pixels, for the layout tests.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace boxes {

using engine::Object;

struct Box {
  float left, top, right, bottom;
};

// An object's box in reference pixels (screen objects have y down).
inline Box BoxOf(const Object& o) {
  engine::Vec2 c = o.WorldPosition();
  engine::Vec2 half{o.transform.size.x / 2, o.transform.size.y / 2};
  return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
}

// A card's visible face: its picture leaves a see-through margin for the shadow (8 of 96 source
// pixels, drawn at three quarters).
inline Box FaceOf(const Object& card) {
  Box b = BoxOf(card);
  constexpr float kShadow = 6;
  return {b.left + kShadow, b.top + kShadow, b.right - kShadow, b.bottom - kShadow};
}

inline bool Inside(const Box& inner, const Box& outer, float margin) {
  return inner.left >= outer.left + margin && inner.right <= outer.right - margin &&
         inner.top >= outer.top + margin && inner.bottom <= outer.bottom - margin;
}

inline std::string Describe(const Box& b) {
  return "[" + std::to_string(int(b.left)) + "," + std::to_string(int(b.top)) + " .. " +
         std::to_string(int(b.right)) + "," + std::to_string(int(b.bottom)) + "]";
}

inline bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace boxes
