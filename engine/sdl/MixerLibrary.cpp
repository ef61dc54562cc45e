// Finding SDL_mixer's entry points at run time.
#include "MixerLibrary.h"

#include <SDL2/SDL.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

template <class F>
bool Find(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
  if (!out) Log::Error(std::string("sound library has no ") + name + ": playing silently");
  return out != nullptr;
}

}  // namespace

bool MixerLibrary::Load() {
  if (handle_) return true;
  handle_ = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
  if (!handle_) {
    Log::Error(std::string("sound library could not be loaded (") + SDL_GetError() +
               "): playing silently");
    return false;
  }
  bool ok =
      Find(handle_, "Mix_OpenAudio", OpenAudio) &&
      Find(handle_, "Mix_AllocateChannels", AllocateChannels) &&
      Find(handle_, "Mix_CloseAudio", CloseAudio) && Find(handle_, "Mix_LoadWAV_RW", LoadWAV_RW) &&
      Find(handle_, "Mix_LoadMUS", LoadMUS) && Find(handle_, "Mix_FreeChunk", FreeChunk) &&
      Find(handle_, "Mix_FreeMusic", FreeMusic) &&
      Find(handle_, "Mix_PlayChannelTimed", PlayChannelTimed) &&
      Find(handle_, "Mix_PlayMusic", PlayMusic) && Find(handle_, "Mix_HaltChannel", HaltChannel) &&
      Find(handle_, "Mix_HaltMusic", HaltMusic) && Find(handle_, "Mix_Playing", Playing) &&
      Find(handle_, "Mix_PlayingMusic", PlayingMusic) &&
      Find(handle_, "Mix_GroupOldest", GroupOldest) && Find(handle_, "Mix_Volume", Volume) &&
      Find(handle_, "Mix_VolumeMusic", VolumeMusic) && Find(handle_, "Mix_Pause", PauseChannel) &&
      Find(handle_, "Mix_Resume", ResumeChannel) && Find(handle_, "Mix_PauseMusic", PauseMusic) &&
      Find(handle_, "Mix_ResumeMusic", ResumeMusic);
  if (!ok) Unload();
  return ok;
}

void MixerLibrary::Unload() {
  if (handle_) SDL_UnloadObject(handle_);
  handle_ = nullptr;
}

}  // namespace engine
