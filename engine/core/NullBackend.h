// A backend that draws nothing and plays nothing, but knows picture sizes and remembers what was
// played.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Backend.h"

namespace engine {

// Calls that would draw or play leave their trace in public fields instead, where a caller can
// read them afterwards. One-shots pile up in order, while language, music and volume keep just the
// latest value. Each backend numbers what it loads from its own counter, so a picture and a sound
// may carry the same id.
class NullRenderBackend : public RenderBackend {
 public:
  bool LoadPicture(const std::string& file, Picture& out) override;
  void SetTextLanguage(std::string_view code) override { language = std::string(code); }
  Vec2 MeasureText(std::string_view text, float size, bool bold, float wrapWidth) override;
  void BeginFrame(Color) override {}
  void DrawPicture(const Picture&, const Quad&, Color) override { ++drawCalls; }
  void DrawSliced(const Picture&, const Rect&, float, float, Color) override { ++drawCalls; }
  void FillRect(const Rect&, Color) override { ++drawCalls; }
  void DrawText(std::string_view, const TextStyle&, const Rect&, float) override { ++drawCalls; }
  void PushClip(const Rect&) override {}
  void PopClip() override {}
  void EndFrame() override {}
  bool SaveFrame(const std::string&) override { return false; }

  std::string language = "en";
  // Grows by one for a picture, sliced picture, rectangle or text; clips and frame boundaries add
  // nothing. BeginFrame does not reset it, so the cost of one frame is the difference between two
  // readings.
  long drawCalls = 0;

 private:
  int next_ = 0;
};

class NullAudioBackend : public AudioBackend {
 public:
  bool LoadSound(const std::string& file, bool music, Sound& out) override;
  void PlayOneShot(const Sound& sound, float volume) override;
  void PlayMusic(const Sound& sound, bool loop, float volume) override;
  void SetMusicVolume(float volume) override { musicVolume = volume; }
  // The name alone is cleared; musicVolume keeps its last value.
  void StopMusic() override { music.clear(); }
  void Pause(bool p) override { paused = p; }
  bool paused = false;

  struct Played {
    std::string name;
    float volume;
  };
  std::vector<Played> played;  // one-shots, in order
  std::string music;
  float musicVolume = 0;

 private:
  int next_ = 0;
};

}  // namespace engine
