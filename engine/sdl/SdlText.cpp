// Fonts at the sizes in use, text fitted and drawn, and the text texture cache.
#include "engine/sdl/SdlText.h"

#include <algorithm>
#include <cctype>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include "engine/log/Log.h"
#include "engine/sdl/firstframe/FirstFrame.h"

namespace engine {

// --- renderer ----------------------------------------------------------------------------------

namespace {

std::string FontKey(const FaceInfo& face, bool synthBold) {
  return face.file + "#" + std::to_string(face.index) + (synthBold ? "#b" : "");
}

bool Covers(TTF_Font* font, std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    size_t length = 1;
    char32_t c = text::Decode(s, i, length);
    i += length;
    if (c < 0x20 || c == ' ' || c == 0xFFFD || text::NoBreakBefore(c) || text::IsBreakMark(c)) {
      continue;
    }
    if (!TTF_GlyphIsProvided32(font, Uint32(c))) return false;
  }
  return true;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() != 0) {
    Log::Error(std::string("SDL_ttf could not be initialised: ") + TTF_GetError());
    return;
  }
  ttfReady_ = true;
}

TextRenderer::~TextRenderer() {
  for (Entry& e : entries_) SDL_DestroyTexture(e.rendered.texture);
  for (auto& [key, fonts] : fonts_) {
    for (SizedFont& f : fonts.sizes) TTF_CloseFont(f.font);
  }
  if (ttfReady_) TTF_Quit();
}

void TextRenderer::SetLanguage(std::string_view code) {
  language_ = std::string(code);
}

const FaceInfo& TextRenderer::FaceFor(const std::string& language, bool bold) {
  std::string key = language + (bold ? "/bold" : "/regular");
  auto found = faces_.find(key);
  if (found != faces_.end()) return found->second;
  // The usual places are tried before fontconfig, whose start (reading every configuration file
  // and font list) costs more than the rest of the first frame's text.
  FaceInfo face = firstframe::UsualFace(language, bold);
  if (!face.Found()) {
    face = FindFace(language, bold);
    lookedUp_ = true;
  }
  return faces_.emplace(key, face).first->second;
}

const FaceInfo& TextRenderer::Face(bool bold) {
  return FaceFor(language_, bold);
}

void TextRenderer::ReleaseFaceLookup() {
  if (!lookedUp_) return;
  lookedUp_ = false;
#ifndef __EMSCRIPTEN__
  FcFini();
#endif
}

TTF_Font* TextRenderer::Font(const std::string& language, bool bold, int px) {
  if (!ttfReady_) return nullptr;
  const FaceInfo& face = FaceFor(language, bold);
  if (!face.Found()) return nullptr;
  bool synthBold = bold && !face.bold;
  FaceFonts& fonts = fonts_[FontKey(face, synthBold)];
  if (fonts.failed) return nullptr;
  if (fonts.capacity == 0)
    fonts.capacity =
        face.family.find("CJK") != std::string::npos ? kCjkSizesPerFace : kSizesPerFace;
  SizedFont* pick = nullptr;
  for (SizedFont& f : fonts.sizes) {
    bool better = px <= 0 ? (!pick || f.used > pick->used) : f.px == px;
    if (better) pick = &f;
  }
  px = px <= 0 ? 16 : std::clamp(px, 1, text::kMaxPx);
  if (!pick && fonts.sizes.size() < fonts.capacity) {
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), px, face.index);
    if (!font) {
      Log::Error("font could not be opened: " + face.file + " (" + TTF_GetError() + ")");
      fonts.failed = true;
      return nullptr;
    }
    ++fontsOpened_;
    if (synthBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Light hinting fits outlines to the pixel grid vertically only, without running the face's
    // own hinting program: at our sizes it looks the same, and loading glyphs (which fitting a
    // text to its box does at several sizes) costs a quarter of a first start less.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts.sizes.push_back({font, px, 0});
    pick = &fonts.sizes.back();
  } else if (!pick) {
    pick =
        &*std::min_element(fonts.sizes.begin(), fonts.sizes.end(),
                           [](const SizedFont& a, const SizedFont& b) { return a.used < b.used; });
    TTF_SetFontSize(pick->font, px);
    pick->px = px;
  }
  pick->used = ++useClock_;
  return pick->font;
}

