// Integer grid coordinates of both boards, and the text form that keys their cell maps.
#pragma once

#include <string>

struct CubeIndex {
  int x = 0;  // column
  int y = 0;  // row

  constexpr CubeIndex operator+(CubeIndex o) const { return {x + o.x, y + o.y}; }
  constexpr CubeIndex operator-(CubeIndex o) const { return {x - o.x, y - o.y}; }
  constexpr bool operator==(const CubeIndex&) const = default;

  // "[3,0]", "[-1,2]": every cell map of both boards is keyed by this text.
  std::string ToString() const { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; }
};
