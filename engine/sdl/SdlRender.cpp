// The SDL2 drawing backend: window or off-screen surface, pictures, nine-slices, clips and text.
#include "engine/sdl/SdlRender.h"

#include <cstring>

#include <SDL2/SDL.h>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SdlText.h"
#include "engine/sdl/firstframe/FirstFrame.h"

namespace engine {
namespace {

// Taken when the program is loaded: the nearest thing to the process start that needs no help
// from main().
const std::chrono::steady_clock::time_point kLoadedAt = std::chrono::steady_clock::now();

constexpr Color kLetterbox = Color::Hex(0xF4EFE6);

SDL_Rect ToSdl(const PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

bool WantsAccelerated(const SdlRenderOptions& options) {
  if (options.accelerated) return true;
  const char* env = std::getenv("QUILTRA_RENDERER");
  if (!env || !*env) return false;
  std::string choice(env);
  if (choice == "accelerated") return true;
  if (choice != "software") {
    Log::Warning("QUILTRA_RENDERER=" + choice +
                 " is not known (accelerated, software): using software");
  }
  return false;
}

// The game reads no typed text (no text field, no SDL text input), so the X input method it opens
// with the display needs neither a compose table nor the player's locale. Without a table named,
// opening the display parses the locale's whole table (thousands of sequences, read a character
// at a time): four fifths of what a bare SDL window costs to start. In the player's locale it
// also reads the X locale database once more than in the C locale SDL starts in (a tenth of a
// returning player's start). A table or locale the player names in XCOMPOSEFILE or LC_ALL is left
// as it is (and with a table of theirs, so is the locale); ours are unset once the display is open,
// so programs the game starts (a browser for a link) see the environment as it was.
class PlainInputMethod {
 public:
  PlainInputMethod() {
    Set("XCOMPOSEFILE", "/dev/null", composeSet_);
    // A table of the player's own is read in the player's locale: read in the C locale, the same
    // table costs a quarter more.
    if (composeSet_) Set("LC_ALL", "C", localeSet_);
  }
  ~PlainInputMethod() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    if (composeSet_) unsetenv("XCOMPOSEFILE");
    if (localeSet_) unsetenv("LC_ALL");
#endif
  }
  PlainInputMethod(const PlainInputMethod&) = delete;
  PlainInputMethod& operator=(const PlainInputMethod&) = delete;

 private:
  static void Set(const char* name, const char* value, bool& set) {
#if defined(__unix__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    if (!std::getenv(name)) set = setenv(name, value, 0) == 0;
#else
    (void)name;
    (void)value;
    (void)set;
#endif
  }
  bool composeSet_ = false;
  bool localeSet_ = false;
};

void Tint(SDL_Texture* texture, Color c) {
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
}

}  // namespace

SdlRender::SdlRender(const SdlRenderOptions& options)
    : headless_(options.headless),
      packed_(options.packedPictures),
      fetchOnFirstUse_(options.fetchOnFirstUse),
      letterboxFile_(options.letterboxTile),
      letterboxSide_(options.letterboxTileSide),
      startedAt_(options.startedAt.value_or(kLoadedAt)) {
  // Pictures are drawn smaller than their files (tiles, icons): filter them.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  bool opened = headless_ ? OpenSurface() : OpenWindow(options);
  if (!opened) {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    window_ = nullptr;
    surface_ = nullptr;
    return;
  }
  text_ = std::make_unique<TextRenderer>(renderer_);
  RefreshView();
  keepScaled_ = rendererName() == "software";
  software_ = keepScaled_;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  Log::Info(std::string("renderer ") + (info.name ? info.name : "?") + ", output " +
            std::to_string(view_.outputWidth) + " x " + std::to_string(view_.outputHeight));
}

SdlRender::~SdlRender() {
  for (auto& [key, scaled] : scaled_) {
    if (scaled.texture) SDL_DestroyTexture(scaled.texture);
  }
  for (const PictureSlot& slot : pictures_) {
    SDL_Texture* t = slot.texture;
    if (t) SDL_DestroyTexture(t);
  }
  for (auto& [colour, tile] : flatTiles_) SDL_DestroyTexture(tile);
  if (layer_) SDL_DestroyTexture(layer_);
  text_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlRender::OpenSurface() {
  // Without a named driver and without a display SDL tries several and prints errors.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
    return false;
  }
  videoReady_ = true;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, int(kReferenceWidth), int(kReferenceHeight), 32,
                                            SDL_PIXELFORMAT_RGBA32);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log::Error(std::string("off-screen renderer could not be made: ") + SDL_GetError());
    return false;
  }
  return true;
}