namespace {

bool HasCjk(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    size_t length = 1;
    if (text::IsCjk(text::Decode(s, i, length))) return true;
    i += length;
  }
  return false;
}

bool IsCjkLanguage(const std::string& code) {
  return code.size() >= 2 && std::tolower(static_cast<unsigned char>(code[0])) == 'z' &&
         std::tolower(static_cast<unsigned char>(code[1])) == 'h';
}

}  // namespace

std::string TextRenderer::FaceLanguageFor(std::string_view s, bool bold) {
  // One face per language covers that language's texts; a text from another script (a language's
  // own name in the language list) borrows the face that has its characters. In Chinese, a text
  // with no Chinese character in it (a count, a time, "10 × 10") takes the Latin face: the CJK
  // face's Latin letters, digits and signs are full-width or set for Japanese.
  const bool latinInCjk = IsCjkLanguage(language_) && !HasCjk(s);
  if (latinInCjk) {
    TTF_Font* font = Font("en", bold, 0);
    if (font && Covers(font, s)) return "en";
  }
  if (std::all_of(s.begin(), s.end(),
                  [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
    return language_;
  }
  std::string candidates[] = {language_, "zh-CHS", "en"};
  for (const std::string& language : candidates) {
    TTF_Font* font = Font(language, bold, 0);
    if (font && Covers(font, s)) return language;
  }
  return language_;
}

bool TextRenderer::LayoutWith(const std::string& language, std::string_view s, int px, bool bold,
                              int wrapWidth, TextLayout& out) {
  TTF_Font* font = Font(language, bold, px);
  if (!font) return false;
  // Measuring shapes the whole piece (HarfBuzz): the costly step of fitting a long text. A piece
  // is measured once per layout; the lines found are the pieces measured last.
  std::unordered_map<std::string, int> measured;
  auto width = [&](std::string_view piece) {
    if (piece.empty()) return 0;
    auto [at, added] = measured.try_emplace(std::string(piece), 0);
    int w = 0, h = 0;
    if (added && TTF_SizeUTF8(font, at->first.c_str(), &w, &h) == 0) at->second = w;
    return at->second;
  };
  // Where a line should break, guessed from the glyphs' advances alone.
  auto estimate = [&](std::string_view piece) {
    long long sum = 0;
    size_t i = 0;
    while (i < piece.size()) {
      size_t length = 1;
      char32_t c = text::Decode(piece, i, length);
      i += length;
      int advance = 0;
      if (!text::IsBreakMark(c) &&
          TTF_GlyphMetrics32(font, Uint32(c), nullptr, nullptr, nullptr, nullptr, &advance) == 0) {
        sum += advance;
      }
    }
    return sum;
  };
  out.px = std::clamp(px, 1, text::kMaxPx);
  out.lines = BreakLines(s, wrapWidth, width, estimate);
  out.width = 0;
  for (const std::string& line : out.lines) out.width = std::max(out.width, width(line));
  out.lineSkip = TTF_FontLineSkip(font);
  out.height = TTF_FontHeight(font) + int(out.lines.size() - 1) * out.lineSkip;
  return true;
}

bool TextRenderer::Layout(std::string_view s, int px, bool bold, int wrapWidth, TextLayout& out) {
  return LayoutWith(FaceLanguageFor(s, bold), s, px, bold, wrapWidth, out);
}

namespace {

// The longest text laid out; string tables already cut theirs shorter.
constexpr size_t kLongestText = 4000;

}  // namespace

bool TextRenderer::FitWith(const std::string& language, const TextRequest& request,
                           TextLayout& out) {
  TextRequest r = request;
  if (r.text.size() > kLongestText) {
    // Far beyond any screen's text: laid out whole it would only stall the frame.
    size_t end = kLongestText;
    while (end > 0 && (static_cast<unsigned char>(r.text[end]) & 0xC0) == 0x80) --end;
    r.text = r.text.substr(0, end);
    size_t shown = std::min<size_t>(40, end);
    while (shown > 0 && (static_cast<unsigned char>(r.text[shown]) & 0xC0) == 0x80) --shown;
    Log::Warning("a text of " + std::to_string(request.text.size()) + " bytes is cut to " +
                 std::to_string(end) + " to be laid out: \"" +
                 std::string(r.text.substr(0, shown)) + "...\"");
  }
  const text::FitBox box{r.px, r.boxWidth, r.boxHeight, r.wrap};
  return text::FitText(
      box,
      [&](int px, int wrapWidth, TextLayout& layout) {
        return LayoutWith(language, r.text, px, r.bold, wrapWidth, layout);
      },
      out);
}

bool TextRenderer::Fit(const TextRequest& r, TextLayout& out) {
  return FitWith(FaceLanguageFor(r.text, r.bold), r, out);
}

SDL_Surface* TextRenderer::Render(TTF_Font* font, const TextLayout& layout, HAlign halign,
                                  Color color) {
  const SDL_Color ink{color.r, color.g, color.b, 255};
  const Uint32 rgb = Uint32(color.r) << 16 | Uint32(color.g) << 8 | color.b;
  if (layout.lines.size() == 1) {
    if (layout.lines[0].empty()) return nullptr;
    return TTF_RenderUTF8_Blended(font, layout.lines[0].c_str(), ink);
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
      0, std::max(1, layout.width), std::max(1, layout.height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, rgb);
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    if (layout.lines[i].empty()) continue;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), ink);
    if (!line) continue;
    SDL_Surface* argb = line->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? line
                            : SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    int x = 0, slack = layout.width - argb->w;
    if (halign == HAlign::Centre) x = slack / 2;
    if (halign == HAlign::Right) x = slack;
    int y = int(i) * layout.lineSkip;
    // Every glyph has the one colour, so lines that touch combine by keeping the stronger coverage.
    for (int row = 0; row < argb->h && y + row < out->h; ++row) {
      if (y + row < 0) continue;
      auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                  row * argb->pitch);
      auto* dst =
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + (y + row) * out->pitch);
      for (int col = 0; col < argb->w && x + col < out->w; ++col) {
        Uint32 a = std::max(src[col] >> 24, dst[x + col] >> 24);
        dst[x + col] = (a << 24) | rgb;
      }
    }
    if (argb != line) SDL_FreeSurface(argb);
    SDL_FreeSurface(line);
  }
  return out;
}

