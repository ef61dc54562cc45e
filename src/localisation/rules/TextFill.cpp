#include "src/localisation/rules/TextFill.h"

namespace textfill {

std::string FillIn(std::string text, const std::string& value) {
  // Searching on after the value: a value holding "{0}" is never replaced again.
  for (size_t at = text.find("{0}"); at != std::string::npos;
       at = text.find("{0}", at + value.size())) {
    text.replace(at, 3, value);
  }
  return text;
}

std::string LevelCaption(const std::string& levelText, int level) {
  const std::string number = std::to_string(level);
  if (levelText.find("{0}") != std::string::npos) return FillIn(levelText, number);
  return levelText + " " + number;
}

}  // namespace textfill
