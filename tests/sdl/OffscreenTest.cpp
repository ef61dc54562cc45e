// Off-screen images: drawing lands in the image and not on the screen, the image comes back as a
// PNG with or without alpha, and the screen is drawn on as before once it is done.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/sdl/SdlRender.h"
#include "tests/sdl/SdlFixture.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::SdlRender;
using namespace sdltest;

class OffscreenTest : public ::testing::Test {
 protected:
  OffscreenTest() : render_(Headless()) {}
  void SetUp() override { ASSERT_TRUE(render_.ok()); }

  // The PNG bytes as a frame, and the PNG's colour type (6 with alpha, 2 without).
  Frame Decode(const std::vector<unsigned char>& png, int& colourType) {
    std::string file = temp_.File("image.png");
    WriteBytes(file, std::string(png.begin(), png.end()));
    colourType = png.size() > 25 ? png[25] : -1;
    return Frame(file);
  }

  TempFolder temp_;
  SdlRender render_;
};

TEST_F(OffscreenTest, DrawingLandsInTheImageAndTheScreenIsLeftAsItWas) {
  render_.BeginFrame(kLinen);
  render_.FillRect(Rect{0, 0, 100, 100}, kBlue);
  ASSERT_TRUE(render_.BeginOffscreen(64, 32, kLinen));
  render_.FillRect(Rect{8, 8, 16, 16}, kRed);
  // Far outside the image: clipped away, and never on the screen either.
  render_.FillRect(Rect{200, 200, 50, 50}, kGreen);
  for (bool alpha : {true, false}) {
    SCOPED_TRACE(alpha ? "with alpha" : "24-bit");
    if (!alpha) {
      ASSERT_TRUE(render_.BeginOffscreen(64, 32, kLinen));
      render_.FillRect(Rect{8, 8, 16, 16}, kRed);
    }
    std::optional<std::vector<unsigned char>> png = render_.EndOffscreen(alpha);
    ASSERT_TRUE(png.has_value());
    int colourType = -1;
    Frame image = Decode(*png, colourType);
    ASSERT_TRUE(image.loaded());
    EXPECT_EQ(image.width(), 64);
    EXPECT_EQ(image.height(), 32);
    EXPECT_EQ(colourType, alpha ? 6 : 2);
    EXPECT_TRUE(Near(image.At(2, 2), kLinen));
    EXPECT_TRUE(Near(image.At(15, 15), kRed));
    EXPECT_TRUE(Near(image.At(40, 20), kLinen));
  }
  render_.FillRect(Rect{300, 300, 40, 40}, kGreen);
  std::string file = temp_.File("screen.png");
  ASSERT_TRUE(render_.SaveFrame(file));
  Frame screen(file);
  ASSERT_TRUE(screen.loaded());
  EXPECT_EQ(screen.width(), 720);
  EXPECT_TRUE(Near(screen.At(15, 15), kBlue));
  EXPECT_TRUE(Near(screen.At(220, 220), kLinen));
  EXPECT_TRUE(Near(screen.At(320, 320), kGreen));
}

TEST_F(OffscreenTest, APictureDrawnAgainAtOneSizeStillLandsInTheImage) {
  // The second draw at one size goes through the renderer's scaled copy, made on a target of its
  // own: the image must be the target again afterwards.
  WritePicture(temp_.File("tile.png"), 8, 8, {{{0, 0, 8, 8}, kGreen}});
  engine::Picture tile;
  ASSERT_TRUE(render_.LoadPicture(temp_.File("tile.png"), tile));
  render_.BeginFrame(kLinen);
  ASSERT_TRUE(render_.BeginOffscreen(64, 64, kLinen));
  for (int i = 0; i < 3; ++i) {
    render_.DrawPicture(tile, {{10.f + 20 * i, 32}, {16, 16}}, Color{});
  }
  std::optional<std::vector<unsigned char>> png = render_.EndOffscreen(true);
  ASSERT_TRUE(png.has_value());
  int colourType = -1;
  Frame image = Decode(*png, colourType);
  ASSERT_TRUE(image.loaded());
  for (int x : {10, 30, 50}) EXPECT_TRUE(Near(image.At(x, 32), kGreen)) << "x " << x;
  EXPECT_TRUE(Near(image.At(30, 10), kLinen));
}

TEST_F(OffscreenTest, OnlyOneImageAtATimeAndNoneOfNoSize) {
  EXPECT_FALSE(render_.EndOffscreen(true).has_value());
  EXPECT_FALSE(render_.BeginOffscreen(0, 10, kLinen));
  EXPECT_FALSE(render_.BeginOffscreen(10, -1, kLinen));
  ASSERT_TRUE(render_.BeginOffscreen(10, 10, kLinen));
  EXPECT_FALSE(render_.BeginOffscreen(10, 10, kLinen));
  EXPECT_TRUE(render_.EndOffscreen(true).has_value());
  EXPECT_FALSE(render_.EndOffscreen(true).has_value());
}

}  // namespace
