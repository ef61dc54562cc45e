// Music, effects and the two sound switches over the preference store.
#include "src/services/SoundManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "src/profile/PlayerData.h"

namespace {

// Keeps one music source and one effects source on the registered SoundManager and turns two
// stored switches into their volumes. Build creates both sources and reads the switches; later a
// press on an AudioManager button saves the flipped value and has the engine's AudioManager
// objects set the shared volume and their own pictures. Effects go through PlayEffect on the
// shared source, while a coin sound gets a short-lived source and reads the switch itself. Off
// means volume 0: nothing here stops playback.
float EffectsVolume(bool on) {
  return on ? SoundManager::kEffectsOnVolume : 0.0f;
}

float MusicVolume(bool on) {
  return on ? SoundManager::kMusicOnVolume : 0.0f;
}

// Null when no manager is registered or its source is gone, so callers test the result.
engine::AudioSource* EffectsSource() {
  SoundManager* manager = SoundManager::Instance.get();
  return manager ? manager->flipSource.get() : nullptr;
}

engine::AudioSource* MusicSource() {
  SoundManager* manager = SoundManager::Instance.get();
  return manager ? manager->bgSource.get() : nullptr;
}

// The handle is passed by value so that the coroutine keeps its own copy through the wait. The
// object may go earlier, for instance with its parent, hence the test before Destroy.
engine::Sequence DestroyAfter(engine::Handle<engine::Object> target, float seconds) {
  co_await engine::Wait{seconds};
  if (target) target->Destroy();
}

// Plays the coin sound on a new source under `parent`, which goes a few seconds later. The coin
// sound is an effect too: with the sound switch off it stays silent.
engine::AudioSource& PlayCoinOn(engine::Object& parent) {
  engine::Object& holder = parent.CreateChild("CoinCollectAudio");
  auto& source = holder.Add<engine::AudioSource>();
  // The volume is fixed when the coin starts: a later press of the sound switch changes the shared
  // effects source, not this one. An unset key counts as on.
  source.SetVolume(EffectsVolume(PlayerData::LoadPref(SoundManager::KeySoundOn, 1) != 0));
  source.clip = parent.engine().resources().LoadSound("Audio/Coin-collect");
  source.Play();
  holder.Run(
      DestroyAfter(engine::Handle<engine::Object>(&holder), SoundManager::kCoinSourceLifetime));
  return source;
}

}  // namespace

void SoundManager::Start() {
  // The music starts even with its switch off, at volume 0, so turning it on later needs only a
  // volume change.
  if (bgSource) bgSource->Play();
}

void SoundManager::PlayEffect(const engine::SoundRef& clip) {
  // A missing source or clip ends the call here, so the effect methods pass their clips unchecked.
  if (!flipSource || !clip) return;
  flipSource->clip = clip;
  flipSource->PlayOneShot(clip);
}

void SoundManager::FlipSound() {
  PlayEffect(flipAudioClip);
}

void SoundManager::PressSound() {
  PlayEffect(pressAudioClip);
}

void SoundManager::StarSound() {
  PlayEffect(starAudioClip);
}

void SoundManager::StarSound(int n) {
  // The range is tested before the index is used: n = 3 takes starStepClips[2], while 0 or 4 falls
  // back to starAudioClip.
  const bool stepped = n >= 1 && n <= int(starStepClips.size()) && starStepClips[size_t(n - 1)];
  PlayEffect(stepped ? starStepClips[size_t(n - 1)] : starAudioClip);
}

void SoundManager::ClickSound() {
  PlayEffect(clickAudioClip);
}

void SoundManager::GameOverSound() {
  PlayEffect(gameOverAudioClip);
}

void SoundManager::CoinSound() {
  PlayCoinOn(object());
}

// An unset key reads as 1, so on. The empty result lets callers differ: Build takes it as on,
// while AudioManager changes nothing.
std::optional<bool> SoundManager::StoredSwitch(const std::string& key) {
  int value = PlayerData::LoadPref(key, 1);
  if (value == 1) return true;
  if (value == 0) return false;
  engine::Log::Warning("SoundManager: \"" + key + "\" holds " + std::to_string(value) +
                       ", neither 0 nor 1; the switch is left as it is");
  return std::nullopt;
}

