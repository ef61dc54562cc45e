// SDL2_mixer behind the sound backend, with the silent-driver fallback.
#include "SdlAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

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
    Log::Info(std::string("no sound device (") + Mix_GetError() + "): playing silently");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Open();
  }
  if (!open_) {
    Log::Error(std::string("audio could not be opened: ") + Mix_GetError());
    return;
  }
  Mix_AllocateChannels(kChannels);
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
}

bool SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audioReady_ = true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
    open_ = true;
    return true;
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioReady_ = false;
  return false;
}

SdlAudio::~SdlAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  for (Mix_Chunk* c : chunks_) {
    if (c) Mix_FreeChunk(c);
  }
  for (Mix_Music* m : music_) {
    if (m) Mix_FreeMusic(m);
  }
  if (open_) Mix_CloseAudio();
  if (audioReady_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::LoadSound(const std::string& file, bool music, Sound& out) {
  if (!open_) return false;
  if (music) {
    Mix_Music* m = Mix_LoadMUS(file.c_str());
    if (!m) {
      Log::Warning("music could not be read: " + file + " (" + Mix_GetError() + ")");
      return false;
    }
    out.id = int(music_.size());
    music_.push_back(m);
  } else {
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) {
      Log::Warning("sound could not be read: " + file + " (" + Mix_GetError() + ")");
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
  if (!chunk || level == 0) return;
  // The volume belongs to the channel, so it is set on a free one before the sound starts on it;
  // with every channel busy the oldest effect gives way.
  int channel = -1;
  for (int i = 0; i < kChannels && channel < 0; ++i) {
    if (!Mix_Playing(i)) channel = i;
  }
  if (channel < 0) {
    channel = std::max(Mix_GroupOldest(-1), 0);
    Mix_HaltChannel(channel);
  }
  Mix_Volume(channel, level);
  if (Mix_PlayChannel(channel, chunk, 0) < 0) {
    Log::Warning("sound could not be played: " + sound.name + " (" + Mix_GetError() + ")");
  }
}

void SdlAudio::PlayMusic(const Sound& sound, bool loop, float volume) {
  Mix_Music* music = MusicOf(sound);
  if (!music) return;
  Mix_VolumeMusic(MixerVolume(volume));
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
    Log::Warning("music could not be played: " + sound.name + " (" + Mix_GetError() + ")");
  }
}

void SdlAudio::SetMusicVolume(float volume) {
  if (open_) Mix_VolumeMusic(MixerVolume(volume));
}

void SdlAudio::StopMusic() {
  if (open_) Mix_HaltMusic();
}

bool SdlAudio::musicPlaying() const {
  return open_ && Mix_PlayingMusic() != 0;
}

int SdlAudio::effectsPlaying() const {
  return open_ ? Mix_Playing(-1) : 0;
}

}  // namespace engine