const RenderedText* TextRenderer::Get(const TextRequest& r) {
  if (r.text.empty() || r.px < 1) return nullptr;
  std::string key = language_;
  key += '\x1f';
  key += std::to_string(r.px) + ',' + std::to_string(r.boxWidth) + ',' +
         std::to_string(r.boxHeight) + ',' + char('0' + r.bold) + char('0' + r.wrap) +
         char('0' + int(r.halign)) + ',' +
         std::to_string(int(r.color.r) << 16 | int(r.color.g) << 8 | r.color.b) + '\x1f';
  key.append(r.text);
  auto found = index_.find(key);
  if (found != index_.end()) {
    entries_.splice(entries_.begin(), entries_, found->second);
    return &entries_.front().rendered;
  }
  std::string language = FaceLanguageFor(r.text, r.bold);
  TextLayout layout;
  if (!FitWith(language, r, layout)) return nullptr;
  TTF_Font* font = Font(language, r.bold, layout.px);
  SDL_Surface* surface = font ? Render(font, layout, r.halign, r.color) : nullptr;
  if (!surface) return nullptr;
  const RenderedText* rendered = Add(key, surface, layout.px);
  SDL_FreeSurface(surface);
  return rendered;
}

const RenderedText* TextRenderer::Add(const std::string& key, SDL_Surface* surface, int px) {
  RenderedText rendered;
  rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  rendered.width = surface->w;
  rendered.height = surface->h;
  rendered.px = px;
  if (!rendered.texture) {
    Log::Warning(std::string("text texture could not be made: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
  entries_.push_front({key, rendered});
  index_[key] = entries_.begin();
  bytes_ += size_t(rendered.width) * size_t(rendered.height) * 4;
  Evict();
  return &entries_.front().rendered;
}

void TextRenderer::Evict() {
  while (entries_.size() > 1 && (entries_.size() > kCacheEntries || bytes_ > kCacheBytes)) {
    Entry& old = entries_.back();
    bytes_ -= size_t(old.rendered.width) * size_t(old.rendered.height) * 4;
    SDL_DestroyTexture(old.rendered.texture);
    index_.erase(old.key);
    entries_.pop_back();
  }
}

}  // namespace engine