#ifdef __EMSCRIPTEN__
// A page gives its size in device pixels and stretches the canvas over its frame (not resizable:
// SDL would size it back to CSS pixels; SDL's high-DPI canvas would leave the software renderer
// drawing into one corner).
constexpr Uint32 kWindowFlags = 0;
#else
constexpr Uint32 kWindowFlags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
#endif

namespace {

void SetWindowIcon(SDL_Window* window, const std::string& file) {
  std::string error;
  SDL_Surface* icon = ReadPng(file, error);
  if (!icon) {
    Log::Warning("the window icon " + file + " could not be read: " + error);
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

bool SdlRender::OpenWindow(const SdlRenderOptions& options) {
  if (options.videoDriver.empty()) {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  } else {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str());
  }
  bool started = false;
  {
    PlainInputMethod plain;  // the X driver opens its input method here
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!started) {
    Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
    return false;
  }
  videoReady_ = true;
  WindowSize size{options.width, options.height};
  if (size.width <= 0 || size.height <= 0) {
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &usable);
    size = DefaultWindowSize(usable.w, usable.h);
  }
  Uint32 flags = kWindowFlags;
#ifdef __EMSCRIPTEN__
  // The page's WebGL context is on the canvas before the game starts. SDL remakes a window that is
  // not made for OpenGL when the GPU renderer comes, resizing the canvas to nothing and back, and
  // each resize reallocates that context's drawing buffer: the window is made for it at once.
  if (WantsAccelerated(options)) flags |= SDL_WINDOW_OPENGL;
#endif
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.width, size.height, flags);
  if (!window_) {
    Log::Error(std::string("window could not be made: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, int(kReferenceWidth / 4), int(kReferenceHeight / 4));
  if (!options.iconFile.empty()) SetWindowIcon(window_, options.iconFile);
  std::string refused;  // why the accelerated renderer could not be made
  if (WantsAccelerated(options)) {
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) refused = SDL_GetError();
  } else {
    // Without a GPU an accelerated renderer is OpenGL drawn by the CPU: slower to start, four
    // times the memory, and far more CPU a frame than the software renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    Log::Error(std::string("renderer could not be made: ") + SDL_GetError());
    return false;
  }
  if (!refused.empty()) {
    Log::Warning("accelerated renderer not available (" + refused + "): drawing with the " +
                 rendererName() + " renderer instead");
  }
  return true;
}

bool SdlRender::ToggleFullscreen() {
  if (!window_) return false;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Warning(std::string("the window could not switch to or from the full screen: ") +
                 SDL_GetError());
    return false;
  }
  return true;
}

void SdlRender::RefreshView() {
  if (!renderer_) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) view_ = View::Fit(w, h, insets_);
}

Vec2 SdlRender::WindowToReference(float x, float y) {
  RefreshView();
  if (!window_) return view_.ToReference({x, y});
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return WindowPointToReference({x, y}, w, h, view_);
}

std::string SdlRender::rendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
  return info.name;
}

const FaceInfo& SdlRender::TextFace(bool bold) {
  static const FaceInfo kNone;
  return text_ ? text_->Face(bold) : kNone;
}

size_t SdlRender::cachedTexts() const {
  return text_ ? text_->cachedTexts() : 0;
}

size_t SdlRender::fontsOpened() const {
  return text_ ? text_->fontsOpened() : 0;
}

size_t SdlRender::scaledPictures() const {
  size_t n = 0;
  for (const auto& [key, scaled] : scaled_) n += scaled.texture != nullptr;
  return n;
}

// --- pictures ----------------------------------------------------------------------------------

namespace {

// Packed pixels are read once, into a texture: their pages go back to the file they came from
// instead of staying in the process's memory.
void ReleasePages(const unsigned char* pixels, size_t bytes) {
#ifdef __linux__
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  uintptr_t from = (uintptr_t(pixels) + page - 1) / page * page;
  uintptr_t to = (uintptr_t(pixels) + bytes) / page * page;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
  (void)pixels;
  (void)bytes;
#endif
}

// The smallest inset inside which every pixel is the centre one, or -1. A pixel's ring is its
// distance from the nearest edge; rings are looked at from the centre out, so a picture that is
// not flat in its middle (most are) costs a few pixels, and a flat one about its flat area.
int FlatInset(const Uint32* pixels, int w, int h, int pitch) {
  if (w < 3 || h < 3) return -1;
  const Uint32 centre = pixels[(h / 2) * pitch + w / 2];
  auto same = [&](int x, int y) { return pixels[y * pitch + x] == centre; };
  for (int ring = (std::min(w, h) - 1) / 2; ring >= 0; --ring) {
    const int right = w - 1 - ring, bottom = h - 1 - ring;
    bool flat = true;
    for (int x = ring; x <= right && flat; ++x) flat = same(x, ring) && same(x, bottom);
    for (int y = ring; y <= bottom && flat; ++y) flat = same(ring, y) && same(right, y);
    if (!flat) return (ring + 1) * 2 < std::min(w, h) ? ring + 1 : -1;
  }
  return 0;
}

}  // namespace

