// Finding SDL_mixer's entry points at run time.
#include "engine/sdl/MixerLibrary.h"

#include <SDL2/SDL.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

#ifndef __EMSCRIPTEN__
// Fills MixerLibrary's function pointers from one macro list, so both builds bind the same entry
// points. The desktop build opens the shared library and looks each name up with Find; the browser
// build takes the addresses of linked functions. Only handle_ tells whether the library counts as
// loaded: Unload leaves the pointers as they are, so call them only between a Load that returned
// true and the next Unload.
template <class F>
bool Find(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
  if (!out) Log::Error(std::string("sound library has no ") + name + ": playing silently");
  return out != nullptr;
}
#endif

}  // namespace

// Every entry point the sound backend uses: the field, then SDL_mixer's function.
#define QUILTRA_MIXER_ENTRY_POINTS(X)       \
  X(OpenAudio, Mix_OpenAudio)               \
  X(AllocateChannels, Mix_AllocateChannels) \
  X(CloseAudio, Mix_CloseAudio)             \
  X(QuerySpec, Mix_QuerySpec)               \
  X(LoadWAV_RW, Mix_LoadWAV_RW)             \
  X(LoadMUS, Mix_LoadMUS)                   \
  X(FreeChunk, Mix_FreeChunk)               \
  X(FreeMusic, Mix_FreeMusic)               \
  X(PlayChannelTimed, Mix_PlayChannelTimed) \
  X(PlayMusic, Mix_PlayMusic)               \
  X(HaltChannel, Mix_HaltChannel)           \
  X(HaltMusic, Mix_HaltMusic)               \
  X(Playing, Mix_Playing)                   \
  X(PlayingMusic, Mix_PlayingMusic)         \
  X(GroupOldest, Mix_GroupOldest)           \
  X(Volume, Mix_Volume)                     \
  X(VolumeMusic, Mix_VolumeMusic)           \
  X(PauseChannel, Mix_Pause)                \
  X(ResumeChannel, Mix_Resume)              \
  X(PauseMusic, Mix_PauseMusic)             \
  X(ResumeMusic, Mix_ResumeMusic)

#ifdef __EMSCRIPTEN__
// A page cannot load a library at run time: the browser build links SDL_mixer.
bool MixerLibrary::Load() {
#define QUILTRA_LINK(field, function) field = &function;
  QUILTRA_MIXER_ENTRY_POINTS(QUILTRA_LINK)
#undef QUILTRA_LINK
  handle_ = this;
  return true;
}

void MixerLibrary::Unload() {
  // In this build handle_ is just the object's own address, set to make loaded() true, so there is
  // nothing to release.
  handle_ = nullptr;
}
#else
bool MixerLibrary::Load() {
  // SdlAudio::Open calls Load at each opening; a repeat keeps the pointers already found.
  if (handle_) return true;
  handle_ = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
  if (!handle_) {
    Log::Error(std::string("sound library could not be loaded (") + SDL_GetError() +
               "): playing silently");
    return false;
  }
  bool ok = true;
// X(PauseChannel, Mix_Pause) becomes ok = ok && Find(handle_, "Mix_Pause", PauseChannel). After
// the first missing name the rest are not looked up, so one line is logged.
#define QUILTRA_FIND(field, function) ok = ok && Find(handle_, #function, field);
  QUILTRA_MIXER_ENTRY_POINTS(QUILTRA_FIND)
#undef QUILTRA_FIND
  if (!ok) Unload();
  return ok;
}

void MixerLibrary::Unload() {
  if (handle_) SDL_UnloadObject(handle_);
  handle_ = nullptr;
}
#endif  // __EMSCRIPTEN__

}  // namespace engine
