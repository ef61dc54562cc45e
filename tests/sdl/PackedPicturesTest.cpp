// Packed pictures stand in for their files only while a file is the one they were made from: an
// edited or replaced file is decoded and drawn as it is now.
#include "engine/sdl/firstframe/PackedPictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sdl/SdlRender.h"
#include "tests/sdl/SdlFixture.h"

namespace {

using namespace sdltest;

TEST(PackedPicturesTest, AFileFindsThePictureNamedByTheEndOfItsPath) {
  const engine::PackedPicture pictures[] = {
      {"Sprites/UI/Logo.png", 1, 1, 1, 1, nullptr},
      {"Sprites/Icons/Coin.png", 1, 1, 1, 1, nullptr},
  };
  engine::PackedPictures packed{pictures, 2, false};
  struct Case {
    const char* file;
    const engine::PackedPicture* want;
  };
  const Case cases[] = {
      {"/opt/quiltra/Resources/Sprites/UI/Logo.png", &pictures[0]},
      {"Resources/Sprites/Icons/Coin.png", &pictures[1]},
      {"/opt/quiltra/Resources/Sprites/UI/MyLogo.png", nullptr},  // only whole names
      {"/opt/quiltra/Resources/Sprites/UI/Logo.png.old", nullptr},
      {"Sprites/UI/Logo.png", nullptr},  // a path under some folder, never the bare name
      {"/opt/quiltra/Resources/Sprites/Icons/Gift.png", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(packed.For(c.file), c.want) << c.file;
}

std::vector<unsigned char> Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Draws the picture over the whole frame and reads back its middle.
engine::Color Drawn(engine::SdlRender& render, const std::string& file) {
  engine::Picture p;
  EXPECT_TRUE(render.LoadPicture(file, p));
  render.BeginFrame(kLinen);
  render.DrawPicture(p, {{360, 640}, {720, 1280}}, kWhite);
  render.EndFrame();
  std::string shot = OutputFile("packed-picture.png");
  EXPECT_TRUE(render.SaveFrame(shot));
  Frame frame(shot);
  EXPECT_TRUE(frame.loaded());
  return frame.loaded() ? frame.At(360, 640) : engine::Color{};
}

TEST(PackedPicturesTest, OnlyTheFileItWasMadeFromIsDrawnFromThePack) {
  TempFolder temp("packed");
  std::string file = temp.File("Sprites/Tile.png");
  std::filesystem::create_directories(temp.Path() / "Sprites");
  WritePicture(file, 4, 4, {{{0, 0, 4, 4}, kBlue}});
  std::vector<unsigned char> blueFile = Bytes(file);
  // The pack holds red pixels for the blue file: whichever is drawn shows where it came from.
  const std::vector<uint32_t> red(16, 0xFFD55E00u);
  engine::PackedPicture picture{"Sprites/Tile.png",
                                blueFile.size(),
                                engine::PictureFileHash(blueFile.data(), blueFile.size()),
                                4,
                                4,
                                reinterpret_cast<const unsigned char*>(red.data())};
  engine::SdlRenderOptions options = Headless();
  options.packedPictures = {&picture, 1, false};

  struct Case {
    const char* what;
    engine::Color fill;  // the file's colour
    engine::Color want;  // the colour drawn
    bool decoded;
  };
  const Case cases[] = {
      {"the same file", kBlue, kRed, false},
      {"an edited file of the same size", kGreen, kGreen, true},
      {"a larger file", kWhite, kWhite, true},
  };
  for (const Case& c : cases) {
    if (c.fill == kWhite) {
      WritePicture(file, 8, 8, {{{0, 0, 8, 8}, kWhite}});
    } else {
      WritePicture(file, 4, 4, {{{0, 0, 4, 4}, c.fill}});
    }
    if (c.fill == kGreen) {
      ASSERT_EQ(Bytes(file).size(), blueFile.size()) << "only the contents tell these apart";
    }
    engine::SdlRender render(options);
    ASSERT_TRUE(render.ok());
    EXPECT_TRUE(Near(Drawn(render, file), c.want, 0)) << c.what;
    EXPECT_EQ(render.decodedFiles().size(), c.decoded ? 1u : 0u) << c.what;
  }
}

}  // namespace
