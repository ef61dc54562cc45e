// Line breaking: UTF-8 decoding, where a line may break (spaces, between CJK characters, the
// break marks of segmented text) and the lines of a text at a width.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// Breaks text into lines no wider than wrapWidth (0: only at line feeds): at spaces, between CJK
// characters (not before closing or after opening punctuation), and inside a word only when the
// word alone is too wide. A paragraph whose text marks its break points with zero-width spaces
// (U+200B, as Chinese tables do between words) keeps the characters between two marks together:
// it breaks only at the marks, at spaces and after punctuation. A word joiner (U+2060) forbids a
// break where it stands. Both marks are dropped from the lines. `width` measures a piece of text.
template <class Measure>
std::vector<std::string> BreakLines(std::string_view text, int wrapWidth, Measure&& width);
// The same lines, found with fewer measurements: `estimate` guesses a piece's width cheaply (the
// sum of its glyphs' advances, say) and must add up piece by piece; each line starts at its
// estimated break and `width` only confirms it, or steps one break at a time to the right one.
// With a width that grows as a line does, the lines are exactly those of the plain version.
template <class Measure, class Estimate>
std::vector<std::string> BreakLines(std::string_view text, int wrapWidth, Measure&& width,
                                    Estimate&& estimate);

namespace text {

// The code point at text[i] and its length in bytes (a stray byte counts as one U+FFFD).
char32_t Decode(std::string_view text, size_t i, size_t& length);
bool IsCjk(char32_t c);
bool NoBreakBefore(char32_t c);  // closing punctuation and combining marks
bool NoBreakAfter(char32_t c);   // opening punctuation
// Zero-width marks that only steer line breaking: zero-width space, word joiner, byte order mark.
bool IsBreakMark(char32_t c);
// The text without its break marks, as it is measured and drawn.
std::string WithoutBreakMarks(std::string_view text);

struct Break {
  size_t end;   // the line ends here
  size_t next;  // the next line starts here (spaces between are dropped)
};
std::vector<Break> BreakOpportunities(std::string_view paragraph);
std::vector<size_t> CharBoundaries(std::string_view text);

}  // namespace text

namespace text {

// No estimate: every line is found by measuring from its first break on.
struct NoEstimate {};

// The last break of a line that starts at `start`, or breaks.size() when not even the first fits.
// Breaks ending at or before `start` are skipped. `fits(k)` measures the line up to break k.
template <class Fits, class Estimate>
size_t LineEnd(std::string_view paragraph, const std::vector<Break>& breaks, size_t start,
               int wrapWidth, Fits&& fits, Estimate&& estimate) {
  size_t first = 0;
  while (first < breaks.size() && breaks[first].end <= start) ++first;
  if (first == breaks.size()) return breaks.size();
  size_t k = first;
  if constexpr (!std::is_same_v<std::decay_t<Estimate>, NoEstimate>) {
    // The estimate runs on to the last break it thinks fits, piece by piece.
    long long sum = estimate(paragraph.substr(start, breaks[first].end - start));
    for (size_t next = first + 1; next < breaks.size(); ++next) {
      sum +=
          estimate(paragraph.substr(breaks[next - 1].end, breaks[next].end - breaks[next - 1].end));
      if (sum > wrapWidth) break;
      k = next;
    }
    if (!fits(k)) {
      while (k > first) {
        if (fits(--k)) return k;
      }
      return breaks.size();
    }
  } else if (!fits(k)) {
    return breaks.size();
  }
  while (k + 1 < breaks.size() && fits(k + 1)) ++k;
  return k;
}

}  // namespace text

template <class Measure, class Estimate>
std::vector<std::string> BreakLines(std::string_view text, int wrapWidth, Measure&& measure,
                                    Estimate&& estimate) {
  // Pieces are measured as they will be drawn: without their break marks.
  auto width = [&](std::string_view piece) { return measure(text::WithoutBreakMarks(piece)); };
  std::vector<std::string> lines;
  size_t from = 0;
  while (true) {
    size_t feed = text.find('\n', from);
    std::string_view paragraph =
        text.substr(from, feed == std::string_view::npos ? feed : feed - from);
    if (wrapWidth <= 0 || width(paragraph) <= wrapWidth) {
      lines.push_back(text::WithoutBreakMarks(paragraph));
    } else {
      std::vector<text::Break> breaks = text::BreakOpportunities(paragraph);
      size_t start = 0;
      while (start < paragraph.size()) {
        auto fits = [&](size_t k) {
          return width(paragraph.substr(start, breaks[k].end - start)) <= wrapWidth;
        };
        size_t end = std::string_view::npos, next = 0;
        size_t k = text::LineEnd(paragraph, breaks, start, wrapWidth, fits, estimate);
        if (k < breaks.size()) {
          end = breaks[k].end;
          next = breaks[k].next;
        }
        if (end == std::string_view::npos) {
          // One word wider than the line: break it between characters, at least one per line.
          std::string_view rest = paragraph.substr(start);
          std::vector<size_t> bounds = text::CharBoundaries(rest);
          size_t fit = bounds.size() > 1 ? bounds[1] : rest.size();
          for (size_t b = 2; b < bounds.size(); ++b) {
            if (width(rest.substr(0, bounds[b])) > wrapWidth) break;
            fit = bounds[b];
          }
          end = next = start + fit;
        }
        lines.push_back(text::WithoutBreakMarks(paragraph.substr(start, end - start)));
        start = next;
      }
      if (paragraph.empty()) lines.emplace_back();
    }
    if (feed == std::string_view::npos) break;
    from = feed + 1;
  }
  return lines;
}

template <class Measure>
std::vector<std::string> BreakLines(std::string_view text, int wrapWidth, Measure&& measure) {
  return BreakLines(text, wrapWidth, measure, text::NoEstimate{});
}

}  // namespace engine
