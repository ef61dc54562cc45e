// Text for the SDL backend: fonts of each language's face at the sizes in use, text fitted to its
// box and drawn, and a bounded cache of the drawn textures. Faces, line breaking and the fitting
// rule are units of their own (engine/sdl/text/).
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/sdl/text/Breaking.h"
#include "engine/sdl/text/Faces.h"
#include "engine/sdl/text/Fitting.h"

namespace engine {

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
  const FaceInfo& Face(bool bold);
  // Lets go of fontconfig's configuration and font lists (a megabyte or so) once the faces in use
  // are found; a face looked up later takes them up again.
  void ReleaseFaceLookup();

  // Lines and size of text at px, wrapped at wrapWidth (0: no wrapping). False without a font.
  bool Layout(std::string_view text, int px, bool bold, int wrapWidth, TextLayout& out);
  // Fits the text to its box by the rule of text/Fitting.h.
  bool Fit(const TextRequest& request, TextLayout& out);
  // The fitted texture, from the cache when it was drawn before.
  const RenderedText* Get(const TextRequest& request);

  size_t cachedTexts() const { return entries_.size(); }
  size_t cachedBytes() const { return bytes_; }
  // Fonts opened so far (a face at a size).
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
  bool FitWith(const std::string& language, const TextRequest& request, TextLayout& out);
  SDL_Surface* Render(TTF_Font* font, const TextLayout& layout, HAlign halign, Color color);
  const RenderedText* Add(const std::string& key, SDL_Surface* surface, int px);
  void Evict();

  SDL_Renderer* renderer_;
  std::string language_ = "en";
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
};

}  // namespace engine
