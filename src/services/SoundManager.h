// The game's music and effects, and the settings-screen switches that turn them on and off.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/Backend.h"
#include "engine/core/Handle.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Image.h"
#include "src/profile/Keys.h"
#include "src/services/Singleton.h"

// One source for the music and one for every effect, so the sound switch is one volume.
class SoundManager : public Singleton<SoundManager> {
 public:
  engine::Handle<engine::AudioSource> bgSource;
  engine::Handle<engine::AudioSource> flipSource;
  engine::SoundRef bgAudioClip;
  engine::SoundRef flipAudioClip;
  engine::SoundRef pressAudioClip;  // a light-out press
  engine::SoundRef starAudioClip;
  engine::SoundRef clickAudioClip;
  engine::SoundRef gameOverAudioClip;
  // The chime of the first, second and third star, each a step higher ("Audio/Star1" to "Star3").
  std::array<engine::SoundRef, 3> starStepClips;

  static inline const std::string& KeySoundOn = keys::kIsSoundOn;
  static inline const std::string& KeyMusicOn = keys::kIsMusicOn;
  static constexpr float kEffectsOnVolume = 1.0f;
  static constexpr float kMusicOnVolume = 0.4f;
  static constexpr float kCoinSourceLifetime = 3.0f;

  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(bgSource);
    map.Remap(flipSource);
  }

  // Each is a one-shot, so a new effect does not cut off one still sounding.
  void FlipSound();
  void PressSound();
  void StarSound();
  // The chime of star n (1 to 3) of a result; the plain star chime for any other n or a missing
  // clip.
  void StarSound(int n);
  void ClickSound();
  void GameOverSound();
  // The coin sound ("Audio/Coin-collect") on a source of its own under this object, which goes
  // kCoinSourceLifetime seconds later; silent while the sound switch is off.
  void CoinSound();

  // A ready manager on `object`, for a scene layout: a "Music" and an "Effects" child source, the
  // clips from "Audio/", looping music, both volumes from the stored switches (0 is off, anything
  // else on). Call it while the scene is being built, as with every layout field.
  static SoundManager& Build(engine::Object& object, bool persistent);

  // The stored switch: true for 1, false for 0, none for anything else (logged).
  static std::optional<bool> StoredSwitch(const std::string& key);

 private:
  void PlayEffect(const engine::SoundRef& clip);
};

// The sound and music buttons of a settings screen.
class AudioManager : public engine::ComponentOf<AudioManager> {
 public:
  engine::Handle<engine::AudioSource> lineDrawAudio;
  engine::Handle<engine::AudioSource> selectionAudio;
  engine::Handle<engine::AudioSource> coinCollectAudio;
  engine::SoundRef lineDrawClip;
  engine::SoundRef selectionClip;
  engine::SoundRef coinCollectClip;
  engine::Handle<engine::Image> soundBtn;
  engine::PictureRef soundOn;
  engine::PictureRef soundOff;
  engine::Handle<engine::Image> musicBtn;
  engine::PictureRef musicOn;
  engine::PictureRef musicOff;

  // Shows the stored switches and applies them to the shared sources.
  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(lineDrawAudio);
    map.Remap(selectionAudio);
    map.Remap(coinCollectAudio);
    map.Remap(soundBtn);
    map.Remap(musicBtn);
  }
  // Each switch turns for the whole game: every set of buttons in the loaded scenes shows it.
  void TurnSoundOnOff();
  void TurnMusicOnOff();
  // The coin sound on a source of its own, which goes 3 s later.
  void CoinCollectionSound();

 private:
  void ShowSound(bool on);
  void ShowMusic(bool on);
  void ShowEverywhere(void (AudioManager::*show)(bool), bool on);
};
