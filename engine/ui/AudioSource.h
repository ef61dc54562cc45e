// An audio source: a looping music track or one-shot effects, at its own volume.
#pragma once

#include "engine/core/Backend.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource : public ComponentOf<AudioSource> {
 public:
  SoundRef clip;
  bool loop = false;
  bool playOnAwake = false;

  float volume() const { return volume_; }
  void SetVolume(float v);
  // Plays the clip: music through the music channel, anything else as a one-shot.
  void Play();
  void Stop();
  void PlayOneShot(const SoundRef& sound, float volumeScale = 1);

  void Start() override {
    if (playOnAwake) Play();
  }
  void OnDestroy() override;
  void Dump(std::ostream& out) const override;

 private:
  float volume_ = 1;
  bool playingMusic_ = false;
  bool silenced_ = false;  // music at volume zero, halted until the volume is raised
};

}  // namespace engine
