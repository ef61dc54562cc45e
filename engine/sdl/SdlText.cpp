// Faces from fontconfig, line breaking, shrink-to-fit and the text texture cache.
#include "engine/sdl/SdlText.h"

#include <fstream>

#include <filesystem>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/FileBytes.h"
#include "engine/log/Log.h"
#include "engine/sdl/FileStream.h"

namespace engine {
namespace text {

char32_t Decode(std::string_view s, size_t i, size_t& length) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  length = 1;
  if (b < 0x80) return b;
  size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
  if (need == 0 || b > 0xF4 || i + need > s.size()) return 0xFFFD;
  char32_t c = b & (0x7F >> need);
  for (size_t k = 1; k < need; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[need] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  length = need;
  return c;
}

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
      if (i > 0) out.push_back({i, j});
      prev = ' ';
      i = j;
      continue;
    }
    size_t length = 1;
    char32_t c = Decode(p, i, length);
    if (c == 0x200B) {
      if (i > 0 && prev != ' ') out.push_back({i, i + length});
      prev = ' ';
      i += length;
      continue;
    }
    bool between = i > 0 && prev != ' ' && (IsCjk(c) || IsCjk(prev)) && !NoBreakBefore(c) &&
                   !NoBreakAfter(prev) && c != 0x2060;
    if (between && (!marked || EndsAPhrase(prev))) out.push_back({i, i});
    prev = c;
    i += length;
  }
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
    if (i < s.size() && IsCombining(Decode(s, i, next))) continue;
    out.push_back(i);
  }
  return out;
}

}  // namespace text

// --- faces -------------------------------------------------------------------------------------
// (The browser build packs its faces with the page instead: engine/sdl/PackedFaces.cpp.)
#ifndef __EMSCRIPTEN__

namespace {

struct LanguageFont {
  const char* family;
  const char* fcLang;
  std::u32string probes;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

LanguageFont ForLanguage(std::string_view code) {
  std::string lower = Lower(code);
  if (lower.rfind("zh", 0) == 0) {
    bool traditional =
        lower.find("cht") != std::string::npos || lower.find("hant") != std::string::npos ||
        lower.find("tw") != std::string::npos || lower.find("hk") != std::string::npos;
    // The simplified face is checked with characters that exist only in simplified form.
    if (traditional) return {"Noto Sans CJK TC", "zh-tw", U"A0\u4E2D\u570B"};
    return {"Noto Sans CJK SC", "zh-cn", U"A0\u4E2D\u56FD\u8FD9"};
  }
  // One face serves every other language, so it must cover all their scripts.
  return {"Noto Sans", "en", U"A0\u00E9\u0416\u1EC7\u01B0"};
}

struct Matched {
  FaceInfo face;
  bool found = false;
};

FcCharSet* ProbeSet(const std::u32string& probes) {
  FcCharSet* set = FcCharSetCreate();
  for (char32_t c : probes) FcCharSetAddChar(set, FcChar32(c));
  return set;
}

FaceInfo Match(FcPattern* pattern, const std::u32string& probes) {
  FaceInfo info;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (!match) return info;
  FcChar8* value = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) {
    info.file = reinterpret_cast<const char*>(value);
  }
  if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch) {
    info.family = reinterpret_cast<const char*>(value);
  }
  int index = 0;
  if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) info.index = index;
  int weight = FC_WEIGHT_REGULAR;
  if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch) {
    info.bold = weight >= FC_WEIGHT_DEMIBOLD;
  }
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch) {
    info.covers = std::all_of(probes.begin(), probes.end(),
                              [&](char32_t c) { return FcCharSetHasChar(charset, FcChar32(c)); });
  }
  FcPatternDestroy(match);
  return info;
}

FcPattern* BasePattern(const LanguageFont& want, bool bold) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>(want.fcLang));
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_OUTLINE, FcTrue);
  return p;
}

}  // namespace

FaceInfo FindFace(std::string_view language, bool bold) {
  if (!FcInit()) {
    Log::Error("fontconfig could not be initialised: no text");
    return {};
  }
  LanguageFont want = ForLanguage(language);
  FcPattern* named = BasePattern(want, bold);
  FcPatternAddString(named, FC_FAMILY, reinterpret_cast<const FcChar8*>(want.family));
  FaceInfo face = Match(named, want.probes);
  FcPatternDestroy(named);
  if (face.covers) return face;

  // fontconfig always answers with something; a missing font package gives a face that draws
  // boxes. Ask instead for any face with the characters.
  FcPattern* covering = BasePattern(want, bold);
  FcCharSet* probes = ProbeSet(want.probes);
  FcPatternAddCharSet(covering, FC_CHARSET, probes);
  FcCharSetDestroy(probes);
  FaceInfo other = Match(covering, want.probes);
  FcPatternDestroy(covering);
  std::string lang(language);
  if (other.covers) {
    Log::Warning("font \"" + std::string(want.family) + "\" not found for " + lang + ": using \"" +
                 other.family + "\"");
    return other;
  }
  Log::Error("no installed font covers the characters of " + lang + ": text may show boxes (\"" +
             face.family + "\")");
  return face.Found() ? face : other;
}

