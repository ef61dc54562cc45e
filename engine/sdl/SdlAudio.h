// The SDL2_mixer sound backend: one-shot effects on 16 channels and one music stream. Falls back
// to SDL's silent driver when there is no sound device, so the game runs the same without one.
//
// The device can be closed while nothing sounds (an open device's thread wakes for every buffer,
// even to play silence) and opens again by itself when a sound is wanted. Loaded sounds outlive a
// close: SDL_mixer converts an effect to the device's format when it is read, so they are read
// again only if the device comes back in another format.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/sdl/MixerLibrary.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudio : public AudioBackend {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kChannels = 16;

  // silent: use the dummy driver from the start (headless runs and tests). Otherwise the driver is
  // SDL's choice (the SDL_AUDIODRIVER hint, or the first that works), with the dummy one after it.
  explicit SdlAudio(bool silent = false);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open() const { return open_; }
  const std::string& driver() const { return driver_; }

  // Reads the sound now while the device is open; one given while it is closed is read at its
  // first play, and until then only the file's presence is checked.
  bool LoadSound(const std::string& file, bool music, Sound& out) override;
  // Takes a sound to be read at its first play (a start then decodes none it does not play); only
  // the file's presence is checked now. A file that turns out unreadable is logged once and stays
  // silent.
  bool Register(const std::string& file, bool music, Sound& out);
  void PlayOneShot(const Sound& sound, float volume) override;
  // The same, but an effect that can start only after `latest` (the device took that long to
  // open) is dropped: a click heard late is worse than none. True when it started.
  bool PlayOneShotBy(const Sound& sound, float volume, Clock::time_point latest);
  void PlayMusic(const Sound& sound, bool loop, float volume) override;
  void SetMusicVolume(float volume) override;
  void StopMusic() override;
  void Pause(bool paused) override;

  // Nothing sounding: no effect on a channel and no music (music held by a pause counts as
  // sounding: it goes on from there).
  bool quiet() const;
  // Looped music sounding (or held by a pause) and no effect: nothing goes quiet unless asked.
  bool steady() const;
  // Closes the device (its thread ends) and the audio driver, keeping what is loaded, the music
  // volume and the pause. Anything audible asked for later opens it again.
  void Close();
  // Opens the device again on the driver it last had (the silent one when that fails). False when
  // none opens.
  bool Reopen();

  bool musicPlaying() const;
  // The music volume the mixer holds, 0 to 128 (-1 while closed).
  int musicLevel() const;
  // Channels sounding now.
  int effectsPlaying() const;

 private:
  struct Loaded {
    std::string file;
    bool music = false;
    Mix_Chunk* chunk = nullptr;
    _Mix_Music* track = nullptr;
    bool read = false;  // tried since the device opened in its present format
  };
  struct Format {
    int frequency = 0;
    unsigned format = 0;
    int channels = 0;
    bool operator==(const Format&) const = default;
  };

  bool Open(const char* driver);
  bool Read(Loaded& loaded);
  void Free(Loaded& loaded);
  Loaded* Find(const Sound& sound, bool music);

  MixerLibrary mix_;
  bool audioReady_ = false;
  bool open_ = false;
  bool failed_ = false;  // no driver opened, the silent one included: not tried again
  bool paused_ = false;
  bool looping_ = false;  // the music last started loops
  int musicLevel_ = 128;
  std::string driver_;
  Format format_;  // the device's, which the loaded sounds were converted to
  std::vector<Loaded> sounds_;
};

}  // namespace engine
