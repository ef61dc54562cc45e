// Sound that never makes the window wait. Requests are recorded until Start (called once the first
// frame is on screen: opening a sound device can stall for a tenth of a second, or more when there
// is none), then carried out in order by a sound thread that owns the device: the window only
// hands them over. Each sound is read at its first play (a start decodes none it does not play).
// With nothing sounding for a quiet spell (music switched off, no effect for a few seconds) that
// thread closes the device, whose own thread would otherwise wake for every buffer, and sleeps
// until a sound is wanted; it then opens the device again and plays it, unless the opening took so
// long that the effect would be heard late.
//
// A page has no threads: the browser build opens the device in Start and plays straight through,
// and its device stays open.
#pragma once

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Backend.h"
#include "engine/sdl/SdlAudio.h"

namespace engine {

class DeferredAudio : public AudioBackend {
 public:
  using Clock = std::chrono::steady_clock;
  // Long enough that a player moving about the menus keeps the device, short enough that a menu
  // left alone soon costs nothing.
  static constexpr double kQuietSeconds = 4;
  // An effect that cannot start within this of its request is dropped.
  static constexpr double kLateSeconds = 0.15;

  // How the device stands once everything asked before is done.
  struct Status {
    bool open = false;
    bool musicPlaying = false;
    int effectsPlaying = 0;
    int closes = 0;  // times the device was closed for quiet
    std::string driver;
  };

  explicit DeferredAudio(double quietSeconds = kQuietSeconds, double lateSeconds = kLateSeconds);
  ~DeferredAudio() override;
  DeferredAudio(const DeferredAudio&) = delete;
  DeferredAudio& operator=(const DeferredAudio&) = delete;

  // Opens the device (on the sound thread) and carries out whatever was asked for before; later
  // requests follow as they come. Effects asked for before it are dropped.
  void Start();
  bool started() const { return started_; }

  bool LoadSound(const std::string& file, bool music, Sound& out) override;
  void PlayOneShot(const Sound& sound, float volume) override;
  void PlayMusic(const Sound& sound, bool loop, float volume) override;
  void SetMusicVolume(float volume) override;
  void StopMusic() override;
  void Pause(bool paused) override;

  // Waits until every earlier request is carried out and reads the device (tests and
  // measurements; the game never waits on the sound thread). Only after Start.
  Status Query();

 private:
  enum class Kind { Load, OneShot, Music, MusicVolume, StopMusic, Pause, Query };
  struct Request {
    Kind kind = Kind::Load;
    Sound sound;
    std::string file;
    float volume = 0;
    bool flag = false;  // music: loops; pause: held
    Clock::time_point at;
    std::shared_ptr<std::promise<Status>> answer;
  };

  void Push(Request request);
  // Carries out one request on the device (the sound thread, or the page's one thread).
  void Apply(const Request& request);
  void Run();
  void RestIfQuiet(Clock::time_point now);

  const double quietSeconds_;
  const double lateSeconds_;
  bool started_ = false;
  int sounds_ = 0;  // sounds handed out so far
  // The sound thread's own (the window never touches them once started).
  std::unique_ptr<SdlAudio> device_;
  std::vector<Sound> inner_;  // the device's sound for each sound handed out
  bool quietSeen_ = false;
  Clock::time_point quietSince_;
  int closes_ = 0;
  // Shared with the sound thread, under lock_.
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<Request> queue_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace engine