SoundManager& SoundManager::Build(engine::Object& object, bool persistent) {
  engine::Resources& resources = object.engine().resources();

  auto& music = object.CreateChild("Music").Add<engine::AudioSource>();
  music.clip = resources.LoadSound("Audio/Music", /*music=*/true);
  music.loop = true;
  music.SetVolume(MusicVolume(StoredSwitch(KeyMusicOn).value_or(true)));

  auto& effects = object.CreateChild("Effects").Add<engine::AudioSource>();
  effects.SetVolume(EffectsVolume(StoredSwitch(KeySoundOn).value_or(true)));

  auto& manager = object.Add<SoundManager>();
  manager._IsPersistent = persistent;
  manager.bgSource = &music;
  manager.flipSource = &effects;
  manager.bgAudioClip = music.clip;
  manager.flipAudioClip = resources.LoadSound("Audio/Flip");
  manager.pressAudioClip = resources.LoadSound("Audio/Press");
  manager.starAudioClip = resources.LoadSound("Audio/Star");
  for (size_t i = 0; i < manager.starStepClips.size(); ++i)
    manager.starStepClips[i] = resources.LoadSound("Audio/Star" + std::to_string(i + 1));
  manager.clickAudioClip = resources.LoadSound("Audio/Click");
  manager.gameOverAudioClip = resources.LoadSound("Audio/GameOver");
  // Outside a scene build the creation step has already run, before the flag was set.
  if (persistent && !object.engine().building() && Instance.get() == &manager) {
    object.engine().KeepAcrossLoads(object);
  }
  return manager;
}

void AudioManager::Start() {
  if (std::optional<bool> s = SoundManager::StoredSwitch(SoundManager::KeySoundOn)) ShowSound(*s);
  if (std::optional<bool> m = SoundManager::StoredSwitch(SoundManager::KeyMusicOn)) ShowMusic(*m);
}

void AudioManager::TurnSoundOnOff() {
  std::optional<bool> s = SoundManager::StoredSwitch(SoundManager::KeySoundOn);
  // A stored value that is neither 0 nor 1 makes the press do nothing, so it is not overwritten.
  // With 1 stored, 0 is saved and ShowSound(false) runs on each set of buttons.
  if (!s) return;
  PlayerData::SavePref(SoundManager::KeySoundOn, *s ? 0 : 1);
  ShowEverywhere(&AudioManager::ShowSound, !*s);
}

void AudioManager::TurnMusicOnOff() {
  std::optional<bool> m = SoundManager::StoredSwitch(SoundManager::KeyMusicOn);
  if (!m) return;
  PlayerData::SavePref(SoundManager::KeyMusicOn, *m ? 0 : 1);
  ShowEverywhere(&AudioManager::ShowMusic, !*m);
}

void AudioManager::ShowEverywhere(void (AudioManager::*show)(bool), bool on) {
  // A scene may hold several sets of these buttons (a settings panel and a quick-actions fan):
  // every one of them, shown or hidden, pictures the switch as it now stands.
  engine().ForEachOf<AudioManager>([show, on](AudioManager& each) { (each.*show)(on); });
}

void AudioManager::ShowSound(bool on) {
  // ShowEverywhere runs this once per AudioManager, so the shared volume is set repeatedly to the
  // same value; the step must stay repeatable.
  if (engine::AudioSource* source = EffectsSource()) source->SetVolume(EffectsVolume(on));
  if (soundBtn) soundBtn->picture = on ? soundOn : soundOff;
}

void AudioManager::ShowMusic(bool on) {
  if (engine::AudioSource* source = MusicSource()) source->SetVolume(MusicVolume(on));
  if (musicBtn) musicBtn->picture = on ? musicOn : musicOff;
}

void AudioManager::CoinCollectionSound() {
  engine::AudioSource& source = PlayCoinOn(object());
  // The handle follows the latest coin: a second call within the lifetime replaces it, and the
  // earlier source still ends by its own timer.
  coinCollectAudio = &source;
  coinCollectClip = source.clip;
}
