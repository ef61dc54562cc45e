// The SDL2_mixer sound backend: one-shot effects on 16 channels and one music stream. Falls back
// to SDL's silent driver when there is no sound device, so the game runs the same without one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/sdl/MixerLibrary.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudio : public AudioBackend {
 public:
  static constexpr int kChannels = 16;

  // silent: use the dummy driver from the start (headless runs and tests).
  explicit SdlAudio(bool silent = false);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open() const { return open_; }
  const std::string& driver() const { return driver_; }

  bool LoadSound(const std::string& file, bool music, Sound& out) override;
  void PlayOneShot(const Sound& sound, float volume) override;
  void PlayMusic(const Sound& sound, bool loop, float volume) override;
  void SetMusicVolume(float volume) override;
  void StopMusic() override;
  void Pause(bool paused) override;

  bool musicPlaying() const;
  // Channels sounding now.
  int effectsPlaying() const;

 private:
  bool Open();
  Mix_Chunk* ChunkOf(const Sound& sound) const;
  _Mix_Music* MusicOf(const Sound& sound) const;

  MixerLibrary mix_;
  bool audioReady_ = false;
  bool open_ = false;
  bool paused_ = false;
  std::string driver_;
  std::vector<Mix_Chunk*> chunks_;
  std::vector<_Mix_Music*> music_;
};

}  // namespace engine
