// The SDL2 drawing backend: a resizable high-DPI window, or an off-screen surface for headless
// runs, drawing pictures, nine-slices, rectangles and text at the real output size.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/sdl/View.h"
#include "engine/sdl/firstframe/PackedPictures.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class TextRenderer;
struct RenderedText;
struct FaceInfo;

struct SdlRenderOptions {
  bool headless = false;
  std::string title = "Quiltra";
  // Window size in points; 0 fits the display.
  int width = 0;
  int height = 0;
  // Window only: SDL's video driver ("" lets SDL choose; tests use "offscreen").
  std::string videoDriver;
  // Window only: a PNG for the window's icon (the desktop's task list and switcher show it); none
  // or an unreadable file leaves SDL's default, with a warning.
  std::string iconFile;
  // Window only: the GPU renderer instead of the software one. The environment variable
  // QUILTRA_RENDERER=accelerated also asks for it.
  bool accelerated = false;
  // Start of the process, for the first-frame log line (default: when the program was loaded).
  std::optional<std::chrono::steady_clock::time_point> startedAt;
  // Pictures decoded when the program was built, drawn instead of decoding their files (see
  // engine/sdl/firstframe/FirstFrame.h).
  PackedPictures packedPictures;
  // A picture file that is not on the device yet (a page fetches some on first use): asked when the
  // picture is first drawn, it starts the fetch and answers true while the file is on its way; the
  // picture is drawn once it has come. Empty: every file is here.
  std::function<bool(const std::string& file)> fetchOnFirstUse;
  // A seamless picture repeated over the letterbox bars in squares of `letterboxTileSide`
  // reference pixels, lined up with squares starting at the game area's corner: a background the
  // game repeats the same way runs on past the frame's edge. Empty: the bars are plain linen.
  std::string letterboxTile;
  float letterboxTileSide = 0;
};

class SdlRender : public RenderBackend {
 public:
  explicit SdlRender(const SdlRenderOptions& options = {});
  ~SdlRender() override;
  SdlRender(const SdlRender&) = delete;
  SdlRender& operator=(const SdlRender&) = delete;

  // False when SDL, the window or the renderer could not be made; then nothing is drawn.
  bool ok() const { return renderer_ != nullptr; }
  // A picture or small panel drawn whole once a frame is kept scaled from the frame it is drawn in
  // for this many frames: not for a card's rise-in over it, only for what is drawn again and again.
  static constexpr int kWholeFramesBeforeKept = 60;
  bool headless() const { return headless_; }

  bool LoadPicture(const std::string& file, Picture& out) override;
  void SetTextLanguage(std::string_view code) override;
  Vec2 MeasureText(std::string_view text, float size, bool bold, float wrapWidth) override;

  void BeginFrame(Color clear) override;
  void DrawPicture(const Picture& picture, const Quad& quad, Color tint) override;
  void DrawSliced(const Picture& picture, const Rect& dst, float border, float scale,
                  Color tint) override;
  void FillRect(const Rect& dst, Color color) override;
  void DrawText(std::string_view text, const TextStyle& style, const Rect& box,
                float scale) override;
  void PushClip(const Rect& clip) override;
  void PopClip() override;
  void EndFrame() override;
  bool SaveFrame(const std::string& pngFile) override;
  bool BeginOffscreen(int width, int height, Color clear) override;
  std::optional<std::vector<unsigned char>> EndOffscreen(bool alpha) override;
  Rect TextBounds(std::string_view text, const TextStyle& style, const Rect& box,
                  float scale) override;
  bool KeepsLastFrame() const override;
  void BeginFrameAreas(Color clear, const std::vector<Rect>& areas) override;
  void SelectArea(size_t index) override;
  bool BeginLayer(Color clear) override;
  void EndLayer() override;
  void DrawLayer() override;

  // Window points (mouse positions) to reference pixels.
  Vec2 WindowToReference(float x, float y);
  // The letterbox of the output as it is now (updated at every frame start).
  const View& view() const { return view_; }
  void RefreshView();
  // Output pixels at the edges the game's frame keeps clear of (a phone page's safe area).
  void SetInsets(const Insets& insets) { insets_ = insets; }
  const FaceInfo& TextFace(bool bold);
  size_t cachedTexts() const;
  // Fonts (a face at a size) opened so far.
  size_t fontsOpened() const;
  size_t scaledPictures() const;
  // The picture files decoded so far (packed pictures are not decoded).
  const std::vector<std::string>& decodedFiles() const { return decoded_; }
  std::string rendererName() const;
  SDL_Window* window() const { return window_; }
  // The window on the whole screen (the desktop's own full screen, no mode change) or back; false
  // when the window would not change.
  bool ToggleFullscreen();
  SDL_Renderer* renderer() const { return renderer_; }
  bool firstFramePresented() const { return presented_; }