SdlRender::FlatCentre SdlRender::FlatOf(const uint32_t* pixels, int w, int h, int pitch) {
  return {FlatInset(pixels, w, h, pitch), pixels[(h / 2) * pitch + w / 2]};
}

SDL_Texture* SdlRender::Decode(const std::string& file, FlatCentre* flat) const {
  decoded_.push_back(file);
  std::string error;
  SDL_Surface* surface = ReadPng(file, error);
  if (!surface) {
    Log::Warning("picture could not be read: " + file + " (" + error + ")");
    return nullptr;
  }
  // ReadPng's surfaces are ARGB8888, the order a flat centre's colour is kept in.
  if (flat) {
    *flat = FlatOf(static_cast<const Uint32*>(surface->pixels), surface->w, surface->h,
                   surface->pitch / 4);
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) {
    Log::Warning("picture could not be made a texture: " + file + " (" + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

SDL_Texture* SdlRender::Unpack(const PackedPicture& packed, FlatCentre* flat) const {
  if (flat) {
    *flat = FlatOf(reinterpret_cast<const Uint32*>(packed.pixels), packed.width, packed.height,
                   packed.width);
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, packed.width, packed.height);
  if (!texture || SDL_UpdateTexture(texture, nullptr, packed.pixels, packed.width * 4) != 0) {
    Log::Warning(std::string("packed picture could not be made a texture: ") + packed.name + " (" +
                 SDL_GetError() + ")");
    if (texture) SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  if (packed_.inProgramFile) {
    ReleasePages(packed.pixels, size_t(packed.width) * size_t(packed.height) * 4);
  }
  return texture;
}

bool SdlRender::LoadPicture(const std::string& file, Picture& out) {
  if (!renderer_) return false;
  if (const PackedPicture* packed = firstframe::Picture(packed_, file)) {
    out.id = int(pictures_.size());
    out.width = packed->width;
    out.height = packed->height;
    pictures_.push_back({file, nullptr, packed, false, {}});
    return true;
  }
  // A PNG is decoded when it is first drawn: pictures of panels not yet shown cost nothing at
  // start-up.
  int w = 0, h = 0;
  SDL_Texture* texture = nullptr;
  FlatCentre flat;
  if (!ReadPngSize(file, w, h)) {
    texture = Decode(file, software_ ? &flat : nullptr);
    if (!texture) return false;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  }
  out.id = int(pictures_.size());
  out.width = w;
  out.height = h;
  pictures_.push_back({file, texture, nullptr, false, flat});
  return true;
}

SDL_Texture* SdlRender::TextureOf(const Picture& picture) const {
  if (picture.id < 0 || size_t(picture.id) >= pictures_.size()) return nullptr;
  PictureSlot& slot = pictures_[size_t(picture.id)];
  if (!slot.texture && !slot.failed && slot.packed) {
    slot.texture = Unpack(*slot.packed, software_ ? &slot.flat : nullptr);
    slot.packed = nullptr;  // its pages are given back; the file is decoded if this failed
  }
  if (!slot.texture && !slot.failed) {
    if (fetchOnFirstUse_ && fetchOnFirstUse_(slot.file)) return nullptr;  // drawn once it is here
    slot.texture = Decode(slot.file, software_ ? &slot.flat : nullptr);
    slot.failed = slot.texture == nullptr;
  }
  return slot.texture;
}

SDL_Texture* SdlRender::Kept(uint64_t key, SDL_Texture* source, int w, int h,
                             const std::function<void()>& paint, int64_t place, bool cut,
                             bool cheapWhole) {
  ScaledPicture& entry = scaled_[key];
  entry.used = ++scaledClock_;
  if (entry.texture) return entry.texture;
  if (place != entry.place) {
    entry.place = place;
    entry.requests = 0;
    entry.frames = 0;
  }
  const bool sameFrame = entry.requests > 0 && entry.frame == frame_;
  if (!sameFrame) ++entry.frames;
  entry.frame = frame_;
  ++entry.requests;
  if (!WorthKeeping(entry, place >= 0, cut, sameFrame, cheapWhole)) {
    if (scaled_.size() > kScaledEntries) EvictScaled();
    return nullptr;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, texture);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  paint();
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(source, r, g, b);
  SDL_SetTextureAlphaMod(source, a);
  SDL_SetRenderTarget(renderer_, previous);
  ApplyClip();
  entry.texture = texture;
  scaledBytes_ += size_t(w) * size_t(h) * 4;
  EvictScaled();
  return texture;
}

bool SdlRender::WorthKeeping(const ScaledPicture& entry, bool atPlace, bool cut, bool sameFrame,
                             bool cheapWhole) {
  // A panel kept at its place (a card) is kept at its second drawing there; so is anything cut by
  // the clip (a redrawn area), whose pieces would be sampled a little differently from its whole
  // drawing. A card whose pieces are cheap (a flat centre) is kept only for such a cut drawing.
  // Whole drawings are kept when asked for twice in one frame (a board's tiles, a row of buttons)
  // or frame after frame; not for the few frames of a card rising in over them.
  if (cheapWhole && !cut) return false;
  if (atPlace || cut) return entry.requests >= 2;
  return sameFrame || entry.frames >= kWholeFramesBeforeKept;
}

bool SdlRender::CutByClip(const PixelRect& r) const {
  if (clips_.empty()) return false;
  const PixelRect& c = clips_.back();
  return r.x < c.x || r.y < c.y || r.x + r.w > c.x + c.w || r.y + r.h > c.y + c.h;
}

SDL_Texture* SdlRender::Scaled(const Picture& picture, SDL_Texture* source, int w, int h,
                               bool cut) {
  if (!keepScaled_) return source;
  int sw = 0, sh = 0;
  SDL_QueryTexture(source, nullptr, nullptr, &sw, &sh);
  if ((w == sw && h == sh) || w > 4096 || h > 4096) return source;
  uint64_t key = uint64_t(uint32_t(picture.id) & 0xFFFFF) << 32 | uint64_t(w) << 16 | uint64_t(h);
  SDL_Texture* kept = Kept(
      key, source, w, h, [&] { SDL_RenderCopy(renderer_, source, nullptr, nullptr); }, -1, cut);
  return kept ? kept : source;
}

void SdlRender::EvictScaled() {
  // The least recently drawn go first; sizes seen only once go with them.
  while (scaled_.size() > kScaledEntries || scaledBytes_ > kScaledBytes) {
    auto oldest = scaled_.begin();
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it) {
      if (it->second.used < oldest->second.used) oldest = it;
    }
    if (oldest->second.used == scaledClock_) break;  // never the one just made
    if (SDL_Texture* t = oldest->second.texture) {
      int w = 0, h = 0;
      SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
      scaledBytes_ -= size_t(w) * size_t(h) * 4;
      SDL_DestroyTexture(t);
    }
    scaled_.erase(oldest);
  }
}

// --- frame -------------------------------------------------------------------------------------

bool SdlRender::KeepsLastFrame() const {
  if (!renderer_ || !software_ || !presented_) return false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
  return w == shownWidth_ && h == shownHeight_;
}

void SdlRender::ClearArea(const PixelRect& area, Color clear) {
  SDL_Rect r = ToSdl(area);
  SDL_RenderSetClipRect(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderFillRect(renderer_, &r);
}

void SdlRender::BeginFrameAreas(Color clear, const std::vector<Rect>& areas) {
  if (!renderer_) return;
  ++frame_;
  RefreshView();
  areas_.clear();
  PixelRect game = view_.GameArea();
  for (const Rect& a : areas) {
    // Outwards to whole pixels, and one more: every pixel a changed call may touch is inside.
    Vec2 p0 = view_.ToOutput({a.x, a.y});
    Vec2 p1 = view_.ToOutput({a.x + a.w, a.y + a.h});
    int x0 = int(std::floor(p0.x)) - 1, y0 = int(std::floor(p0.y)) - 1;
    int x1 = int(std::ceil(p1.x)) + 1, y1 = int(std::ceil(p1.y)) + 1;
    PixelRect px = Intersect({x0, y0, x1 - x0, y1 - y0}, game);
    if (px.Empty()) continue;
    areas_.push_back(px);
    ClearArea(px, clear);
  }
  // An area over the whole game redraws the bars beside it too, so that a shade over the screen can
  // reach them (and leave them again).
  barsCleared_ = areas_.size() == 1 && areas_.front() == game;
  if (barsCleared_) {
    std::vector<PixelRect> bars = Bars(game);
    FillBars(bars);
    shownBars_.insert(shownBars_.end(), bars.begin(), bars.end());
  }
  if (areas_.empty()) areas_.push_back({0, 0, 0, 0});
  clips_.assign(1, areas_.front());
  ApplyClip();
}

void SdlRender::SelectArea(size_t index) {
  if (!renderer_ || areas_.empty()) return;
  clips_.assign(1, index < areas_.size() ? areas_[index] : PixelRect{});
  ApplyClip();
}

bool SdlRender::BeginLayer(Color clear) {
  if (!renderer_ || !software_) return false;
  RefreshView();
  if (!layer_ || layerWidth_ != view_.outputWidth || layerHeight_ != view_.outputHeight) {
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               view_.outputWidth, view_.outputHeight);
    layerWidth_ = view_.outputWidth;
    layerHeight_ = view_.outputHeight;
    if (!layer_) return false;
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
  }
  SDL_SetRenderTarget(renderer_, layer_);
  ClearScreen(clear);
  return true;
}

void SdlRender::EndLayer() {
  if (!renderer_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  ApplyClip();
}

void SdlRender::DrawLayer() {
  if (!Visible() || !layer_ || clips_.empty()) return;
  SDL_Rect r = ToSdl(clips_.front());
  SDL_RenderCopy(renderer_, layer_, &r, &r);
}

void SdlRender::BeginFrame(Color clear) {
  if (!renderer_) return;
  ++frame_;
  RefreshView();
  areas_.clear();
  ClearScreen(clear);
}

void SdlRender::ClearScreen(Color clear) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
  SDL_RenderClear(renderer_);
  PixelRect area = view_.GameArea();
  if (clear != kLetterbox && !area.Empty()) {
    SDL_Rect r = ToSdl(area);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderFillRect(renderer_, &r);
  }
  if (letterboxSide_ > 0) FillBars(Bars(area));
  // Nothing spills into the letterbox bars.
  clips_.assign(1, area);
  barsCleared_ = true;
  ApplyClip();
}

void SdlRender::ApplyClip() {
  if (!renderer_) return;
  if (clips_.empty()) clips_.push_back({0, 0, view_.outputWidth, view_.outputHeight});
  // An empty clip draws nothing, decided here rather than trusting every SDL port to read an
  // empty rectangle the same way (to some, empty means no clipping at all).
  clippedOut_ = clips_.back().Empty();
  if (clippedOut_) return;
  SDL_Rect r = ToSdl(clips_.back());
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRender::PushClip(const Rect& clip) {
  if (!renderer_) return;
  if (clips_.empty()) ApplyClip();
  PixelRect inner = Intersect(view_.Snap(clip), clips_.back());
  clips_.push_back(inner);
  ApplyClip();
}

void SdlRender::PopClip() {
  if (clips_.size() > 1) clips_.pop_back();
  ApplyClip();
}

void SdlRender::EndFrame() {
  if (!renderer_) return;
  if (!areas_.empty() && window_) {
    // Only the redrawn areas go to the screen.
    SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect> rects;
    for (const PixelRect& a : areas_) {
      if (!a.Empty()) rects.push_back(ToSdl(a));
    }
    for (const PixelRect& bar : shownBars_) rects.push_back(ToSdl(bar));
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
  } else if (areas_.empty()) {
    SDL_RenderPresent(renderer_);
  } else {
    SDL_RenderFlush(renderer_);
  }
  areas_.clear();
  shownBars_.clear();
  barsCleared_ = false;
  shownWidth_ = view_.outputWidth;
  shownHeight_ = view_.outputHeight;
  if (presented_) return;
  presented_ = true;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  startedAt_);
  Log::Info("first frame presented after " + std::to_string(ms.count()) + " ms");
  // The first frame's faces are found: what fontconfig holds to find more can go.
  if (text_) text_->ReleaseFaceLookup();
}

bool SdlRender::SaveFrame(const std::string& pngFile) {
  if (!renderer_) return false;
  SDL_RenderFlush(renderer_);
  SDL_Surface* shot = surface_;
  if (!shot) {
    RefreshView();
    shot = SDL_CreateRGBSurfaceWithFormat(0, view_.outputWidth, view_.outputHeight, 32,
                                          SDL_PIXELFORMAT_RGBA32);
    if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                      shot->pitch) != 0) {
      Log::Warning(std::string("frame could not be read back: ") + SDL_GetError());
      if (shot) SDL_FreeSurface(shot);
      return false;
    }
  }
  std::string error;
  bool saved = WritePng(shot, pngFile, error);
  if (!saved) Log::Warning("frame could not be saved to " + pngFile + ": " + error);
  if (shot != surface_) SDL_FreeSurface(shot);
  return saved;
}

// --- off-screen images ------------------------------------------------------------------------

bool SdlRender::BeginOffscreen(int width, int height, Color clear) {
  if (!renderer_ || offscreen_ || width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    return false;
  }
  offscreen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 width, height);
  if (!offscreen_ || SDL_SetRenderTarget(renderer_, offscreen_) != 0) {
    Log::Warning(std::string("off-screen image could not be made: ") + SDL_GetError());
    if (offscreen_) SDL_DestroyTexture(offscreen_);
    offscreen_ = nullptr;
    return false;
  }
  screenView_ = view_;
  screenClips_ = clips_;
  view_ = View{};
  view_.outputWidth = width;
  view_.outputHeight = height;
  clips_.assign(1, {0, 0, width, height});
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  ApplyClip();
  return true;
}

