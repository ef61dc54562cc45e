// Audio sources over the backend's mixer.
#include "engine/ui/AudioSource.h"

#include "engine/core/Engine.h"

namespace engine {

void AudioSource::SetVolume(float v) {
  volume_ = v;
  if (!playingMusic_ || !object().live()) return;
  AudioBackend& audio = engine().audio();
  if (!(v > 0)) {
    // Silent music is halted, not mixed at volume zero: the mixer then has nothing to do.
    audio.SetMusicVolume(0);
    if (!silenced_) audio.StopMusic();
    silenced_ = true;
  } else if (silenced_) {
    silenced_ = false;
    if (clip) audio.PlayMusic(*clip, loop, v);
  } else {
    audio.SetMusicVolume(v);
  }
}

void AudioSource::Play() {
  if (!clip || !object().live()) return;
  if (clip->music || loop) {
    playingMusic_ = true;
    // Music switched off starts when its volume is raised.
    silenced_ = !(volume_ > 0);
    if (!silenced_) engine().audio().PlayMusic(*clip, loop, volume_);
  } else {
    engine().audio().PlayOneShot(*clip, volume_);
  }
}

void AudioSource::Stop() {
  if (playingMusic_ && !silenced_ && object().live()) engine().audio().StopMusic();
  playingMusic_ = false;
  silenced_ = false;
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