namespace {

// Where the font packages of common desktops put the faces asked for above. A collection (.ttc)
// holds one face per region; the one wanted is found by its family name.
std::vector<std::string> UsualFiles(std::string_view family, bool bold) {
  const std::string weight = bold ? "Bold" : "Regular";
  if (family.find("CJK") != std::string_view::npos) {
    const std::string file = "NotoSansCJK-" + weight + ".ttc";
    return {"/usr/share/fonts/opentype/noto/" + file, "/usr/share/fonts/noto-cjk/" + file};
  }
  const std::string file = "NotoSans-" + weight + ".ttf";
  return {"/usr/share/fonts/truetype/noto/" + file, "/usr/share/fonts/noto/" + file,
          "/usr/share/fonts/google-noto/" + file};
}

}  // namespace

FaceInfo FindUsualFace(std::string_view language, bool bold) {
  const LanguageFont want = ForLanguage(language);
  if (TTF_WasInit() == 0) return {};
  for (const std::string& file : UsualFiles(want.family, bold)) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    for (int index = 0; index < 16; ++index) {
      TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 16, index);
      if (!font) break;  // past the collection's last face, or not a font at all
      const char* family = TTF_FontFaceFamilyName(font);
      const char* style = TTF_FontFaceStyleName(font);
      bool match = family && style && want.family == std::string_view(family) &&
                   std::string_view(style) == (bold ? "Bold" : "Regular");
      bool covers = match && std::all_of(want.probes.begin(), want.probes.end(), [&](char32_t c) {
                      return TTF_GlyphIsProvided32(font, Uint32(c)) != 0;
                    });
      TTF_CloseFont(font);
      if (covers) return {file, index, want.family, bold, true};
      if (match) break;
    }
  }
  return {};
}

#endif  // __EMSCRIPTEN__

// --- renderer ----------------------------------------------------------------------------------

namespace {

constexpr int kMinPx = 6;    // below this text cannot be read anyway
constexpr int kMaxPx = 400;  // beyond this a glyph is larger than the screen
constexpr double kShrinkFloor = 0.8;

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

namespace {

long long FileStamp(const std::string& file) {
  std::error_code ec;
  auto when = std::filesystem::last_write_time(file, ec);
  if (ec) return -1;
  return (long long)when.time_since_epoch().count();
}

}  // namespace

void TextRenderer::UseFaceCache(const std::string& file) {
  faceCacheFile_ = file;
  LoadFaceCache();
}

// One face a line: key, file, index, family, bold, covers, stamp, separated by tabs.
void TextRenderer::LoadFaceCache() {
  faceCache_.clear();
  std::ifstream in(faceCacheFile_);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      f.push_back(line.substr(start, tab - start));
    }
    f.push_back(line.substr(start));
    CachedFace c;
    bool ok = f.size() == 7;
    if (ok) {
      try {
        c.face = {f[1], std::stoi(f[2]), f[3], f[4] == "1", f[5] == "1"};
        c.stamp = std::stoll(f[6]);
      } catch (const std::exception&) {
        ok = false;
      }
    }
    if (!ok) {
      Log::Warning("font cache " + faceCacheFile_ +
                   " has a damaged line: looking the faces up again");
      faceCache_.clear();
      return;
    }
    faceCache_[f[0]] = c;
  }
}

void TextRenderer::SaveFaceCache() const {
  std::ostringstream out;
  for (const auto& [key, c] : faceCache_) {
    out << key << '\t' << c.face.file << '\t' << c.face.index << '\t' << c.face.family << '\t'
        << (c.face.bold ? 1 : 0) << '\t' << (c.face.covers ? 1 : 0) << '\t' << c.stamp << '\n';
  }
  WriteFileBytes(faceCacheFile_, out.str());
}

