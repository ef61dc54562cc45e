// Sound through SDL_mixer with the silent driver: effects overlap, music loops and stops, files
// that cannot be played are refused without harm, and a device closed for quiet opens again with
// every sound it had.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "engine/log/Log.h"
#include "engine/sdl/DeferredAudio.h"
#include "engine/sdl/SdlAudio.h"
#include "tests/sdl/SdlFixture.h"

namespace {

using engine::SdlAudio;
using engine::Sound;
using namespace sdltest;

const std::string kAudio = std::string(QUILTRA_RESOURCES) + "/Audio/";

TEST(SdlAudio, OpensSilentlyAndPlaysEffectsAndMusic) {
  engine::Log::ClearRecent();
  SdlAudio audio(true);
  ASSERT_TRUE(audio.open());
  EXPECT_EQ(audio.driver(), "dummy");

  Sound click, flip, music;
  ASSERT_TRUE(audio.LoadSound(kAudio + "Click.wav", false, click));
  ASSERT_TRUE(audio.LoadSound(kAudio + "Flip.wav", false, flip));
  ASSERT_TRUE(audio.LoadSound(kAudio + "Music.wav", true, music));
  EXPECT_NE(click.id, flip.id);
  EXPECT_TRUE(music.music);

  audio.PlayOneShot(click, 1);
  audio.PlayOneShot(flip, 0.5f);
  EXPECT_EQ(audio.effectsPlaying(), 2) << "one-shots overlap";
  // More effects than channels: the oldest give way, none is refused.
  for (int i = 0; i < 2 * SdlAudio::kChannels; ++i) audio.PlayOneShot(click, 0.3f);
  EXPECT_EQ(audio.effectsPlaying(), SdlAudio::kChannels);
  EXPECT_FALSE(engine::Log::Contains("could not be played"));

  audio.PlayMusic(music, true, 0.4f);
  EXPECT_TRUE(audio.musicPlaying());
  audio.SetMusicVolume(0);
  audio.StopMusic();
  EXPECT_FALSE(audio.musicPlaying());
}

TEST(SdlAudio, RefusesFilesItCannotPlay) {
  engine::Log::ClearRecent();
  TempFolder temp;
  std::string broken = temp.File("broken.wav");
  WriteBytes(broken, "RIFF but not really a wave file");
  SdlAudio audio(true);
  ASSERT_TRUE(audio.open());
  for (bool music : {false, true}) {
    for (const std::string& file : {temp.File("missing.wav"), broken}) {
      Sound s;
      s.name = "kept";
      EXPECT_FALSE(audio.LoadSound(file, music, s)) << file;
      EXPECT_EQ(s.id, -1) << file;
      EXPECT_EQ(s.name, "kept");
    }
  }
  EXPECT_TRUE(engine::Log::Contains("sound could not be read"));
  EXPECT_TRUE(engine::Log::Contains("music could not be read"));
  // Sounds this backend never loaded, or of the wrong kind, play nothing.
  Sound stranger;
  stranger.id = 99;
  audio.PlayOneShot(stranger, 1);
  audio.PlayMusic(stranger, true, 1);
  Sound effect;
  ASSERT_TRUE(audio.LoadSound(kAudio + "Click.wav", false, effect));
  audio.PlayMusic(effect, true, 1);
  EXPECT_EQ(audio.effectsPlaying(), 0);
  EXPECT_FALSE(audio.musicPlaying());
}

// The sound thread behind the window, on the silent driver (no test sounds through a real device):
// requests before the start wait for it, a quiet device closes after the spell and opens again for
// the next sound.
struct DeferredAudioTest : ::testing::Test {
  void SetUp() override { SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); }
  void TearDown() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }

  // Waits (a few seconds at most) for the sound thread to close the device for quiet.
  static engine::DeferredAudio::Status UntilClosed(engine::DeferredAudio& audio) {
    engine::DeferredAudio::Status status = audio.Query();
    for (int i = 0; i < 400 && status.open; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      status = audio.Query();
    }
    return status;
  }
};

