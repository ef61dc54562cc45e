// Music and effects, the two settings switches over the store, and the temporary coin source.
#include <string>
#include <vector>

#include "tests/services/ServiceFixture.h"

using namespace engine;

namespace {

// Runs the sound service and the settings screen's switches over a null audio backend that records
// the music, its volume and each clip played. LoadMain builds both in one scene and keeps pointers
// to them; the tests then call the effect or switch methods and compare the backend, the stored
// keys and the button pictures. Switching effects off shows as clips played at volume 0, while
// music switched off is halted. Tests that load the main scene repeatedly restart the engine in
// between, because the persistent service would outlive a plain reload.
struct SoundTest : ServiceFixture {
  // Both pointers are filled by LoadMain and are valid until the engine is restarted.
  SoundManager* sound = nullptr;
  AudioManager* settings = nullptr;
  // Pictures the buttons show, told apart by name.
  PictureRef soundOn = Named("soundOn"), soundOff = Named("soundOff");
  PictureRef musicOn = Named("musicOn"), musicOff = Named("musicOff");
  // The buttons start with this picture, so seeing it later proves that nothing has set them.
  PictureRef untouched = Named("untouched");

  static PictureRef Named(const std::string& name) {
    auto p = std::make_shared<Picture>();
    p->name = name;
    return p;
  }

  // The main scene with the sound service and a settings screen holding the two buttons.
  void LoadMain() {
    Load("Main", [&](Scene& s) {
      Object& screen = s.CreateRoot("Settings", Space::Screen);
      auto& soundBtn = screen.CreateChild("SoundButton").Add<Image>(untouched);
      auto& musicBtn = screen.CreateChild("MusicButton").Add<Image>(untouched);
      settings = &screen.Add<AudioManager>();
      settings->soundBtn = &soundBtn;
      settings->musicBtn = &musicBtn;
      settings->soundOn = soundOn;
      settings->soundOff = soundOff;
      settings->musicOn = musicOn;
      settings->musicOff = musicOff;
      // Last: it moves to the surviving scene while the scene wakes.
      sound = &SoundManager::Build(s.CreateRoot("Sound"), /*persistent=*/true);
    });
  }
  std::string SoundPicture() const { return settings->soundBtn->picture->name; }
  std::string MusicPicture() const { return settings->musicBtn->picture->name; }
  // The effects share this one source, so its volume stands for all of them except the coin sound,
  // which has its own.
  float EffectsVolume() const { return sound->flipSource->volume(); }
  // The fallback of -99 is a value no test stores, so a missing key cannot pass for 0, 1 or -1.
  int Stored(const std::string& key) const { return store->GetInt(key, -99); }
};

}  // namespace

TEST_F(SoundTest, AFreshInstallPlaysMusicAtFourTenthsAndEffectsAtFullVolume) {
  LoadMain();
  EXPECT_EQ(audio.music, "Audio/Music");
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.4f);
  EXPECT_FLOAT_EQ(EffectsVolume(), 1.0f);
  EXPECT_EQ(SoundPicture(), "soundOn");
  EXPECT_EQ(MusicPicture(), "musicOn");
  EXPECT_FALSE(store->HasKey("IsSoundOn")) << "showing the switches writes nothing";
}

TEST_F(SoundTest, EachEffectPlaysItsOwnClipOnTheEffectsSourceAsAnOverlappingOneShot) {
  LoadMain();
  sound->FlipSound();
  sound->FlipSound();  // two quick taps: the second does not cut off the first
  sound->StarSound();
  sound->ClickSound();
  sound->GameOverSound();
  std::vector<std::string> names;
  for (const auto& p : audio.played) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Audio/Flip", "Audio/Flip", "Audio/Star",
                                             "Audio/Click", "Audio/GameOver"}));
  // The source's clip is the last one requested, although the earlier ones were played as
  // one-shots and are not cut off.
  EXPECT_EQ(sound->flipSource->clip->name, "Audio/GameOver");
  EXPECT_EQ(audio.music, "Audio/Music") << "effects leave the music alone";
}

