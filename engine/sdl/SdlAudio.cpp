// SDL2_mixer behind the sound backend, with the silent-driver fallback and a device that can be
// closed while quiet.
#include "engine/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr const char* kSilentDriver = "dummy";

int MixerVolume(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  return int(std::lround(std::min(volume, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(bool silent) {
  if (silent) SDL_SetHint(SDL_HINT_AUDIODRIVER, kSilentDriver);
  if (!Open(nullptr) && !silent) {
    // A machine with no sound device starts ALSA fine and then fails to open it.
    Log::Info(std::string("no sound device (") + SDL_GetError() + "): playing silently");
    Open(kSilentDriver);
  }
  if (!open_) {
    Log::Error(std::string("audio could not be opened: ") + SDL_GetError());
    failed_ = true;
  }
}

// The driver is chosen without touching SDL's hints (this may run beside the window's thread,
// which reads them): the subsystem starts on SDL's choice and is switched to `driver` if that is
// another.
bool SdlAudio::Open(const char* driver) {
  if (!mix_.Load()) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audioReady_ = true;
  const char* current = SDL_GetCurrentAudioDriver();
  bool ready = !driver || (current && std::string(current) == driver) || SDL_AudioInit(driver) == 0;
  if (ready && mix_.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
    open_ = true;
    mix_.AllocateChannels(kChannels);
    Format now;
    Uint16 format = 0;
    mix_.QuerySpec(&now.frequency, &format, &now.channels);
    now.format = format;
    if (!(now == format_)) {
      // Effects already read are in the old device's format: read them again.
      for (Loaded& s : sounds_) Free(s);
      format_ = now;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    return true;
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioReady_ = false;
  return false;
}

SdlAudio::~SdlAudio() {
  if (open_) {
    mix_.HaltChannel(-1);
    mix_.HaltMusic();
  }
  for (Loaded& s : sounds_) Free(s);
  if (open_) mix_.CloseAudio();
  if (audioReady_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The library stays loaded: it and the codecs it brought keep process-long state that unloading
  // would orphan.
}

void SdlAudio::Close() {
  if (!open_) return;
  mix_.HaltChannel(-1);
  mix_.HaltMusic();
  mix_.CloseAudio();
  open_ = false;
  if (audioReady_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioReady_ = false;
}

bool SdlAudio::Reopen() {
  if (open_) return true;
  if (failed_) return false;
  if (!Open(driver_.empty() ? nullptr : driver_.c_str()) && driver_ != kSilentDriver) {
    Log::Info(std::string("sound device gone (") + SDL_GetError() + "): playing silently");
    Open(kSilentDriver);
  }
  if (!open_) {
    Log::Error(std::string("audio could not be opened again: ") + SDL_GetError());
    failed_ = true;
    return false;
  }
  mix_.VolumeMusic(musicLevel_);  // opening sets it to full
  if (paused_) mix_.PauseMusic();
  return true;
}

void SdlAudio::Free(Loaded& s) {
  if (s.chunk) mix_.FreeChunk(s.chunk);
  if (s.track) mix_.FreeMusic(s.track);
  s.chunk = nullptr;
  s.track = nullptr;
  s.read = false;
}

bool SdlAudio::Read(Loaded& s) {
  s.read = true;
  if (s.music) {
    s.track = mix_.LoadMUS(s.file.c_str());
    if (!s.track) Log::Warning("music could not be read: " + s.file + " (" + SDL_GetError() + ")");
    return s.track != nullptr;
  }
  s.chunk = mix_.LoadWAV_RW(SDL_RWFromFile(s.file.c_str(), "rb"), 1);
  if (!s.chunk) Log::Warning("sound could not be read: " + s.file + " (" + SDL_GetError() + ")");
  return s.chunk != nullptr;
}

bool SdlAudio::LoadSound(const std::string& file, bool music, Sound& out) {
  if (!open_) return Register(file, music, out);
  Loaded s{file, music};
  if (!Read(s)) return false;
  out.id = int(sounds_.size());
  out.music = music;
  sounds_.push_back(std::move(s));
  return true;
}

bool SdlAudio::Register(const std::string& file, bool music, Sound& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Warning(std::string(music ? "music" : "sound") + " could not be read: " + file);
    return false;
  }
  out.id = int(sounds_.size());
  out.music = music;
  sounds_.push_back({file, music});
  return true;
}

SdlAudio::Loaded* SdlAudio::Find(const Sound& sound, bool music) {
  if (sound.music != music || sound.id < 0 || size_t(sound.id) >= sounds_.size()) return nullptr;
  Loaded& s = sounds_[size_t(sound.id)];
  if (s.music != music) return nullptr;
  if (!s.read && open_) Read(s);
  return &s;
}

void SdlAudio::PlayOneShot(const Sound& sound, float volume) {
  PlayOneShotBy(sound, volume, Clock::time_point::max());
}

bool SdlAudio::PlayOneShotBy(const Sound& sound, float volume, Clock::time_point latest) {
  int level = MixerVolume(volume);
  Loaded* s = Find(sound, false);
  // A silent effect does not open the device.
  if (!s || level == 0 || paused_ || !Reopen()) return false;
  if (!s->read) Read(*s);
  if (!s->chunk || Clock::now() > latest) return false;
  // The volume belongs to the channel, so it is set on a free one before the sound starts on it;
  // with every channel busy the oldest effect gives way.
  int channel = -1;
  for (int i = 0; i < kChannels && channel < 0; ++i) {
    if (!mix_.Playing(i)) channel = i;
  }
  if (channel < 0) {
    channel = std::max(mix_.GroupOldest(-1), 0);
    mix_.HaltChannel(channel);
  }
  mix_.Volume(channel, level);
  if (mix_.PlayChannelTimed(channel, s->chunk, 0, -1) < 0) {
    Log::Warning("sound could not be played: " + sound.name + " (" + SDL_GetError() + ")");
    return false;
  }
  return true;
}

void SdlAudio::PlayMusic(const Sound& sound, bool loop, float volume) {
  Loaded* s = Find(sound, true);
  if (!s || !Reopen()) return;
  if (!s->read) Read(*s);
  if (!s->track) return;
  musicLevel_ = MixerVolume(volume);
  mix_.VolumeMusic(musicLevel_);
  looping_ = loop;
  if (mix_.PlayMusic(s->track, loop ? -1 : 1) != 0) {
    Log::Warning("music could not be played: " + sound.name + " (" + SDL_GetError() + ")");
  }
}

void SdlAudio::SetMusicVolume(float volume) {
  musicLevel_ = MixerVolume(volume);
  if (open_) mix_.VolumeMusic(musicLevel_);
}

void SdlAudio::StopMusic() {
  if (open_) mix_.HaltMusic();
}

void SdlAudio::Pause(bool paused) {
  paused_ = paused;
  if (!open_) return;
  if (paused) {
    mix_.PauseChannel(-1);
    mix_.PauseMusic();
  } else {
    mix_.ResumeChannel(-1);
    mix_.ResumeMusic();
  }
}

bool SdlAudio::quiet() const {
  return !open_ || (mix_.Playing(-1) == 0 && mix_.PlayingMusic() == 0);
}

bool SdlAudio::steady() const {
  return open_ && looping_ && mix_.PlayingMusic() != 0 && mix_.Playing(-1) == 0;
}

bool SdlAudio::musicPlaying() const {
  return open_ && mix_.PlayingMusic() != 0;
}

int SdlAudio::musicLevel() const {
  return open_ ? mix_.VolumeMusic(-1) : -1;
}

int SdlAudio::effectsPlaying() const {
  return open_ ? mix_.Playing(-1) : 0;
}

}  // namespace engine
