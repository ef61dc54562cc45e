// Sound that opens its device only when asked (after the first frame is on screen): opening a sound
// device can stall for a tenth of a second, or more when there is none, and the first frame should
// not wait for it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/sdl/SdlAudio.h"

namespace engine {

class DeferredAudio : public AudioBackend {
 public:
  // Opens the device now and plays whatever was asked for before; later calls go straight through.
  void Start();
  bool started() const { return inner_ != nullptr; }
  // The opened device, or none before the start.
  const SdlAudio* device() const { return inner_.get(); }

  bool LoadSound(const std::string& file, bool music, Sound& out) override;
  void PlayOneShot(const Sound& sound, float volume) override;
  void PlayMusic(const Sound& sound, bool loop, float volume) override;
  void SetMusicVolume(float volume) override;
  void StopMusic() override;
  void Pause(bool paused) override;

 private:
  struct Entry {
    std::string file;
    bool music = false;
    Sound inner;        // the device's own sound, once read
    bool read = false;  // asked of the device (at the first play)
    bool loaded = false;
  };
  // The device's sound, read when first asked for; none before the start.
  const Sound* Inner(const Sound& sound);
  const Sound* Inner(Entry& e);

  std::unique_ptr<SdlAudio> inner_;
  std::vector<Entry> entries_;
  // Music asked for before the start.
  int pendingMusic_ = -1;
  bool pendingLoop_ = false;
  bool pendingPause_ = false;
  float pendingVolume_ = 1;
};

}  // namespace engine