TEST_F(SoundTest, TheSoundButtonSilencesEveryEffectButNotTheMusicAndTurnsThemBackOn) {
  LoadMain();
  settings->TurnSoundOnOff();
  EXPECT_EQ(Stored("IsSoundOn"), 0);
  EXPECT_EQ(SoundPicture(), "soundOff");
  sound->FlipSound();
  sound->StarSound();
  sound->ClickSound();
  sound->GameOverSound();
  // Muted effects still reach the backend, so the test expects four entries at volume 0 and not an
  // empty list.
  ASSERT_EQ(audio.played.size(), 4u);
  for (const auto& p : audio.played) EXPECT_EQ(p.volume, 0.0f) << p.name;
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.4f);

  settings->TurnSoundOnOff();
  EXPECT_EQ(Stored("IsSoundOn"), 1);
  EXPECT_EQ(SoundPicture(), "soundOn");
  sound->ClickSound();
  EXPECT_EQ(audio.played.back().volume, 1.0f);
}

TEST_F(SoundTest, TheMusicButtonTogglesTheMusicVolumeAndItsPicture) {
  LoadMain();
  settings->TurnMusicOnOff();
  EXPECT_EQ(Stored("IsMusicOn"), 0);
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.0f);
  // Volume alone would not show this: the backend's music name becomes empty when the music is
  // halted and returns when it is switched on again.
  EXPECT_EQ(audio.music, "") << "music switched off is halted, not mixed silently";
  EXPECT_EQ(MusicPicture(), "musicOff");
  EXPECT_FLOAT_EQ(EffectsVolume(), 1.0f);

  settings->TurnMusicOnOff();
  EXPECT_EQ(Stored("IsMusicOn"), 1);
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.4f);
  EXPECT_EQ(audio.music, "Audio/Music");
  EXPECT_EQ(MusicPicture(), "musicOn");
}

TEST_F(SoundTest, SwitchesStoredOffAreAppliedWhenTheGameStarts) {
  // The values must be stored before the scene loads, since the switches are read while the game
  // starts.
  store->SetInt("IsSoundOn", 0);
  store->SetInt("IsMusicOn", 0);
  LoadMain();
  EXPECT_FLOAT_EQ(audio.musicVolume, 0.0f);
  EXPECT_EQ(audio.music, "") << "music stored off never starts";
  EXPECT_FLOAT_EQ(EffectsVolume(), 0.0f);
  EXPECT_EQ(SoundPicture(), "soundOff");
  EXPECT_EQ(MusicPicture(), "musicOff");
}

TEST_F(SoundTest, AStoredValueOtherThanZeroOrOneLeavesTheSwitchAndItsPictureAlone) {
  for (int odd : {2, -1}) {
    SCOPED_TRACE(odd);
    engine::Log::ClearRecent();
    audio.played.clear();
    // Neither value is a state the switch can toggle from, so pressing the buttons below must
    // leave the stored number as it is.
    store->SetInt("IsSoundOn", odd);
    store->SetInt("IsMusicOn", odd);
    LoadMain();
    EXPECT_EQ(SoundPicture(), "untouched");
    EXPECT_EQ(MusicPicture(), "untouched");

    // A quarter is neither of the volumes a working switch sets, 0 or 1, so any write by the
    // switch would show.
    sound->flipSource->SetVolume(0.25f);  // whatever the source holds stays
    settings->TurnSoundOnOff();
    settings->TurnMusicOnOff();
    EXPECT_EQ(Stored("IsSoundOn"), odd);
    EXPECT_EQ(Stored("IsMusicOn"), odd);
    EXPECT_EQ(SoundPicture(), "untouched");
    EXPECT_EQ(MusicPicture(), "untouched");
    EXPECT_FLOAT_EQ(EffectsVolume(), 0.25f);
    EXPECT_TRUE(Logged("\"IsSoundOn\" holds " + std::to_string(odd) + ", neither 0 nor 1"));
    // Without a new engine, the next round's sound service would meet the surviving persistent one
    // and be destroyed as a second copy, leaving the pointer from LoadMain dangling.
    Restart(QUILTRA_RESOURCES);
  }
}

