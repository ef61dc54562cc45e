// How a catalogue text takes a value: the "{0}" places a language puts it in. Plain text in, plain
// text out.
#pragma once

#include <string>
#include <vector>

namespace textfill {

// The text with every "{0}" replaced by the value ("{0} × {0}" -> "6 × 6").
std::string FillIn(std::string text, const std::string& value);
// The text with each "{i}" replaced by values[i] ("{0} · {1}" -> "12 · 5"); a mark with no value
// stays as it is.
std::string FillIn(const std::string& text, const std::vector<std::string>& values);
// "Level 3": the catalogue's text for a level and the number after a space, or the number put in
// the text's "{0}" where a language says it another way round ("第 {0} 关" -> "第 3 关").
std::string LevelCaption(const std::string& levelText, int level);

}  // namespace textfill
