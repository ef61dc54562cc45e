// SDL2_mixer behind the sound backend, with the silent-driver fallback.
#include "engine/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {
namespace {

int MixerVolume(float volume) {
  if (!(volume > 0)) return 0;  // also NaN
  return int(std::lround(std::min(volume, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(bool silent) {
  if (silent) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  } else {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the system's device, whatever an earlier run chose
  }
  if (!Open() && !silent) {
    // A machine with no sound device starts ALSA fine and then fails to open it.
    Log::Info(std::string("no sound device (") + SDL_GetError() + "): playing silently");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Open();
  }
  if (!open_) {
    Log::Error(std::string("audio could not be opened: ") + SDL_GetError());
    return;
  }
  mix_.AllocateChannels(kChannels);
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
}

bool SdlAudio::Open() {
  if (!mix_.Load()) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audioReady_ = true;
  if (mix_.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
    open_ = true;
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
  for (Mix_Chunk* c : chunks_) {
    if (c) mix_.FreeChunk(c);
  }
  for (Mix_Music* m : music_) {
    if (m) mix_.FreeMusic(m);
  }
  if (open_) mix_.CloseAudio();
  if (audioReady_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The library stays loaded: it and the codecs it brought keep process-long state that unloading
  // would orphan.
}

bool SdlAudio::LoadSound(const std::string& file, bool music, Sound& out) {
  if (!open_) return false;
  if (music) {
    Mix_Music* m = mix_.LoadMUS(file.c_str());
    if (!m) {
      Log::Warning("music could not be read: " + file + " (" + SDL_GetError() + ")");
      return false;
    }
    out.id = int(music_.size());
    music_.push_back(m);
  } else {
    Mix_Chunk* c = mix_.LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!c) {
      Log::Warning("sound could not be read: " + file + " (" + SDL_GetError() + ")");
      return false;
    }
    out.id = int(chunks_.size());
    chunks_.push_back(c);
  }
  out.music = music;
  return true;
}

Mix_Chunk* SdlAudio::ChunkOf(const Sound& sound) const {
  if (sound.music || sound.id < 0 || size_t(sound.id) >= chunks_.size()) return nullptr;
  return chunks_[size_t(sound.id)];
}

Mix_Music* SdlAudio::MusicOf(const Sound& sound) const {
  if (!sound.music || sound.id < 0 || size_t(sound.id) >= music_.size()) return nullptr;
  return music_[size_t(sound.id)];
}

void SdlAudio::PlayOneShot(const Sound& sound, float volume) {
  Mix_Chunk* chunk = ChunkOf(sound);
  int level = MixerVolume(volume);
  if (!chunk || level == 0 || paused_) return;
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
  if (mix_.PlayChannelTimed(channel, chunk, 0, -1) < 0) {
    Log::Warning("sound could not be played: " + sound.name + " (" + SDL_GetError() + ")");
  }
}

void SdlAudio::PlayMusic(const Sound& sound, bool loop, float volume) {
  Mix_Music* music = MusicOf(sound);
  if (!music) return;
  mix_.VolumeMusic(MixerVolume(volume));
  if (mix_.PlayMusic(music, loop ? -1 : 1) != 0) {
    Log::Warning("music could not be played: " + sound.name + " (" + SDL_GetError() + ")");
  }
}

void SdlAudio::SetMusicVolume(float volume) {
  if (open_) mix_.VolumeMusic(MixerVolume(volume));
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

bool SdlAudio::musicPlaying() const {
  return open_ && mix_.PlayingMusic() != 0;
}

int SdlAudio::effectsPlaying() const {
  return open_ ? mix_.Playing(-1) : 0;
}

}  // namespace engine
