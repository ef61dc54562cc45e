// Sound requests handed to the sound thread (or, in a page, carried out at once after Start).
#include "engine/sdl/DeferredAudio.h"

#include <SDL2/SDL.h>

#include <filesystem>

namespace engine {
namespace {

// How often an open device is looked at to see whether it has gone quiet.
constexpr auto kQuietCheck = std::chrono::milliseconds(250);

#ifdef __EMSCRIPTEN__
constexpr bool kSoundThread = false;
#else
constexpr bool kSoundThread = true;
#endif

}  // namespace

DeferredAudio::DeferredAudio(double quietSeconds, double lateSeconds)
    : quietSeconds_(quietSeconds), lateSeconds_(lateSeconds) {}

DeferredAudio::~DeferredAudio() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
}

void DeferredAudio::Start() {
  if (started_) return;
  started_ = true;
  if (kSoundThread) {
    thread_ = std::thread([this] { Run(); });
    return;
  }
  device_ = std::make_unique<SdlAudio>();
  std::vector<Request> waiting;
  waiting.swap(queue_);
  for (const Request& r : waiting) Apply(r);
}

void DeferredAudio::Push(Request request) {
  if (started_ && !kSoundThread) {
    Apply(request);
    return;
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back(std::move(request));
  }
  wake_.notify_one();
}

bool DeferredAudio::LoadSound(const std::string& file, bool music, Sound& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  out.id = sounds_++;
  out.music = music;
  Request r;
  r.kind = Kind::Load;
  r.sound = out;
  r.file = file;
  Push(std::move(r));
  return true;
}

void DeferredAudio::PlayOneShot(const Sound& sound, float volume) {
  // An effect before the first frame is not worth a stall: it is dropped.
  if (!started_) return;
  Request r;
  r.kind = Kind::OneShot;
  r.sound = sound;
  r.volume = volume;
  r.at = Clock::now();
  Push(std::move(r));
}

void DeferredAudio::PlayMusic(const Sound& sound, bool loop, float volume) {
  Request r;
  r.kind = Kind::Music;
  r.sound = sound;
  r.volume = volume;
  r.flag = loop;
  Push(std::move(r));
}

void DeferredAudio::SetMusicVolume(float volume) {
  Request r;
  r.kind = Kind::MusicVolume;
  r.volume = volume;
  Push(std::move(r));
}

void DeferredAudio::StopMusic() {
  Request r;
  r.kind = Kind::StopMusic;
  Push(std::move(r));
}

void DeferredAudio::Pause(bool paused) {
  Request r;
  r.kind = Kind::Pause;
  r.flag = paused;
  Push(std::move(r));
}

DeferredAudio::Status DeferredAudio::Query() {
  if (!started_) return {};
  Request r;
  r.kind = Kind::Query;
  r.answer = std::make_shared<std::promise<Status>>();
  std::future<Status> status = r.answer->get_future();
  Push(std::move(r));
  return status.get();
}

void DeferredAudio::Apply(const Request& r) {
  SdlAudio& device = *device_;
  auto inner = [this](const Sound& outer) {
    Sound s =
        outer.id >= 0 && size_t(outer.id) < inner_.size() ? inner_[size_t(outer.id)] : Sound{};
    s.name = outer.name;
    return s;
  };
  switch (r.kind) {
    case Kind::Load: {
      Sound s;
      // Read at its first play; a failure is logged then and leaves it silent.
      device.Register(r.file, r.sound.music, s);
      inner_.resize(size_t(r.sound.id) + 1);
      inner_[size_t(r.sound.id)] = s;
      break;
    }
    case Kind::OneShot: {
      const auto late =
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(lateSeconds_));
      device.PlayOneShotBy(inner(r.sound), r.volume, r.at + late);
      break;
    }
    case Kind::Music:
      device.PlayMusic(inner(r.sound), r.flag, r.volume);
      break;
    case Kind::MusicVolume:
      device.SetMusicVolume(r.volume);
      break;
    case Kind::StopMusic:
      device.StopMusic();
      break;
    case Kind::Pause:
      device.Pause(r.flag);
      break;
    case Kind::Query:
      r.answer->set_value({device.open(), device.musicPlaying(), device.effectsPlaying(), closes_,
                           device.driver()});
      break;
  }
}

// The sound thread: every Mix_ call of the game is made here, one at a time.
void DeferredAudio::Run() {
  device_ = std::make_unique<SdlAudio>();
  std::vector<Request> batch;
  // An open device is looked at now and then to see whether it has gone quiet; a closed one, or
  // one looping its music with no effect, leaves this thread asleep until a request comes. That is
  // read before taking lock_: a Mix_ call waits for the device's thread to finish mixing a buffer,
  // and the window must not wait on that to hand over a request.
  bool watch = device_->open() && !device_->steady();
  std::unique_lock<std::mutex> hold(lock_);
  while (!stop_) {
    if (queue_.empty()) {
      if (watch) {
        wake_.wait_for(hold, kQuietCheck);
      } else {
        wake_.wait(hold);
      }
      if (stop_) break;
    }
    batch.swap(queue_);
    hold.unlock();
    for (const Request& r : batch) Apply(r);
    batch.clear();
    RestIfQuiet(Clock::now());
    watch = device_->open() && !device_->steady();
    hold.lock();
  }
  hold.unlock();
  device_.reset();
  SDL_TLSCleanup();  // SDL keeps its error text per thread, and frees it only for threads it made
}

void DeferredAudio::RestIfQuiet(Clock::time_point now) {
  if (!device_->open() || !device_->quiet()) {
    quietSeen_ = false;
    return;
  }
  if (!quietSeen_) {
    quietSeen_ = true;
    quietSince_ = now;
    return;
  }
  if (std::chrono::duration<double>(now - quietSince_).count() < quietSeconds_) return;
  device_->Close();
  quietSeen_ = false;
  ++closes_;
}

}  // namespace engine