 private:
  bool OpenWindow(const SdlRenderOptions& options);
  bool OpenSurface();
  SDL_Texture* TextureOf(const Picture& picture) const;
  // The smallest inset inside which a picture is all one colour (ARGB), or -1: a nine-slice
  // whose border is at least this wide has a flat centre.
  struct FlatCentre {
    int inset = -1;
    uint32_t colour = 0;
  };
  // A picture's flat centre: its inset and its centre pixel, from ARGB8888 pixels.
  static FlatCentre FlatOf(const uint32_t* pixels, int w, int h, int pitch);
  // `flat`, when given, gets what of the picture is flat.
  SDL_Texture* Decode(const std::string& file, FlatCentre* flat = nullptr) const;
  SDL_Texture* Unpack(const PackedPicture& packed, FlatCentre* flat = nullptr) const;
  // A small tile of one colour, copied whole where a nine-slice's centre is that colour.
  SDL_Texture* FlatTile(uint32_t argb);
  // Covers `out` with copies of the flat tile of `colour`, tinted and blended as `source` is now.
  bool CopyFlat(SDL_Texture* source, uint32_t colour, const SDL_Rect& out);
  // The picture already scaled to w x h, made once it is asked for twice; the picture itself
  // where scaling costs nothing (a GPU) or the size is new.
  // `cut`: the drawing is cut by the clip.
  SDL_Texture* Scaled(const Picture& picture, SDL_Texture* source, int w, int h, bool cut);
  // A texture of w x h kept under `key`, painted from `source` by `paint` once it is worth keeping
  // (see WorthKeeping); none before. With a `place`, only asks from one place count: a panel that
  // moves (a card rising in) is drawn in pieces until it stands still, and not kept for the frames
  // of its move.
  struct ScaledPicture;
  SDL_Texture* Kept(uint64_t key, SDL_Texture* source, int w, int h,
                    const std::function<void()>& paint, int64_t place, bool cut,
                    bool cheapWhole = false);
  // `cheapWhole`: drawn whole, its pieces cost about what a copy does (a card with a flat centre).
  static bool WorthKeeping(const ScaledPicture& entry, bool atPlace, bool cut, bool sameFrame,
                           bool cheapWhole);
  // The innermost clip leaves part of `r` out.
  bool CutByClip(const PixelRect& r) const;
  void EvictScaled();
  void ApplyClip();
  void ClearArea(const PixelRect& area, Color clear);
  // What DrawText would draw, or none.
  const RenderedText* Rendered(std::string_view s, const TextStyle& style, const Rect& box,
                               float scale, SDL_Rect& where);
  bool Visible() const { return renderer_ && !clippedOut_; }

  bool headless_ = false;
  bool videoReady_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<TextRenderer> text_;
  struct PictureSlot {
    std::string file;
    SDL_Texture* texture = nullptr;         // made at the first draw
    const PackedPicture* packed = nullptr;  // made from this instead of the file
    bool failed = false;
    FlatCentre flat;
  };
  mutable std::vector<PictureSlot> pictures_;  // by picture id
  PackedPictures packed_;
  std::function<bool(const std::string& file)> fetchOnFirstUse_;
  mutable std::vector<std::string> decoded_;
  // The software renderer scales with blending at about three times the cost of a plain copy:
  // pictures drawn again and again at one size (tiles, backgrounds) are kept scaled.
  struct ScaledPicture {
    SDL_Texture* texture = nullptr;
    int requests = 0;
    unsigned long used = 0;
    int64_t place = -1;
    uint64_t frame = 0;  // the last frame it was asked for in
    int frames = 0;      // frames it was asked for in
  };
  uint64_t frame_ = 0;  // frames begun
  static constexpr size_t kScaledBytes = 24u << 20;
  static constexpr size_t kScaledEntries = 1024;
  // Larger panels are kept only when still, and when their centre is flat only once cut by a clip.
  static constexpr size_t kStillPanelBytes = 256u << 10;
  bool keepScaled_ = false;
  std::unordered_map<uint64_t, ScaledPicture> scaled_;
  std::unordered_map<uint32_t, SDL_Texture*> flatTiles_;  // by colour
  size_t scaledBytes_ = 0;
  unsigned long scaledClock_ = 0;
  View view_;
  Insets insets_;
  // This frame cleared the letterbox bars (a whole frame, or an area over the whole game), so a
  // shade over the whole screen may dim them too; bars to show with a partial frame's areas.
  bool barsCleared_ = false;
  std::vector<PixelRect> shownBars_;
  std::vector<PixelRect> Bars(const PixelRect& game) const;
  // Covers the bars with the linen, and with the letterbox picture where there is one.
  void FillBars(const std::vector<PixelRect>& bars);
  std::string letterboxFile_;
  float letterboxSide_ = 0;
  Picture letterboxTile_;  // loaded at the first bars drawn; id < 0 when it could not be
  bool letterboxLoaded_ = false;
  std::vector<PixelRect> clips_;  // the game area at the bottom
  bool clippedOut_ = false;       // the innermost clip is empty: draw nothing
  // While an off-screen image is drawn: the image, and the screen's view and clips to go back to.
  SDL_Texture* offscreen_ = nullptr;
  View screenView_;
  std::vector<PixelRect> screenClips_;
  std::chrono::steady_clock::time_point startedAt_;
  bool presented_ = false;
  // The software renderer draws into the window's own surface, which keeps the last frame: a frame
  // may redraw and show only some areas of it.
  bool software_ = false;
  int shownWidth_ = 0;  // output size of the last frame shown
  int shownHeight_ = 0;
  std::vector<PixelRect> areas_;  // of the frame being drawn; empty for a whole frame
  SDL_Texture* layer_ = nullptr;  // the screen's unchanging lower part, at the output size
  int layerWidth_ = 0;
  int layerHeight_ = 0;
  void ClearScreen(Color clear);
};

}  // namespace engine