std::optional<std::vector<unsigned char>> SdlRender::EndOffscreen(bool alpha) {
  if (!offscreen_) return std::nullopt;
  SDL_RenderFlush(renderer_);
  Uint32 format = alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, view_.outputWidth, view_.outputHeight,
                                                      alpha ? 32 : 24, format);
  std::optional<std::vector<unsigned char>> png;
  if (image && SDL_RenderReadPixels(renderer_, nullptr, format, image->pixels, image->pitch) == 0) {
    std::vector<unsigned char> bytes;
    std::string error;
    if (EncodePng(image, bytes, error)) {
      png = std::move(bytes);
    } else {
      Log::Warning("off-screen image could not be encoded: " + error);
    }
  } else {
    Log::Warning(std::string("off-screen image could not be read back: ") + SDL_GetError());
  }
  if (image) SDL_FreeSurface(image);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_DestroyTexture(offscreen_);
  offscreen_ = nullptr;
  view_ = screenView_;
  clips_ = screenClips_;
  ApplyClip();
  return png;
}

// --- drawing -----------------------------------------------------------------------------------

void SdlRender::DrawPicture(const Picture& picture, const Quad& quad, Color tint) {
  if (!Visible() || tint.a == 0) return;
  SDL_Texture* texture = TextureOf(picture);
  if (!texture) return;
  float w = std::fabs(quad.size.x), h = std::fabs(quad.size.y);
  if (!(w > 0) || !(h > 0) || !std::isfinite(w + h + quad.centre.x + quad.centre.y)) return;
  if (!std::isfinite(quad.rotationDeg)) return;
  Tint(texture, tint);
  bool flipX = quad.flipX != (quad.size.x < 0);
  bool flipY = quad.size.y < 0;
  float turn = std::fmod(quad.rotationDeg, 360.f);
  if (std::fabs(turn) < 0.01f && !flipX && !flipY) {
    // The plain copy lands on whole pixels, so neighbouring tiles meet without seams.
    PixelRect r = view_.Snap({quad.centre.x - w / 2, quad.centre.y - h / 2, w, h});
    if (r.Empty()) return;
    SDL_Texture* scaled = Scaled(picture, texture, r.w, r.h, CutByClip(r));
    if (scaled != texture) Tint(scaled, tint);
    SDL_Rect d = ToSdl(r);
    SDL_RenderCopy(renderer_, scaled, nullptr, &d);
    return;
  }
  Vec2 c = view_.ToOutput(quad.centre);
  float s = view_.scale;
  SDL_FRect d{c.x - w * s / 2, c.y - h * s / 2, w * s, h * s};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // Our angles turn counter-clockwise as seen; SDL's turn clockwise.
  SDL_RenderCopyExF(renderer_, texture, nullptr, &d, -double(quad.rotationDeg), nullptr,
                    SDL_RendererFlip(flip));
}