// Sounds asked for before the device opens are read at their first play, not all at the start:
// a start decodes none of them. A file that cannot be read is logged once and stays silent.
TEST_F(DeferredAudioTest, ReadsEachSoundAtItsFirstPlay) {
  engine::Log::ClearRecent();
  TempFolder temp;
  std::string broken = temp.File("broken.wav");
  WriteBytes(broken, "RIFF but not really a wave file");
  // A device that stays open, and no effect dropped as late however slowly the machine runs.
  engine::DeferredAudio audio(3600, 60);
  Sound click, flip, bad, music, missing;
  ASSERT_TRUE(audio.LoadSound(kAudio + "Click.wav", false, click));
  ASSERT_TRUE(audio.LoadSound(kAudio + "Flip.wav", false, flip));
  ASSERT_TRUE(audio.LoadSound(broken, false, bad)) << "a file is accepted before it is read";
  ASSERT_TRUE(audio.LoadSound(kAudio + "Music.wav", true, music));
  EXPECT_FALSE(audio.LoadSound(temp.File("missing.wav"), false, missing));
  audio.PlayOneShot(click, 1);  // before the start: dropped
  audio.PlayMusic(music, true, 0.4f);
  EXPECT_FALSE(audio.started());

  audio.Start();
  engine::DeferredAudio::Status status = audio.Query();
  ASSERT_TRUE(status.open);
  EXPECT_TRUE(status.musicPlaying) << "the music asked for before the start";
  EXPECT_EQ(status.effectsPlaying, 0);
  EXPECT_FALSE(engine::Log::Contains("could not be read")) << "the start read the effects";

  audio.PlayOneShot(bad, 1);
  audio.Query();
  EXPECT_TRUE(engine::Log::Contains("sound could not be read"));
  engine::Log::ClearRecent();
  audio.PlayOneShot(bad, 1);
  audio.Query();
  EXPECT_FALSE(engine::Log::Contains("could not be read")) << "a bad file is read once";
  audio.PlayOneShot(click, 1);
  audio.PlayOneShot(flip, 1);
  audio.PlayOneShot(click, 1);
  EXPECT_EQ(audio.Query().effectsPlaying, 3);
  // A sound asked for after the start is read at its first play too.
  Sound late;
  ASSERT_TRUE(audio.LoadSound(kAudio + "Star.wav", false, late));
  audio.PlayOneShot(late, 1);
  EXPECT_EQ(audio.Query().effectsPlaying, 4);
}

TEST(SdlAudio, OpensWithOrWithoutASoundDevice) {
  // With no device the system driver fails and the silent one takes over.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // whatever an earlier test chose
  SdlAudio audio(false);
  EXPECT_TRUE(audio.open());
  EXPECT_FALSE(audio.driver().empty());
}

TEST(SdlAudio, AClosedDeviceOpensAgainForASoundWithEverythingItHad) {
  engine::Log::ClearRecent();
  SdlAudio audio(true);
  ASSERT_TRUE(audio.open());
  Sound click, music;
  ASSERT_TRUE(audio.LoadSound(kAudio + "Click.wav", false, click));
  ASSERT_TRUE(audio.LoadSound(kAudio + "Music.wav", true, music));
  audio.PlayMusic(music, true, 0.4f);
  EXPECT_FALSE(audio.quiet()) << "music sounding";
  EXPECT_TRUE(audio.steady()) << "looped music alone never goes quiet by itself";
  audio.PlayOneShot(click, 1);
  EXPECT_FALSE(audio.steady()) << "an effect ends by itself";
  audio.PlayMusic(music, false, 0.4f);
  EXPECT_FALSE(audio.steady()) << "music played once ends by itself";
  audio.StopMusic();
  EXPECT_FALSE(audio.steady());
  EXPECT_FALSE(audio.musicPlaying());

  audio.Close();
  EXPECT_FALSE(audio.open());
  EXPECT_TRUE(audio.quiet()) << "an effect sounding when the device closes is cut off";
  // A sound given while closed is only checked for its file until the device opens.
  Sound flip;
  ASSERT_TRUE(audio.LoadSound(kAudio + "Flip.wav", false, flip));
  audio.SetMusicVolume(0.25f);
  EXPECT_FALSE(audio.open()) << "a volume alone does not open the device";

  audio.PlayOneShot(click, 1);
  ASSERT_TRUE(audio.open()) << "an effect opens the device again";
  EXPECT_EQ(audio.driver(), "dummy");
  audio.PlayOneShot(flip, 1);
  EXPECT_EQ(audio.effectsPlaying(), 2) << "one read before the close, one after";
  EXPECT_EQ(audio.musicLevel(), int(std::lround(0.25f * 128))) << "the volume outlives the close";

  audio.Close();
  audio.PlayMusic(music, true, 0.4f);
  EXPECT_TRUE(audio.open());
  EXPECT_TRUE(audio.musicPlaying());
  EXPECT_FALSE(engine::Log::Contains("could not be"));
}

TEST(SdlAudio, SilentOrHeldEffectsLeaveAClosedDeviceClosed) {
  SdlAudio audio(true);
  Sound click;
  ASSERT_TRUE(audio.LoadSound(kAudio + "Click.wav", false, click));
  audio.Close();
  audio.PlayOneShot(click, 0);  // the sound switch is off
  EXPECT_FALSE(audio.open());
  audio.Pause(true);  // an advert covers the game
  audio.PlayOneShot(click, 1);
  EXPECT_FALSE(audio.open());
  audio.StopMusic();
  audio.Pause(false);
  EXPECT_FALSE(audio.open());
  audio.PlayOneShot(click, 1);
  EXPECT_TRUE(audio.open());
  EXPECT_EQ(audio.effectsPlaying(), 1);
}

