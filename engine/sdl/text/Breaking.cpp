// Line breaking: code points, break opportunities and character boundaries.
#include "engine/sdl/text/Breaking.h"

namespace engine {
namespace text {

// Turns UTF-8 text into the byte offsets at which BreakLines may cut it. The scanning functions
// here step through the text with Decode, which needs i inside the text and gives a length of at
// least 1, so their loops end even on malformed bytes. BreakOpportunities lists the preferred cuts
// in ascending order; CharBoundaries supplies the finer ones for a word too wide for its line.
// Nothing is kept between calls.
char32_t Decode(std::string_view s, size_t i, size_t& length) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  length = 1;
  if (b < 0x80) return b;
  size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (need == 0 || b > 0xF4 || i + need > s.size()) return 0xFFFD;
  // The mask keeps the lead byte's payload: for E4 B8 AD, need is 3 and the mask 0x0F, so c goes
  // from 0x4 to 0x138 to 0x4E2D.
  char32_t c = b & (0x7F >> need);
  for (size_t k = 1; k < need; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  // Indexed by sequence length, this rejects overlong forms: C0 80 decodes to 0, below the 0x80
  // that two bytes must reach.
  static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[need] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  length = need;
  return c;
}

// Hangul syllables (U+AC00 to U+D7A3) lie outside these ranges, so two of them side by side give
// no break.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x303F) || (c >= 0x3040 && c <= 0x31FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

namespace {

bool IsCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D;
}

bool In(char32_t c, std::u32string_view set) {
  return set.find(c) != std::u32string_view::npos;
}

}  // namespace

bool NoBreakBefore(char32_t c) {
  return IsCombining(c) ||
         In(c,
            U",.!?:;)]}%\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\uFF3D\uFF5D"
            U"\u300D\u300F\u3011\u3015\u3009\u300B\u3017\u3019\u301B\u30FC\u2026\u2025");
}

bool NoBreakAfter(char32_t c) {
  return c == 0x2060 ||
         In(c, U"([{\uFF08\uFF3B\uFF5B\u300C\u300E\u3010\u3014\u3008\u300A\u3016\u3018\u301A");
}

bool IsBreakMark(char32_t c) {
  return c == 0x200B || c == 0x2060 || c == 0xFEFF;
}

std::string WithoutBreakMarks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    size_t length = 1;
    char32_t c = Decode(s, i, length);
    // The original bytes are copied, not the decoded value, so malformed input passes through
    // unchanged.
    if (!IsBreakMark(c)) out.append(s.substr(i, length));
    i += length;
  }
  return out;
}

namespace {

constexpr std::string_view kZeroWidthSpace = "\xE2\x80\x8B";

// Punctuation of CJK text after which a line may end even where words are kept together.
bool EndsAPhrase(char32_t c) {
  return In(c, U"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\u300D\u300F\u3011\u2026");
}

}  // namespace

std::vector<Break> BreakOpportunities(std::string_view p) {
  std::vector<Break> out;
  // A table that marks its words asks for them to be kept whole, as the keep-all rule of CSS
  // does for text segmented into phrases.
  const bool marked = p.find(kZeroWidthSpace) != std::string_view::npos;
  char32_t prev = 0;
  size_t i = 0;
  while (i < p.size()) {
    if (p[i] == ' ' || p[i] == '\t') {
      size_t j = i;
      while (j < p.size() && (p[j] == ' ' || p[j] == '\t')) ++j;
      // Leading spaces give no break and stay in the line. In "ab  cd" the break is {2, 4}: the
      // line ends at 2 and the next starts at 4.
      if (i > 0) out.push_back({i, j});
      prev = ' ';
      i = j;
      continue;
    }
    size_t length = 1;
    char32_t c = Decode(p, i, length);
    if (c == 0x200B) {
      if (i > 0 && prev != ' ') out.push_back({i, i + length});
      // Recording the mark as a space keeps a CJK character right after it from adding a second
      // break at the same place.
      prev = ' ';
      i += length;
      continue;
    }
    bool between = i > 0 && prev != ' ' && (IsCjk(c) || IsCjk(prev)) && !NoBreakBefore(c) &&
                   !NoBreakAfter(prev) && c != 0x2060;
    // Nothing is dropped here, so both offsets are equal: two unmarked three-byte ideographs give
    // {3, 3}.
    if (between && (!marked || EndsAPhrase(prev))) out.push_back({i, i});
    prev = c;
    i += length;
  }
  // The closing break lets the rest of the paragraph be tried as a last line.
  out.push_back({p.size(), p.size()});
  return out;
}

std::vector<size_t> CharBoundaries(std::string_view s) {
  std::vector<size_t> out{0};
  size_t i = 0;
  while (i < s.size()) {
    size_t length = 1;
    Decode(s, i, length);
    i += length;
    size_t next = 1;
    // A combining mark stays with its base: "e" followed by U+0301 gives the boundaries 0 and 3,
    // not 1.
    if (i < s.size() && IsCombining(Decode(s, i, next))) continue;
    out.push_back(i);
  }
  return out;
}

}  // namespace text

}  // namespace engine