namespace {
constexpr int kFlatTileSide = 128;
}  // namespace

SDL_Texture* SdlRender::FlatTile(uint32_t argb) {
  auto found = flatTiles_.find(argb);
  if (found != flatTiles_.end()) return found->second;
  SDL_Texture* tile = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STATIC, kFlatTileSide, kFlatTileSide);
  std::vector<Uint32> pixels(size_t(kFlatTileSide) * kFlatTileSide, argb);
  if (tile && SDL_UpdateTexture(tile, nullptr, pixels.data(), kFlatTileSide * 4) != 0) {
    SDL_DestroyTexture(tile);
    tile = nullptr;
  }
  if (tile) flatTiles_[argb] = tile;
  return tile;
}

// The software renderer stretches a piece with blending through a temporary surface as large as
// the piece; a panel's flat centre copied whole from a tile of its colour draws the same pixels
// at a fraction of the cost, and without the temporary surface.
bool SdlRender::CopyFlat(SDL_Texture* source, uint32_t colour, const SDL_Rect& out) {
  SDL_Texture* tile = FlatTile(colour);
  if (!tile) return false;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  SDL_GetTextureBlendMode(source, &mode);
  SDL_SetTextureColorMod(tile, r, g, b);
  SDL_SetTextureAlphaMod(tile, a);
  SDL_SetTextureBlendMode(tile, mode);
  for (int y = 0; y < out.h; y += kFlatTileSide) {
    for (int x = 0; x < out.w; x += kFlatTileSide) {
      SDL_Rect part{0, 0, std::min(kFlatTileSide, out.w - x), std::min(kFlatTileSide, out.h - y)};
      SDL_Rect to{out.x + x, out.y + y, part.w, part.h};
      SDL_RenderCopy(renderer_, tile, &part, &to);
    }
  }
  return true;
}

