// A text label: drawn in the face of the current language, shrunk to fit its box, then wrapped.
#pragma once

#include <string>

#include "engine/core/Backend.h"
#include "engine/core/Object.h"

namespace engine {

class Label : public ComponentOf<Label> {
 public:
  Label() = default;
  Label(std::string t, TextStyle s) : text(std::move(t)), style(s) {}

  std::string text;
  TextStyle style;
  // While not empty, drawn in place of `text`: a passing picture of the text, such as a number
  // rolling towards the value the game wrote. `text` stays what the game wrote.
  std::string drawnText;

  bool IsDrawable() const override { return true; }
  void Draw(DrawContext& ctx) override;
  void Dump(std::ostream& out) const override;
};

}  // namespace engine