TEST(SdlAudio, AnEffectThatWouldStartLateIsDropped) {
  using Clock = SdlAudio::Clock;
  SdlAudio audio(true);
  Sound click;
  ASSERT_TRUE(audio.LoadSound(kAudio + "Click.wav", false, click));
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    if (closed) audio.Close();
    EXPECT_FALSE(audio.PlayOneShotBy(click, 1, Clock::now() - std::chrono::seconds(1)));
    EXPECT_EQ(audio.effectsPlaying(), 0);
    EXPECT_TRUE(audio.PlayOneShotBy(click, 1, Clock::now() + std::chrono::hours(1)));
    EXPECT_EQ(audio.effectsPlaying(), 1);
    audio.Close();
    audio.Reopen();
  }
}

TEST(SdlAudio, AFileThatTurnsOutUnreadableWhenTheDeviceOpensPlaysNothing) {
  engine::Log::ClearRecent();
  TempFolder temp;
  std::string broken = temp.File("broken.wav");
  WriteBytes(broken, "RIFF but not really a wave file");
  SdlAudio audio(true);
  audio.Close();
  Sound missing, bad, click;
  EXPECT_FALSE(audio.LoadSound(temp.File("missing.wav"), false, missing));
  ASSERT_TRUE(audio.LoadSound(broken, false, bad)) << "only its presence is known while closed";
  ASSERT_TRUE(audio.LoadSound(kAudio + "Click.wav", false, click));
  EXPECT_FALSE(audio.PlayOneShotBy(bad, 1, SdlAudio::Clock::time_point::max()));
  EXPECT_TRUE(engine::Log::Contains("sound could not be read: " + broken));
  audio.PlayOneShot(click, 1);
  EXPECT_EQ(audio.effectsPlaying(), 1) << "the others are unharmed";
}

TEST_F(DeferredAudioTest, AQuietDeviceClosesAndOpensAgainForTheNextSound) {
  // A short spell; no effect is dropped as late, however slowly the machine opens the device.
  engine::DeferredAudio audio(0.05, 60);
  Sound click, music;
  click.name = "click";
  ASSERT_TRUE(audio.LoadSound(kAudio + "Click.wav", false, click));
  ASSERT_TRUE(audio.LoadSound(kAudio + "Music.wav", true, music));
  EXPECT_FALSE(audio.LoadSound(kAudio + "Missing.wav", false, click));
  audio.PlayMusic(music, true, 0.4f);
  audio.PlayOneShot(click, 1);  // before the first frame: dropped
  audio.Start();
  engine::DeferredAudio::Status status = audio.Query();
  EXPECT_TRUE(status.open);
  EXPECT_TRUE(status.musicPlaying) << "music asked for before the start plays";
  EXPECT_EQ(status.effectsPlaying, 0);
  EXPECT_EQ(status.driver, "dummy");

  // Music keeps the device open however long the spell has been over.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  status = audio.Query();
  EXPECT_TRUE(status.open);
  EXPECT_EQ(status.closes, 0);

  audio.SetMusicVolume(0);
  audio.StopMusic();  // music switched off
  status = UntilClosed(audio);
  ASSERT_FALSE(status.open);
  EXPECT_EQ(status.closes, 1);

  audio.PlayOneShot(click, 0);  // sound switched off too: nothing to open for
  EXPECT_FALSE(audio.Query().open);
  audio.PlayOneShot(click, 1);
  status = audio.Query();
  EXPECT_TRUE(status.open);
  EXPECT_EQ(status.effectsPlaying, 1);

  status = UntilClosed(audio);
  ASSERT_FALSE(status.open);
  EXPECT_EQ(status.closes, 2);
  audio.PlayMusic(music, true, 0.4f);  // music switched on again
  status = audio.Query();
  EXPECT_TRUE(status.open);
  EXPECT_TRUE(status.musicPlaying);
}

TEST_F(DeferredAudioTest, MusicHeldByAPauseKeepsItsDevice) {
  engine::DeferredAudio audio(0.05, 60);
  Sound music;
  ASSERT_TRUE(audio.LoadSound(kAudio + "Music.wav", true, music));
  audio.Start();
  audio.PlayMusic(music, true, 0.4f);
  audio.Pause(true);  // an advert covers the game: the music waits where it is
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  engine::DeferredAudio::Status status = audio.Query();
  EXPECT_TRUE(status.open);
  EXPECT_TRUE(status.musicPlaying);
  audio.Pause(false);
  // Requests left when the game ends are not waited for: the thread stops at once.
  for (int i = 0; i < 50; ++i) audio.PlayMusic(music, true, 0.4f);
}

}  // namespace