void SdlRender::DrawSliced(const Picture& picture, const Rect& dst, float border, float scale,
                           Color tint) {
  if (!Visible() || tint.a == 0) return;
  SDL_Texture* texture = TextureOf(picture);
  if (!texture) return;
  PixelRect d = view_.Snap(dst);
  if (d.Empty()) return;
  int pw = 0, ph = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &pw, &ph);
  Tint(texture, tint);
  int sb = std::clamp(int(std::lround(border)), 0, std::min(pw, ph) / 2);
  int db = int(std::lround(std::max(border * scale * view_.scale, 0.f)));
  db = std::clamp(db, 0, std::min(d.w, d.h) / 2);
  if (sb == 0 || db == 0) {
    SDL_Rect whole = ToSdl(d);
    SDL_RenderCopy(renderer_, texture, nullptr, &whole);
    return;
  }
  const FlatCentre& flat = pictures_[size_t(picture.id)].flat;
  const bool flatCentre = software_ && flat.inset >= 0 && sb >= flat.inset;
  auto paint = [&](int x, int y) {
    const int sx[4] = {0, sb, pw - sb, pw};
    const int sy[4] = {0, sb, ph - sb, ph};
    const int dx[4] = {x, x + db, x + d.w - db, x + d.w};
    const int dy[4] = {y, y + db, y + d.h - db, y + d.h};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
        SDL_Rect out{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
        if (src.w <= 0 || src.h <= 0 || out.w <= 0 || out.h <= 0) continue;
        if (flatCentre && row == 1 && col == 1 && CopyFlat(texture, flat.colour, out)) continue;
        SDL_RenderCopy(renderer_, texture, &src, &out);
      }
    }
  };
  // The software renderer stretches nine pieces at every drawing, and a stretched piece cut by a
  // clip samples its picture a little differently: a panel drawn again and again at one size is
  // kept whole, copied pixel for pixel. A large panel (a card) is kept only once it stands still:
  // while it rises in, its copy would be as big as the card and serve no more than the few frames
  // of the move. One whose centre is flat is drawn whole in pieces: its centre is copied, not
  // stretched, so they cost about what copying a kept card does, and a copy would cost the card's
  // size in memory for as long as it is shown; it is kept only once a redrawn area cuts it.
  // Small ones are kept at any place, so a row of buttons of one size shares one copy.
  const bool large = size_t(d.w) * size_t(d.h) * 4 > kStillPanelBytes;
  if (keepScaled_ && d.w <= 4096 && d.h <= 4096 && db < 1024) {
    uint64_t key = uint64_t(1) << 63 | uint64_t(db) << 52 |
                   uint64_t(uint32_t(picture.id) & 0xFFFFF) << 32 | uint64_t(d.w) << 16 |
                   uint64_t(d.h);
    const int64_t place = large ? int64_t(uint32_t(d.x)) << 32 | uint32_t(d.y) : -1;
    if (SDL_Texture* kept = Kept(
            key, texture, d.w, d.h, [&] { paint(0, 0); }, place, CutByClip(d),
            large && flatCentre)) {
      Tint(kept, tint);
      SDL_Rect whole = ToSdl(d);
      SDL_RenderCopy(renderer_, kept, nullptr, &whole);
      return;
    }
  }
  paint(d.x, d.y);
}

