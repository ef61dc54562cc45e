// A frame as a list of draw calls, kept from one frame to the next, so that a frame redraws only
// the regions where something changed and a screen at rest draws nothing at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Backend.h"

namespace engine {

struct DrawCall {
  enum class Kind : uint8_t { Picture, Sliced, Fill, Text };
  Kind kind = Kind::Fill;
  const Picture* picture = nullptr;  // valid while the frame is drawn
  int pictureId = -1;
  Quad quad;
  Rect rect;  // sliced and filled rectangles, text boxes
  float border = 0;
  float scale = 0;
  Color color;
  TextStyle style;
  std::string text;
  Rect clip;    // reference pixels the call may touch at most
  Rect bounds;  // what it may touch, inside its clip
  // The same pixels on the same output: what it draws, where, and through which clip.
  bool SameAs(const DrawCall& o) const;
};

// The areas two frames differ in, a few rectangles in reference pixels.
std::vector<Rect> FrameDamage(const std::vector<DrawCall>& before, Color clearBefore,
                              const std::vector<DrawCall>& now, Color clearNow);

// Records draw calls instead of drawing them, and replays the frame into the real backend: whole
// the first time, then only where it changed when the backend keeps its last frame.
class DrawList : public RenderBackend {
 public:
  explicit DrawList(RenderBackend& out) : out_(out) {}

  bool LoadPicture(const std::string& file, Picture& out) override {
    return out_.LoadPicture(file, out);
  }
  void SetTextLanguage(std::string_view code) override;
  Vec2 MeasureText(std::string_view text, float size, bool bold, float wrapWidth) override {
    return out_.MeasureText(text, size, bold, wrapWidth);
  }
  void BeginFrame(Color clear) override;
  void DrawPicture(const Picture& picture, const Quad& quad, Color tint) override;
  void DrawSliced(const Picture& picture, const Rect& dst, float border, float scale,
                  Color tint) override;
  void FillRect(const Rect& dst, Color color) override;
  void DrawText(std::string_view text, const TextStyle& style, const Rect& box,
                float scale) override;
  void PushClip(const Rect& clip) override;
  void PopClip() override;
  // Replays what changed since the last frame (nothing, when nothing did).
  void EndFrame() override;
  bool SaveFrame(const std::string& pngFile) override { return out_.SaveFrame(pngFile); }
  bool BeginOffscreen(int width, int height, Color clear) override {
    return out_.BeginOffscreen(width, height, clear);
  }
  std::optional<std::vector<unsigned char>> EndOffscreen(bool alpha) override {
    return out_.EndOffscreen(alpha);
  }

  // The next frame is drawn whole (the window was exposed, resized, or the face changed).
  void Invalidate() { whole_ = true; }
  // What the last EndFrame drew: nothing, some areas, or the whole frame.
  enum class Drawn { Nothing, Areas, Whole };
  Drawn lastDrawn() const { return lastDrawn_; }
  const std::vector<Rect>& lastAreas() const { return lastAreas_; }
  long framesDrawn() const { return framesDrawn_; }
  // How many of the first calls are kept drawn in a layer (0: none).
  size_t layerCalls() const { return layerCalls_; }
  // The calls recorded since BeginFrame.
  const std::vector<DrawCall>& Recorded() const { return calls_; }

 private:
  void Add(DrawCall call, Rect bounds);
  void Replay(const std::vector<Rect>* areas);
  // Draws calls from `from` on: those touching `area`, or (without one) up to the layer's end.
  void ReplayCalls(size_t from, const Rect* area);
  size_t FirstChange() const;
  void UpdateLayer(bool whole);
  // Fewer unchanged calls than this are cheaper to draw again than to copy.
  static constexpr size_t kLeastLayerCalls = 8;

  RenderBackend& out_;
  std::vector<DrawCall> calls_;
  std::vector<DrawCall> last_;
  Color clear_;
  Color lastClear_;
  std::vector<Rect> clips_;
  bool whole_ = true;
  Drawn lastDrawn_ = Drawn::Nothing;
  std::vector<Rect> lastAreas_;
  long framesDrawn_ = 0;
  size_t layerCalls_ = 0;  // the first calls, drawn into the backend's layer; 0 for none
  size_t lastFirstChange_ = 0;
};

}  // namespace engine
