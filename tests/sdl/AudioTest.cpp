// Sound through SDL_mixer with the silent driver: effects overlap, music loops and stops, and
// files that cannot be played are refused without harm.
#include <gtest/gtest.h>

#include <string>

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

// Sounds asked for before the device opens are read at their first play, not all at the start:
// a start decodes none of them. A file that cannot be read is logged once and stays silent.
TEST(DeferredAudio, ReadsEachSoundAtItsFirstPlay) {
  engine::Log::ClearRecent();
  TempFolder temp;
  std::string broken = temp.File("broken.wav");
  WriteBytes(broken, "RIFF but not really a wave file");
  engine::DeferredAudio audio;
  Sound click, flip, bad, music, missing;
  ASSERT_TRUE(audio.LoadSound(kAudio + "Click.wav", false, click));
  ASSERT_TRUE(audio.LoadSound(kAudio + "Flip.wav", false, flip));
  ASSERT_TRUE(audio.LoadSound(broken, false, bad)) << "a file is accepted before it is read";
  ASSERT_TRUE(audio.LoadSound(kAudio + "Music.wav", true, music));
  EXPECT_FALSE(audio.LoadSound(temp.File("missing.wav"), false, missing));
  audio.PlayOneShot(click, 1);  // before the start: dropped
  audio.PlayMusic(music, true, 0.4f);
  EXPECT_EQ(audio.device(), nullptr);

  audio.Start();
  ASSERT_NE(audio.device(), nullptr);
  ASSERT_TRUE(audio.device()->open());
  EXPECT_TRUE(audio.device()->musicPlaying()) << "the music asked for before the start";
  EXPECT_EQ(audio.device()->effectsPlaying(), 0);
  EXPECT_FALSE(engine::Log::Contains("could not be read")) << "the start read the effects";

  audio.PlayOneShot(bad, 1);
  EXPECT_TRUE(engine::Log::Contains("sound could not be read"));
  engine::Log::ClearRecent();
  audio.PlayOneShot(bad, 1);
  EXPECT_FALSE(engine::Log::Contains("could not be read")) << "a bad file is read once";
  audio.PlayOneShot(click, 1);
  audio.PlayOneShot(flip, 1);
  audio.PlayOneShot(click, 1);
  EXPECT_EQ(audio.device()->effectsPlaying(), 3);
  // A sound asked for after the start is read at its first play too.
  Sound late;
  ASSERT_TRUE(audio.LoadSound(kAudio + "Star.wav", false, late));
  audio.PlayOneShot(late, 1);
  EXPECT_EQ(audio.device()->effectsPlaying(), 4);
}

TEST(SdlAudio, OpensWithOrWithoutASoundDevice) {
  // With no device the system driver fails and the silent one takes over.
  SdlAudio audio(false);
  EXPECT_TRUE(audio.open());
  EXPECT_FALSE(audio.driver().empty());
}

}  // namespace