void SdlRender::FillRect(const Rect& dst, Color color) {
  if (!Visible() || color.a == 0) return;
  PixelRect r = view_.Snap(dst);
  if (r.Empty()) return;
  SDL_Rect d = ToSdl(r);
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(renderer_, &d);
  // A fill over the whole screen (a dialog's shade) covers the letterbox bars too, when they were
  // cleared for this frame: the page is dimmed as a whole, not a band of it.
  PixelRect game = view_.GameArea();
  bool wholeScreen = r.x <= game.x && r.y <= game.y && r.x + r.w >= game.x + game.w &&
                     r.y + r.h >= game.y + game.h;
  if (!wholeScreen || !barsCleared_ || clips_.empty() || !(clips_.back() == game)) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (const PixelRect& bar : Bars(game)) {
    SDL_Rect b = ToSdl(bar);
    SDL_RenderFillRect(renderer_, &b);
  }
  ApplyClip();
}

void SdlRender::FillBars(const std::vector<PixelRect>& bars) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
  for (const PixelRect& bar : bars) {
    SDL_Rect b = ToSdl(bar);
    SDL_RenderFillRect(renderer_, &b);
  }
  if (bars.empty() || !(letterboxSide_ > 0) || letterboxFile_.empty()) return;
  if (!letterboxLoaded_) {
    letterboxLoaded_ = true;
    if (!LoadPicture(letterboxFile_, letterboxTile_)) {
      letterboxTile_.id = -1;
      Log::Warning("the letterbox picture " + letterboxFile_ +
                   " could not be read: the bars stay plain");
    }
  }
  if (letterboxTile_.id < 0) return;
  // Squares of the picture where the game's own would fall if its frame went on, each bar
  // clipped to itself; the plain copies land on whole pixels, as the game's do.
  std::vector<PixelRect> game = clips_;
  const float side = letterboxSide_;
  for (const PixelRect& bar : bars) {
    clips_.assign(1, bar);
    ApplyClip();
    Vec2 from = view_.ToReference({float(bar.x), float(bar.y)});
    Vec2 to = view_.ToReference({float(bar.x + bar.w), float(bar.y + bar.h)});
    for (float y = std::floor(from.y / side) * side; y < to.y; y += side) {
      for (float x = std::floor(from.x / side) * side; x < to.x; x += side) {
        DrawPicture(letterboxTile_, Quad{{x + side / 2, y + side / 2}, {side, side}, 0}, Color{});
      }
    }
  }
  clips_ = std::move(game);
  ApplyClip();
}

