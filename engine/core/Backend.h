// What the platform layer needs of a drawing and a sound backend. The SDL2 backend and the test
// backend implement it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Picture {
  int id = -1;
  int width = 0;
  int height = 0;
  std::string name;  // resource path, for dumps and logs
};
using PictureRef = std::shared_ptr<const Picture>;

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 28;  // pixels at the reference resolution
  bool bold = false;
  Color color = Color::Hex(0x2E2A26);
  HAlign halign = HAlign::Centre;
  VAlign valign = VAlign::Middle;
  bool wrap = true;
};

// A picture placed on screen: centre, size and rotation in reference pixels.
struct Quad {
  Vec2 centre;
  Vec2 size;
  float rotationDeg = 0;  // counter-clockwise
  bool flipX = false;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Loads a picture file; returns false (and leaves out untouched) when it cannot.
  virtual bool LoadPicture(const std::string& file, Picture& out) = 0;
  // Selects the face used for text from now on (a language code: "zh-CHS" needs the CJK face).
  virtual void SetTextLanguage(std::string_view code) = 0;
  virtual Vec2 MeasureText(std::string_view text, float size, bool bold, float wrapWidth) = 0;

  virtual void BeginFrame(Color clear) = 0;
  virtual void DrawPicture(const Picture& picture, const Quad& quad, Color tint) = 0;
  // Nine-slice: corners of `border` source pixels kept at `border * scale` on screen, edges and
  // centre stretched.
  virtual void DrawSliced(const Picture& picture, const Rect& dst, float border, float scale,
                          Color tint) = 0;
  virtual void FillRect(const Rect& dst, Color color) = 0;
  virtual void DrawText(std::string_view text, const TextStyle& style, const Rect& box,
                        float scale) = 0;
  virtual void PushClip(const Rect& clip) = 0;
  virtual void PopClip() = 0;
  virtual void EndFrame() = 0;
  virtual bool SaveFrame(const std::string& pngFile) = 0;

  // Off-screen drawing for the level tools. Between BeginOffscreen and EndOffscreen every draw call
  // lands in an image of width x height pixels, one reference pixel to one image pixel, cleared to
  // `clear`; the screen is left as it was. EndOffscreen gives the image as PNG bytes (with an alpha
  // channel, or 24-bit colour) and restores the screen, or nothing when the image could not be
  // made or read. A backend without off-screen images refuses to begin.
  virtual bool BeginOffscreen(int /*width*/, int /*height*/, Color /*clear*/) { return false; }
  virtual std::optional<std::vector<unsigned char>> EndOffscreen(bool /*alpha*/) {
    return std::nullopt;
  }
  // Where a text drawn in `box` lands (it may spill out of a box too small for it).
  virtual Rect TextBounds(std::string_view text, const TextStyle& style, const Rect& box,
                          float scale) {
    (void)text, (void)style, (void)scale;
    return box;
  }
  // True when the output still holds the last frame once it is shown, so that a frame may redraw
  // only the areas that changed.
  virtual bool KeepsLastFrame() const { return false; }
  // A frame that redraws only `areas` (reference pixels): each is cleared; SelectArea(i) confines
  // what is drawn next to area i; EndFrame shows the areas alone.
  virtual void BeginFrameAreas(Color clear, const std::vector<Rect>& areas) {
    (void)areas;
    BeginFrame(clear);
  }
  virtual void SelectArea(size_t index) { (void)index; }
  // A layer: the screen's unchanging lower part, drawn once and copied in later frames. Between
  // BeginLayer and EndLayer calls draw into the layer (cleared to `clear`); DrawLayer copies it
  // into the selected area. A backend without layers refuses to begin.
  virtual bool BeginLayer(Color clear) {
    (void)clear;
    return false;
  }
  virtual void EndLayer() {}
  virtual void DrawLayer() {}
};

struct Sound {
  int id = -1;
  bool music = false;
  std::string name;
};
using SoundRef = std::shared_ptr<const Sound>;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool LoadSound(const std::string& file, bool music, Sound& out) = 0;
  virtual void PlayOneShot(const Sound& sound, float volume) = 0;
  virtual void PlayMusic(const Sound& sound, bool loop, float volume) = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void StopMusic() = 0;
  // Holds the music where it is and silences the effects (an advert covers the game), or lets both
  // go on again.
  virtual void Pause(bool paused) { (void)paused; }
};

}  // namespace engine
