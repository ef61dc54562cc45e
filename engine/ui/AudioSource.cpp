// Audio sources over the backend's mixer.
#include "AudioSource.h"

#include "engine/core/Engine.h"

namespace engine {

void AudioSource::SetVolume(float v) {
  volume_ = v;
  if (playingMusic_ && object().live()) engine().audio().SetMusicVolume(v);
}

void AudioSource::Play() {
  if (!clip || !object().live()) return;
  if (clip->music || loop) {
    engine().audio().PlayMusic(*clip, loop, volume_);
    playingMusic_ = true;
  } else {
    engine().audio().PlayOneShot(*clip, volume_);
  }
}

void AudioSource::Stop() {
  if (playingMusic_ && object().live()) engine().audio().StopMusic();
  playingMusic_ = false;
}

void AudioSource::PlayOneShot(const SoundRef& sound, float volumeScale) {
  if (!sound || !object().live()) return;
  engine().audio().PlayOneShot(*sound, volume_ * volumeScale);
}

void AudioSource::OnDestroy() {
  Stop();
}

void AudioSource::Dump(std::ostream& out) const {
  out << " volume=" << volume_;
}

}  // namespace engine
