// Recording sound requests until the device opens, then replaying them. Sounds are decoded when
// first played: a start decodes none of them (a menu plays only its click, at the first tap), and
// a sound never played costs nothing.
#include "engine/sdl/DeferredAudio.h"

#include <filesystem>

namespace engine {

void DeferredAudio::Start() {
  if (inner_) return;
  inner_ = std::make_unique<SdlAudio>();
  if (pendingMusic_ >= 0) {
    if (const Sound* s = Inner(entries_[size_t(pendingMusic_)])) {
      inner_->PlayMusic(*s, pendingLoop_, pendingVolume_);
    }
  }
  pendingMusic_ = -1;
  if (pendingPause_) inner_->Pause(true);
}

bool DeferredAudio::LoadSound(const std::string& file, bool music, Sound& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  out.id = int(entries_.size());
  out.music = music;
  entries_.push_back({file, music, {}, false, false});
  return true;
}

const Sound* DeferredAudio::Inner(const Sound& sound) {
  if (sound.id < 0 || size_t(sound.id) >= entries_.size()) return nullptr;
  return Inner(entries_[size_t(sound.id)]);
}

const Sound* DeferredAudio::Inner(Entry& e) {
  // Read once: a file that cannot be read is logged at its first play and stays silent.
  if (!e.read) {
    e.read = true;
    e.loaded = inner_->LoadSound(e.file, e.music, e.inner);
  }
  return e.loaded ? &e.inner : nullptr;
}

void DeferredAudio::PlayOneShot(const Sound& sound, float volume) {
  // An effect before the first frame is not worth a stall: it is dropped.
  if (!inner_) return;
  if (const Sound* s = Inner(sound)) inner_->PlayOneShot(*s, volume);
}

void DeferredAudio::PlayMusic(const Sound& sound, bool loop, float volume) {
  if (!inner_) {
    pendingMusic_ = sound.id;
    pendingLoop_ = loop;
    pendingVolume_ = volume;
    return;
  }
  if (const Sound* s = Inner(sound)) inner_->PlayMusic(*s, loop, volume);
}

void DeferredAudio::SetMusicVolume(float volume) {
  if (!inner_) {
    pendingVolume_ = volume;
    return;
  }
  inner_->SetMusicVolume(volume);
}

void DeferredAudio::StopMusic() {
  if (!inner_) {
    pendingMusic_ = -1;
    return;
  }
  inner_->StopMusic();
}

void DeferredAudio::Pause(bool paused) {
  if (!inner_) {
    pendingPause_ = paused;
    return;
  }
  inner_->Pause(paused);
}

}  // namespace engine