// The coin sound is played by the service (what the store and the board call) and by a settings
// screen's control; both give it a source of its own under their object, which goes 3 s later.
TEST_F(SoundTest, TheCoinSoundPlaysOnItsOwnSourceThatGoesThreeSecondsLater) {
  struct Case {
    const char* caller;
    bool fromService;
  };
  for (const Case& c : {Case{"SoundManager", true}, Case{"AudioManager", false}}) {
    SCOPED_TRACE(c.caller);
    LoadMain();
    // The temporary source hangs under whichever object asked for the sound, so the search for it
    // has to start from that object.
    Object& owner = c.fromService ? sound->object() : settings->object();
    if (c.fromService) {
      sound->CoinSound();
    } else {
      settings->CoinCollectionSound();
    }
    ASSERT_FALSE(audio.played.empty());
    EXPECT_EQ(audio.played.back().name, "Audio/Coin-collect");
    EXPECT_EQ(audio.played.back().volume, 1.0f);
    Object* holder = owner.Find("CoinCollectAudio");
    ASSERT_NE(holder, nullptr);
    // A handle turns false once its source is destroyed, so it can be checked safely after the
    // source has gone, where a raw pointer could not.
    Handle<AudioSource> source = holder->Get<AudioSource>();
    ASSERT_TRUE(source);
    EXPECT_NE(source.get(), sound->flipSource.get());
    if (!c.fromService) {
      EXPECT_EQ(settings->coinCollectAudio.get(), source.get());
    }
    EXPECT_EQ(sound->flipSource->clip, nullptr) << "the effects source is left alone";

    // Steps 29 frames of 0.1 s, and the next call 2 more. The source must be alive at 2.9 s and
    // gone at 3.1 s, which brackets the 3 s without depending on the exact frame.
    Seconds(2.9f);
    EXPECT_TRUE(source);
    Seconds(0.2f);
    EXPECT_FALSE(source);
    EXPECT_EQ(owner.Find("CoinCollectAudio"), nullptr);
    Restart(QUILTRA_RESOURCES);
  }
}

TEST_F(SoundTest, TheCoinSoundIsSilentWhileTheSoundSwitchIsOff) {
  LoadMain();
  settings->TurnSoundOnOff();
  settings->CoinCollectionSound();
  sound->CoinSound();
  // Both routes to the coin sound still play their clip, on sources created after the switch was
  // turned off, so each new source has to take up the muted volume.
  ASSERT_EQ(audio.played.size(), 2u);
  for (const auto& p : audio.played) {
    EXPECT_EQ(p.name, "Audio/Coin-collect");
    EXPECT_EQ(p.volume, 0.0f);
  }
}

TEST_F(SoundTest, APersistentSoundManagerKeepsPlayingAcrossScenesAndTheSecondCopyGoes) {
  LoadMain();
  Handle<SoundManager> first(sound);
  engine->RegisterScene("tavro", 1,
                        [](Scene& s) { SoundManager::Build(s.CreateRoot("Sound"), true); });
  // The second scene brings its own persistent sound object; the frame after the load gives that
  // copy time to go before the lookup by name.
  engine->LoadSceneNow("tavro");
  Frames(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(SoundManager::Instance.get(), first.get());
  EXPECT_EQ(engine->FindObject("Sound"), &first->object());
  SoundManager::Instance->FlipSound();
  EXPECT_EQ(audio.played.back().name, "Audio/Flip");
  EXPECT_EQ(audio.music, "Audio/Music");
}

TEST_F(SoundTest, EffectsWithoutAClipOrSourceAreSkippedQuietly) {
  LoadMain();
  // The two gaps are tried one at a time: first a missing clip with the source present, then a
  // missing source while the flip clip is still set.
  sound->starAudioClip = nullptr;
  sound->StarSound();
  sound->flipSource = nullptr;
  sound->FlipSound();
  EXPECT_TRUE(audio.played.empty());
}