std::vector<PixelRect> SdlRender::Bars(const PixelRect& game) const {
  int w = view_.outputWidth, h = view_.outputHeight;
  std::vector<PixelRect> bars = {{0, 0, w, game.y},
                                 {0, game.y + game.h, w, h - game.y - game.h},
                                 {0, game.y, game.x, game.h},
                                 {game.x + game.w, game.y, w - game.x - game.w, game.h}};
  std::erase_if(bars, [](const PixelRect& r) { return r.Empty(); });
  return bars;
}

// --- text --------------------------------------------------------------------------------------

void SdlRender::SetTextLanguage(std::string_view code) {
  if (text_) text_->SetLanguage(code);
}

namespace {

// Box sides in output pixels from the size alone, so that a box made from MeasureText holds its
// text wherever it stands.
int OutputLength(float reference, float scale) {
  if (!(reference > 0)) return 0;
  return std::max(1, int(std::lround(std::min(reference * scale, 1e6f))));
}

}  // namespace

Vec2 SdlRender::MeasureText(std::string_view s, float size, bool bold, float wrapWidth) {
  float scale = view_.scale > 0 ? view_.scale : 1;
  if (s.empty() || !(size * scale >= 0.5f) || !std::isfinite(size)) return {0, 0};
  int px = int(std::lround(std::min(size * scale, 4096.f)));
  TextLayout layout;
  if (!text_ || !text_->Layout(s, px, bold, OutputLength(wrapWidth, scale), layout)) {
    // No font at all: a rough guess keeps layouts from collapsing.
    return {0.55f * size * float(s.size()), 1.3f * size};
  }
  return {float(layout.width) / scale, float(layout.height) / scale};
}

const RenderedText* SdlRender::Rendered(std::string_view s, const TextStyle& style, const Rect& box,
                                        float scale, SDL_Rect& where) {
  if (!renderer_ || !text_ || s.empty() || style.color.a == 0) return nullptr;
  float view = view_.scale;
  float size = style.size * scale * view;
  if (!(size >= 0.5f) || !std::isfinite(size + box.x + box.y)) return nullptr;
  int px = int(std::lround(std::min(size, 4096.f)));
  TextRequest request;
  request.text = s;
  request.px = px;
  request.bold = style.bold;
  request.boxWidth = OutputLength(box.w, view);
  request.boxHeight = OutputLength(box.h, view);
  request.wrap = style.wrap;
  request.halign = style.halign;
  request.color = style.color;
  const RenderedText* rendered = text_->Get(request);
  if (!rendered) return nullptr;
  Vec2 origin = view_.ToOutput({box.x, box.y});
  float slackX = float(request.boxWidth - rendered->width);
  float slackY = float(request.boxHeight - rendered->height);
  float x = origin.x, y = origin.y;
  if (style.halign == HAlign::Centre) x += slackX / 2;
  if (style.halign == HAlign::Right) x += slackX;
  if (style.valign == VAlign::Middle) y += slackY / 2;
  if (style.valign == VAlign::Bottom) y += slackY;
  where = {int(std::lround(x)), int(std::lround(y)), rendered->width, rendered->height};
  return rendered;
}

Rect SdlRender::TextBounds(std::string_view s, const TextStyle& style, const Rect& box,
                           float scale) {
  SDL_Rect d{};
  if (!Rendered(s, style, box, scale, d)) return box;
  Vec2 a = view_.ToReference({float(d.x), float(d.y)});
  Vec2 b = view_.ToReference({float(d.x + d.w), float(d.y + d.h)});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void SdlRender::DrawText(std::string_view s, const TextStyle& style, const Rect& box, float scale) {
  if (!Visible()) return;
  SDL_Rect d{};
  const RenderedText* rendered = Rendered(s, style, box, scale, d);
  if (!rendered) return;
  SDL_SetTextureAlphaMod(rendered->texture, style.color.a);
  SDL_RenderCopy(renderer_, rendered->texture, nullptr, &d);
}

}  // namespace engine
