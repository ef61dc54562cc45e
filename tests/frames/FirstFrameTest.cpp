// The menu's first frame for a returning player, as a start draws it: every picture in it comes
// from the pictures packed into the program (none is decoded from its file), and they draw the
// same pixels their files do; with the first-frame shortcuts switched off, every one is decoded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/sdl/SdlRender.h"
#include "engine/sdl/firstframe/PackedPictures.h"
#include "engine/storage/PrefStore.h"
#include "src/layout/ClassWide.h"
#include "src/layout/Scenes.h"
#include "src/profile/PlayerData.h"
#include "tests/sdl/SdlFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/TempFolder.h"

namespace {

class FirstFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    layout::ResetClassWideValues();
  }

  // Draws the menu's first frame with or without the packed pictures, saves it and answers the
  // picture files that had to be decoded.
  std::vector<std::string> DrawFirstFrame(bool packed, const std::string& png) {
    // A store of its own for each start, of a returning player: the menu, not the how-to-play
    // pages of a first start.
    std::unique_ptr<engine::PrefStore> store =
        engine::PrefStore::Open(folder_.File(packed ? "packed.db" : "files.db"));
    EXPECT_NE(store, nullptr);
    if (!store) return {};
    EXPECT_TRUE(store->SetInt(PlayerData::KeyFirstDownload, 1));
    PlayerData::store = store.get();
    engine::SdlRenderOptions options;
    options.headless = true;
    if (packed) options.packedPictures = engine::FirstScreenPictures();
    engine::SdlRender render(options);
    EXPECT_TRUE(render.ok());
    engine::NullAudioBackend audio;
    std::vector<std::string> decoded;
    {
      engine::Engine engine(QUILTRA_RESOURCES, render, audio, 7);
      layout::RegisterScenes(engine);
      engine.LoadSceneNow("Main");
      testsupport::Frames(engine, 1);
      engine.Draw();
      EXPECT_TRUE(render.SaveFrame(png));
      decoded = render.decodedFiles();
    }
    layout::ResetClassWideValues();
    PlayerData::store = nullptr;
    return decoded;
  }

  static int Differing(const std::string& first, const std::string& second) {
    sdltest::Frame a(first), b(second);
    EXPECT_TRUE(a.loaded() && b.loaded());
    if (!a.loaded() || !b.loaded() || a.width() != b.width() || a.height() != b.height()) {
      return -1;
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) differing += !(a.At(x, y) == b.At(x, y));
    }
    return differing;
  }

  testsupport::TempFolder folder_{"firstframe"};
};

TEST_F(FirstFrameTest, TheMenuDecodesNoPictureFileAndLooksTheSameAsFromTheFiles) {
  ASSERT_GT(engine::FirstScreenPictures().count, 0u);
  std::string fromPack = folder_.File("packed.png"), fromFiles = folder_.File("files.png");
  std::vector<std::string> decoded = DrawFirstFrame(true, fromPack);
  std::string names;
  for (const std::string& file : decoded) names += "\n  " + file;
  EXPECT_TRUE(decoded.empty()) << "the menu's first frame decoded these files; list them in "
                                  "cmake/first-pictures.txt:"
                               << names;
  const size_t fromTheFiles = DrawFirstFrame(false, fromFiles).size();
  EXPECT_GT(fromTheFiles, 0u);
  EXPECT_EQ(Differing(fromPack, fromFiles), 0)
      << "pixels differ between the packed pictures and their files";

  // One switch turns the shortcuts off: the packed pictures are there and go unused.
  setenv("QUILTRA_FIRST_FRAME", "off", 1);
  std::string switchedOff = folder_.File("off.png");
  EXPECT_EQ(DrawFirstFrame(true, switchedOff).size(), fromTheFiles);
  unsetenv("QUILTRA_FIRST_FRAME");
  EXPECT_EQ(Differing(switchedOff, fromFiles), 0);
}

}  // namespace
