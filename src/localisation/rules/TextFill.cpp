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

std::string FillIn(const std::string& text, const std::vector<std::string>& values) {
  // One pass: a value holding a mark is never read again.
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' &&
        text[i + 1] <= '9' && size_t(text[i + 1] - '0') < values.size()) {
      out += values[size_t(text[i + 1] - '0')];
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string LevelCaption(const std::string& levelText, int level) {
  const std::string number = std::to_string(level);
  if (levelText.find("{0}") != std::string::npos) return FillIn(levelText, number);
  return levelText + " " + number;
}

}  // namespace textfill
