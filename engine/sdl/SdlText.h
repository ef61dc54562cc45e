// Text for the SDL backend: faces found with fontconfig per language, line breaking, shrink-to-fit
// and a bounded cache of rendered text textures.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/sdl/KeptTexts.h"

namespace engine {

// One face of one font file (a .ttc collection holds several).
struct FaceInfo {
  std::string file;
  int index = 0;
  std::string family;
  bool bold = false;    // the file itself is bold (else bold is synthesised)
  bool covers = false;  // has every probe character of its language
  bool Found() const { return !file.empty(); }
};

// The face for a language code ("en", "ru", "vi", "zh-CHS", ...), asked of fontconfig and checked
// for coverage. An empty FaceInfo when fontconfig has nothing at all.
FaceInfo FindFace(std::string_view language, bool bold);
// The same face from where the common font packages install it, checked by its family, style and
// coverage, without starting fontconfig; an empty FaceInfo when it is not there (or in the
// browser, whose faces are fixed files). Needs SDL_ttf started.
FaceInfo FindUsualFace(std::string_view language, bool bold);

// Text broken into lines at a size, in output pixels.
struct TextLayout {
  int px = 0;
  std::vector<std::string> lines;
  int width = 0;
  int height = 0;
  int lineSkip = 0;
};

// What DrawText asks for, in output pixels. A box side of 0 or less does not constrain.
// Text is rendered in its colour rather than white and tinted when drawn: SDL's software blit
// with a colour modulation is 6 to 17 times slower than a plain blended one.
struct TextRequest {
  std::string_view text;
  int px = 0;
  bool bold = false;
  int boxWidth = 0;
  int boxHeight = 0;
  bool wrap = true;
  HAlign halign = HAlign::Centre;
  Color color;  // drawn in; its alpha is left to the draw
};

struct RenderedText {
  SDL_Texture* texture = nullptr;  // opaque colour; alpha is applied when drawn
  int width = 0;
  int height = 0;
  int px = 0;  // the size it was fitted to
};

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

class TextRenderer {
 public:
  static constexpr size_t kCacheEntries = 256;
  // Sizes a face keeps a font open for (a CJK face: kCjkSizesPerFace); see SizedFont.
  static constexpr size_t kSizesPerFace = 4;
  static constexpr size_t kCjkSizesPerFace = 2;
  static constexpr size_t kCacheBytes = 32u << 20;

  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  void SetLanguage(std::string_view code);
  const std::string& language() const { return language_; }
  // Remembers the faces fontconfig found in a small file, so that later runs open them without
  // starting fontconfig (its start is the costliest step of the first frame). An entry whose font
  // file changed or went away is looked up again.
  void UseFaceCache(const std::string& file);
  const FaceInfo& Face(bool bold);
  // Lets go of fontconfig's configuration and font lists (a megabyte or so) once the faces in use
  // are found; a face looked up later takes them up again.
  void ReleaseFaceLookup();
  // Draws the first frame's texts from those an earlier start kept in `file` (see KeptTexts.h)
  // when they were drawn by this program with the faces found now, and keeps this start's in it
  // when any had to be drawn anew. Needs the face cache (UseFaceCache) first.
  void UseKeptTexts(const std::string& file);
  // The first frame is on screen: its texts are kept for the next start if need be, and the
  // earlier start's are let go.
  void FirstFrameShown();

  // Lines and size of text at px, wrapped at wrapWidth (0: no wrapping). False without a font.
  bool Layout(std::string_view text, int px, bool bold, int wrapWidth, TextLayout& out);
  // Shrinks to fit down to 80 %, then wraps at the largest size that fits, then (never clipping)
  // shrinks further.
  bool Fit(const TextRequest& request, TextLayout& out);
  // The fitted texture, from the cache when it was drawn before.
  const RenderedText* Get(const TextRequest& request);

  size_t cachedTexts() const { return entries_.size(); }
  size_t cachedBytes() const { return bytes_; }
  // Fonts opened so far (a face at a size); a start drawn from kept texts opens none.
  size_t fontsOpened() const { return fontsOpened_; }

 private:
  struct Entry {
    std::string key;
    RenderedText rendered;
  };
  const FaceInfo& FaceFor(const std::string& language, bool bold);
  // The face's font at px (px 0: at whatever size it has), opened on first use.
  TTF_Font* Font(const std::string& language, bool bold, int px);
  // The language whose face draws every character of the text: the current one if it can.
  std::string FaceLanguageFor(std::string_view text, bool bold);
  bool LayoutWith(const std::string& language, std::string_view text, int px, bool bold,
                  int wrapWidth, TextLayout& out);
  bool ShrinkToFit(const std::string& language, const TextRequest& request, int from, int to,
                   int wrapWidth, TextLayout& out, const TextLayout* above = nullptr);
  bool FitWith(const std::string& language, const TextRequest& request, TextLayout& out);
  SDL_Surface* Render(TTF_Font* font, const TextLayout& layout, HAlign halign, Color color);
  const RenderedText* Add(const std::string& key, SDL_Surface* surface, int px);
  const RenderedText* FromKept(const std::string& key);
  void KeepForNextStart(const std::string& key, const SDL_Surface* surface, int px);
  bool KeptFacesStillHold(const std::vector<KeptFace>& faces) const;
  void Evict();

  void LoadFaceCache();
  void SaveFaceCache() const;

  SDL_Renderer* renderer_;
  std::string language_ = "en";
  std::string faceCacheFile_;
  struct CachedFace {
    FaceInfo face;
    long long stamp = 0;  // the font file's modification time when it was found
  };
  std::map<std::string, CachedFace> faceCache_;
  std::map<std::string, FaceInfo> faces_;  // by language and weight
  bool lookedUp_ = false;                  // fontconfig was started to find a face
  // A face's fonts at the sizes used lately. Changing a font's size reruns the face's hinting
  // program and drops its glyphs, so common sizes keep their own font; but each font holds its own
  // copy of the face's tables (about 140 KB, a CJK one about 3 MB), and fitting a text to its box
  // tries several sizes, so only a few are kept (four, two for CJK) and a new size takes over the
  // least recently used one.
  struct SizedFont {
    TTF_Font* font = nullptr;
    int px = 0;
    unsigned long used = 0;
  };
  struct FaceFonts {
    std::vector<SizedFont> sizes;
    size_t capacity = 0;
    bool failed = false;
  };
  std::map<std::string, FaceFonts> fonts_;  // by face (file, index, synthesised bold)
  unsigned long useClock_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  size_t bytes_ = 0;
  bool ttfReady_ = false;
  size_t fontsOpened_ = 0;
  // Kept texts: those read from the file until the first frame is shown, and this start's
  // first-frame texts, written to it then if any was drawn anew.
  std::string keptFile_;
  std::vector<KeptFace> keptFaces_;
  std::unordered_map<std::string, KeptText> kept_;
  std::vector<KeptText> firstFrame_;
  bool drawnAnew_ = false;
  bool firstFrameShown_ = false;
};

// --- line breaking ---------------------------------------------------------------------------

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