const FaceInfo& TextRenderer::FaceFor(const std::string& language, bool bold) {
  std::string key = language + (bold ? "/bold" : "/regular");
  auto found = faces_.find(key);
  if (found != faces_.end()) return found->second;
  auto cached = faceCache_.find(key);
  if (cached != faceCache_.end() && cached->second.face.Found() &&
      FileStamp(cached->second.face.file) == cached->second.stamp) {
    return faces_.emplace(key, cached->second.face).first->second;
  }
  // A first start has no remembered faces: the usual places are tried before fontconfig, whose
  // start (reading every configuration file and font list) costs more than the rest of the text.
  FaceInfo face = FindUsualFace(language, bold);
  if (!face.Found()) {
    face = FindFace(language, bold);
    lookedUp_ = true;
  }
  if (!faceCacheFile_.empty() && face.Found()) {
    faceCache_[key] = {face, FileStamp(face.file)};
    SaveFaceCache();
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
  px = px <= 0 ? 16 : std::clamp(px, 1, kMaxPx);
  if (!pick && fonts.sizes.size() < fonts.capacity) {
    SDL_RWops* stream = OpenFileStream(face.file);  // FreeType seeks a lot: see FileStream.h
    TTF_Font* font = stream ? TTF_OpenFontIndexRW(stream, 1, px, face.index) : nullptr;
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
  out.px = std::clamp(px, 1, kMaxPx);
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

bool Fits(const TextRequest& r, const TextLayout& l) {
  return (r.boxWidth <= 0 || l.width <= r.boxWidth) &&
         (r.boxHeight <= 0 || l.height <= r.boxHeight);
}

// A size to try next: the measured overshoot says how much smaller. Wrapped text grows with the
// square of its size (longer lines and more of them).
int Estimate(const TextRequest& r, const TextLayout& l, bool wrapped) {
  double ratio = 1;
  if (r.boxWidth > 0 && l.width > r.boxWidth) ratio = std::min(ratio, double(r.boxWidth) / l.width);
  if (r.boxHeight > 0 && l.height > r.boxHeight) {
    double h = double(r.boxHeight) / l.height;
    ratio = std::min(ratio, wrapped ? std::sqrt(h) : h);
  }
  return int(std::floor(l.px * ratio));
}

}  // namespace

// The largest size from `from` down to `to` that fits, found by halving the range: a layout costs
// as much as the text is long, so trying the sizes one by one would cost sizes x length. When none
// fits, out holds the layout at `to`. `above`, when given, is the layout one size over `from`,
// known not to fit: its overshoot points at the first size to try, and `from` is not laid out
// first on its own.
bool TextRenderer::ShrinkToFit(const std::string& language, const TextRequest& r, int from, int to,
                               int wrapWidth, TextLayout& out, const TextLayout* above) {
  if (from < to) return false;
  int guess = 0, high = from;  // the answer, if any, lies in [to, high]
  if (above) {
    guess = std::clamp(Estimate(r, *above, wrapWidth > 0), to, from);
  } else {
    if (!LayoutWith(language, r.text, from, r.bold, wrapWidth, out)) return false;
    if (Fits(r, out)) return true;
    // The overshoot at `from` usually points close to the answer: look there first.
    high = from - 1;
    guess = std::clamp(Estimate(r, out, wrapWidth > 0), to, high);
  }
  int low = to;
  bool found = false;
  TextLayout trial;
  while (low <= high) {
    int px = guess >= low && guess <= high ? guess : low + (high - low + 1) / 2;
    guess = -1;
    if (!LayoutWith(language, r.text, px, r.bold, wrapWidth, trial)) return false;
    if (Fits(r, trial)) {
      out = trial;
      found = true;
      low = px + 1;
    } else {
      if (!found) out = trial;
      high = px - 1;
    }
  }
  return found;
}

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
  int base = std::clamp(r.px, 1, kMaxPx);
  if (!LayoutWith(language, r.text, base, r.bold, 0, out)) return false;
  if (Fits(r, out)) return true;
  // First on one line, down to 80 %: unless the line is far too long for that, as a paragraph is
  // (a line's width follows its size; a tenth to spare for hinting), which would only open the
  // face at a size it is not drawn at.
  int floorPx = std::max(1, int(std::ceil(base * kShrinkFloor)));
  const TextLayout atBase = out;
  bool wraps = r.wrap && r.boxWidth > 0;
  const bool lineTooLong = wraps && double(atBase.width) * floorPx > 1.1 * r.boxWidth * base;
  if (!lineTooLong && ShrinkToFit(language, r, base - 1, floorPx, 0, out, &atBase)) return true;
  // Then the larger of: one line shrunk further, or wrapped lines (shrunk as far as they must).
  // Wrapped lines are that one line wherever it fits (no paragraph is wider than the box), so the
  // largest wrapped size that fits is the answer, and one line need not be tried on its own. In
  // a box too low for two lines, that is the one line.
  if (wraps) {
    if (ShrinkToFit(language, r, base, kMinPx, r.boxWidth, out)) return true;
  } else {
    TextLayout single;
    if (ShrinkToFit(language, r, floorPx - 1, kMinPx, 0, single)) {
      out = std::move(single);
      return true;
    }
  }
  // Nothing fits even at the smallest readable size: overflowing beats vanishing.
  return LayoutWith(language, r.text, std::min(base, kMinPx), r.bold, wraps ? r.boxWidth : 0, out);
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
  if (const RenderedText* kept = FromKept(key)) return kept;
  std::string language = FaceLanguageFor(r.text, r.bold);
  TextLayout layout;
  if (!FitWith(language, r, layout)) return nullptr;
  TTF_Font* font = Font(language, r.bold, layout.px);
  SDL_Surface* surface = font ? Render(font, layout, r.halign, r.color) : nullptr;
  if (!surface) return nullptr;
  if (!firstFrameShown_ && !keptFile_.empty()) KeepForNextStart(key, surface, layout.px);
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

// --- texts kept for the next start ------------------------------------------------------------

void TextRenderer::UseKeptTexts(const std::string& file) {
  keptFile_ = file;
  kept_.clear();
  keptFaces_.clear();
  if (faceCacheFile_.empty()) {
    keptFile_.clear();  // without remembered faces a start cannot tell whether they still hold
    return;
  }
  std::string error;
  std::optional<KeptTexts> read = KeptTexts::Read(file, error);
  if (!read) {
    if (!error.empty()) {
      Log::Warning("kept texts " + file + " are " + error + ": the first frame's are drawn anew");
    }
    return;
  }
  const std::string identity = TextDrawingIdentity();
  if (identity.empty() || read->drawnBy != identity || !KeptFacesStillHold(read->faces)) {
    Log::Info("kept texts were drawn by another build or with other faces: drawn anew");
    return;
  }
  keptFaces_ = std::move(read->faces);
  for (KeptText& t : read->texts) {
    std::string key = t.key;
    kept_.emplace(std::move(key), std::move(t));
  }
}

// Every face the kept texts were drawn with is the one the face cache finds now, in the same
// unchanged file: then each text would come out as it was kept.
bool TextRenderer::KeptFacesStillHold(const std::vector<KeptFace>& faces) const {
  for (const KeptFace& f : faces) {
    auto cached = faceCache_.find(f.key);
    if (cached == faceCache_.end() || cached->second.face.file != f.file ||
        cached->second.face.index != f.index || cached->second.stamp != f.stamp ||
        FileStamp(f.file) != f.stamp) {
      return false;
    }
  }
  return true;
}

const RenderedText* TextRenderer::FromKept(const std::string& key) {
  if (firstFrameShown_) return nullptr;
  auto found = kept_.find(key);
  if (found == kept_.end()) return nullptr;
  KeptText& t = found->second;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(t.pixels.data(), t.width, t.height, 32,
                                                            t.width * 4, SDL_PIXELFORMAT_ARGB8888);
  const RenderedText* rendered = surface ? Add(key, surface, t.px) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  if (rendered) firstFrame_.push_back(std::move(t));
  kept_.erase(found);
  return rendered;
}

void TextRenderer::KeepForNextStart(const std::string& key, const SDL_Surface* surface, int px) {
  drawnAnew_ = true;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;  // drawn anew each start
  KeptText t;
  t.key = key;
  t.width = surface->w;
  t.height = surface->h;
  t.px = px;
  t.pixels.resize(size_t(t.width) * size_t(t.height));
  for (int y = 0; y < t.height; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&t.pixels[size_t(y) * size_t(t.width)], row, size_t(t.width) * 4);
  }
  firstFrame_.push_back(std::move(t));
}

void TextRenderer::FirstFrameShown() {
  if (firstFrameShown_) return;
  firstFrameShown_ = true;
  if (drawnAnew_ && !keptFile_.empty() && !firstFrame_.empty()) {
    KeptTexts keep;
    keep.drawnBy = TextDrawingIdentity();
    keep.faces = keptFaces_;
    bool known = !keep.drawnBy.empty();
    for (const auto& [key, face] : faces_) {
      auto cached = faceCache_.find(key);
      if (!face.Found() || cached == faceCache_.end()) {
        known = false;  // a face the next start could not check
        break;
      }
      KeptFace f{key, face.file, face.index, cached->second.stamp};
      if (std::find(keep.faces.begin(), keep.faces.end(), f) == keep.faces.end()) {
        keep.faces.push_back(f);
      }
    }
    keep.texts = std::move(firstFrame_);
    if (known && !keep.Write(keptFile_)) {
      Log::Warning("the first frame's texts could not be kept in " + keptFile_);
    }
  }
  kept_.clear();
  firstFrame_.clear();
  firstFrame_.shrink_to_fit();
  keptFaces_.clear();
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
