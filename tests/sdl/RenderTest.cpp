// Headless drawing: pictures placed, turned, mirrored and tinted; nine-slices; rectangles and
// nested clips; pictures that cannot be read; a window without accelerated drawing.
#include <gtest/gtest.h>

#include <limits>

#include "engine/log/Log.h"
#include "engine/sdl/SdlRender.h"
#include "tests/sdl/SdlFixture.h"

namespace {

using engine::Color;
using engine::Picture;
using engine::Quad;
using engine::Rect;
using engine::SdlRender;
using engine::Vec2;
using namespace sdltest;

struct Probe {
  int x, y;
  Color want;
};

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : render_(Headless()) {}

  void SetUp() override {
    ASSERT_TRUE(render_.ok());
    engine::Log::ClearRecent();
  }

  Picture Load(const std::string& name, int w, int h, const std::vector<Block>& blocks) {
    std::string file = temp_.File(name);
    WritePicture(file, w, h, blocks);
    Picture p;
    EXPECT_TRUE(render_.LoadPicture(file, p)) << name;
    return p;
  }

  Frame Save(const std::string& name) {
    std::string file = OutputFile(name);
    EXPECT_TRUE(render_.SaveFrame(file));
    Frame f(file);
    EXPECT_TRUE(f.loaded());
    return f;
  }

  static void Check(const Frame& f, const std::vector<Probe>& probes, const std::string& what) {
    for (const Probe& p : probes) {
      EXPECT_TRUE(Near(f.At(p.x, p.y), p.want)) << what << " at " << p.x << "," << p.y;
    }
  }

  TempFolder temp_;
  SdlRender render_;
};

TEST_F(RenderTest, PicturesArePlacedTurnedMirroredAndTinted) {
  // Left half red, right half blue: which way it turned shows where the blue lands.
  Picture halves = Load("halves.png", 20, 10, {{{0, 0, 10, 10}, kRed}, {{10, 0, 10, 10}, kBlue}});
  Picture white = Load("white.png", 4, 4, {{{0, 0, 4, 4}, kWhite}});
  EXPECT_EQ(halves.width, 20);
  EXPECT_EQ(halves.height, 10);

  struct Case {
    const char* name;
    const Picture* picture;
    Quad quad;
    Color tint;
    std::vector<Probe> probes;
  };
  const Color half =
      Color{uint8_t((0x3F + 0xF4) / 2), uint8_t((0x8F + 0xEF) / 2), uint8_t((0x5A + 0xE6) / 2)};
  std::vector<Case> cases = {
      {"plain",
       &halves,
       {{100, 100}, {80, 40}},
       kWhite,
       {{70, 100, kRed}, {130, 100, kBlue}, {100, 70, kLinen}, {150, 100, kLinen}}},
      // A quarter turn counter-clockwise as seen: the right half goes up.
      {"turned",
       &halves,
       {{300, 300}, {80, 40}, 90},
       kWhite,
       {{300, 275, kBlue}, {300, 325, kRed}, {260, 300, kLinen}}},
      {"turned back",
       &halves,
       {{500, 300}, {80, 40}, -90},
       kWhite,
       {{500, 275, kRed}, {500, 325, kBlue}}},
      {"mirrored",
       &halves,
       {{500, 100}, {80, 40}, 0, true},
       kWhite,
       {{470, 100, kBlue}, {530, 100, kRed}}},
      {"tinted", &white, {{100, 500}, {60, 60}}, kGreen, {{100, 500, kGreen}}},
      {"half seen", &white, {{300, 500}, {60, 60}}, Color::Hex(0x3F8F5A, 128), {{300, 500, half}}},
      {"invisible", &white, {{500, 500}, {60, 60}}, Color::Hex(0x3F8F5A, 0), {{500, 500, kLinen}}},
  };
  render_.BeginFrame(kLinen);
  for (const Case& c : cases) render_.DrawPicture(*c.picture, c.quad, c.tint);
  render_.EndFrame();
  Frame f = Save("pictures.png");
  ASSERT_EQ(f.width(), 720);
  ASSERT_EQ(f.height(), 1280);
  for (const Case& c : cases) Check(f, c.probes, c.name);
}

TEST_F(RenderTest, PicturesKeptScaledLookAsIfDrawnDirectly) {
  Picture halves = Load("halves.png", 20, 10, {{{0, 0, 10, 10}, kRed}, {{10, 0, 10, 10}, kBlue}});
  render_.BeginFrame(kLinen);
  // The first draw at a size scales on the fly; from the second on the scaled copy is used.
  for (int i = 0; i < 3; ++i)
    render_.DrawPicture(halves, {{100.f + 200 * i, 100}, {90, 46}}, kWhite);
  render_.DrawPicture(halves, {{100, 300}, {90, 46}}, kGreen);  // the tint still applies
  // Made while a clip is in force, and the clip still holds afterwards.
  render_.PushClip({0, 400, 720, 100});
  render_.DrawPicture(halves, {{100, 400}, {80, 46}}, kWhite);
  render_.DrawPicture(halves, {{300, 400}, {80, 46}}, kWhite);
  render_.FillRect({0, 300, 720, 200}, kGreen);
  render_.PopClip();
  render_.EndFrame();
  EXPECT_GE(render_.scaledPictures(), 1u);
  Frame f = Save("scaled.png");
  for (int y = 78; y < 122; ++y) {
    for (int x = 56; x < 144; ++x) {
      ASSERT_TRUE(Near(f.At(x, y), f.At(x + 200, y), 0)) << x << "," << y;
      ASSERT_TRUE(Near(f.At(x, y), f.At(x + 400, y), 0)) << x << "," << y;
    }
  }
  Check(f,
        {{70, 100, kRed},
         {130, 100, kBlue},
         {70, 300, Color::Hex(0x003A00)},
         {130, 300, Color::Hex(0x004650)},
         {100, 390, kLinen},
         {300, 390, kLinen},
         {100, 410, kGreen},
         {300, 450, kGreen}},
        "scaled");
}

TEST_F(RenderTest, NineSliceKeepsCornersAndStretchesTheRest) {
  // 9 x 9: corners of 3 red, edges green, centre blue.
  Picture p = Load("slice.png", 9, 9,
                   {{{0, 0, 9, 9}, kGreen},
                    {{0, 0, 3, 3}, kRed},
                    {{6, 0, 3, 3}, kRed},
                    {{0, 6, 3, 3}, kRed},
                    {{6, 6, 3, 3}, kRed},
                    {{3, 3, 3, 3}, kBlue}});
  render_.BeginFrame(kLinen);
  // Corners of 3 source pixels drawn 10 times larger: 30 pixels, whatever the panel's size.
  render_.DrawSliced(p, {100, 500, 300, 120}, 3, 10, kWhite);
  // A border wider than half the panel is held to half, and nothing spills out.
  render_.DrawSliced(p, {500, 500, 40, 40}, 3, 20, kWhite);
  render_.EndFrame();
  Frame f = Save("slice.png");
  Check(f,
        {{105, 505, kRed},
         {124, 524, kRed},
         {395, 615, kRed},
         {105, 615, kRed},
         {136, 505, kGreen},
         {250, 505, kGreen},
         {105, 560, kGreen},
         {395, 560, kGreen},
         {250, 615, kGreen},
         {250, 560, kBlue},
         {136, 536, kBlue},
         {95, 560, kLinen},
         {405, 560, kLinen},
         {505, 505, kRed},
         {535, 535, kRed},
         {497, 520, kLinen},
         {543, 520, kLinen}},
        "slice");
}

// A panel whose centre is one colour has that centre copied from a tile of the colour instead of
// stretched: the same pixels, faded and tinted, as a centre that has to be stretched, both when
// it is drawn in pieces and when it is kept whole from its second drawing on.
TEST_F(RenderTest, AFlatCentreDrawsTheSamePixelsAsAStretchedOne) {
  const Color centre = Color::Hex(0xFFFDF8);
  const Color nearly = Color{0xFF, 0xFD, 0xF7};  // one step off: B's centre is not flat
  auto panel = [&](const std::string& name, Color corner) {
    return Load(name, 40, 40,
                {{{0, 0, 40, 40}, kGreen}, {{4, 4, 32, 32}, centre}, {{4, 4, 1, 1}, corner}});
  };
  const Color tints[] = {Color{255, 255, 255, 255}, Color{200, 170, 255, 120}};
  for (const Color& tint : tints) {
    // Pictures of their own for each tint: a panel is kept whole whatever its tint.
    const std::string name = std::to_string(tint.a) + ".png";
    Picture flat = panel("flat" + name, centre), stretched = panel("stretched" + name, nearly);
    for (int frame = 0; frame < 2; ++frame) {
      render_.BeginFrame(kLinen);
      for (int x : {20, 380}) {
        // The same stripes under both panels, so that blending meets every kind of ground.
        for (int stripe = 0; stripe < 6; ++stripe) {
          render_.FillRect({float(x + stripe * 55), 100, 55, 900},
                           stripe % 2 ? kRed : Color{20, 20, 20, 200});
        }
      }
      render_.DrawSliced(flat, {20, 120, 320, 860}, 4, 2, tint);
      render_.DrawSliced(stretched, {380, 120, 320, 860}, 4, 2, tint);
      render_.EndFrame();
      Frame f = Save("flat" + std::to_string(frame) + ".png");
      int differing = 0;
      // The centres, 8 pixels in from the panels' edges, past the one pixel that tells them
      // apart (its stretch reaches about 30 pixels into the centre).
      for (int y = 160; y < 972; y += 3) {
        for (int x = 60; x < 332; x += 3) {
          if (f.At(x, y) != f.At(x + 360, y)) ++differing;
        }
      }
      EXPECT_EQ(differing, 0) << "tint alpha " << int(tint.a) << ", frame " << frame;
    }
  }
}

// A scaled copy is made for what is drawn again and again: a picture asked for twice in one frame,
// one drawn whole frame after frame, or one cut by a redrawn area (whose pieces would not match its
// whole drawing). One drawn whole for the few frames of a card rising in over it is not copied.
TEST_F(RenderTest, APictureIsKeptScaledOnlyWhenDrawnAgainAndAgain) {
  const int enough = SdlRender::kWholeFramesBeforeKept;
  const struct {
    const char* name;
    int perFrame;   // drawings a frame, at one size
    bool cut;       // from the second frame on, a clip leaves half of it out
    int keptAfter;  // frames
  } cases[] = {
      {"twice a frame", 2, false, 1},
      {"once a frame", 1, false, enough},
      {"cut by a redrawn area", 1, true, 2},
  };
  size_t kept = render_.scaledPictures();
  for (const auto& c : cases) {
    Picture p = Load(std::string(c.name) + ".png", 20, 10, {{{0, 0, 20, 10}, kRed}});
    for (int frame = 1; frame <= enough + 1; ++frame) {
      render_.BeginFrame(kLinen);
      const bool clipped = c.cut && frame > 1;
      if (clipped) render_.PushClip({0, 0, 100, 1280});
      for (int i = 0; i < c.perFrame; ++i) {
        render_.DrawPicture(p, {{100, 100.f + 100 * i}, {90, 46}}, kWhite);
      }
      if (clipped) render_.PopClip();
      render_.EndFrame();
      const bool madeNow = frame >= c.keptAfter;
      ASSERT_EQ(render_.scaledPictures(), kept + madeNow) << c.name << ", frame " << frame;
    }
    ++kept;
  }
}

// A card rising in is drawn in pieces while it moves and kept whole only once it stands still; a
// card whose centre is one colour is never kept (its pieces are cheap, a copy costs its size).
// Small panels (a row of buttons of one size) share one copy wherever they are.
TEST_F(RenderTest, ALargePanelIsKeptWholeOnlyOnceItStandsStill) {
  // One pixel off in the centre's corner: a centre that is stretched.
  Picture card = Load("card.png", 40, 40,
                      {{{0, 0, 40, 40}, kGreen}, {{4, 4, 32, 32}, kWhite}, {{4, 4, 1, 1}, kRed}});
  Picture flatCard =
      Load("flatcard.png", 40, 40, {{{0, 0, 40, 40}, kGreen}, {{4, 4, 32, 32}, kWhite}});
  Picture button = Load("button.png", 40, 40, {{{0, 0, 40, 40}, kBlue}, {{4, 4, 32, 32}, kRed}});
  auto frame = [&](const Picture& panel, float cardY, const std::vector<float>& buttonXs) {
    render_.BeginFrame(kLinen);
    render_.DrawSliced(panel, {60, cardY, 600, 900}, 4, 2, kWhite);
    for (float x : buttonXs) render_.DrawSliced(button, {x, 1100, 120, 80}, 4, 2, kWhite);
    render_.EndFrame();
  };
  frame(card, 200, {60, 300});  // the buttons' second drawing, at another place: kept
  EXPECT_EQ(render_.scaledPictures(), 1u);
  for (float y : {180.f, 160.f, 140.f, 120.f}) frame(card, y, {});
  EXPECT_EQ(render_.scaledPictures(), 1u) << "a moving card was kept";
  frame(card, 120, {});  // still: its second drawing at one place
  EXPECT_EQ(render_.scaledPictures(), 2u);
  Frame f = Save("still.png");
  Check(f, {{62, 122, kGreen}, {360, 570, kWhite}, {70, 1110, kLinen}}, "kept card");

  for (int still = 0; still < 3; ++still) frame(flatCard, 100, {});
  EXPECT_EQ(render_.scaledPictures(), 2u) << "a card with a flat centre was kept";
  Frame flat = Save("flatstill.png");
  Check(flat, {{62, 102, kGreen}, {360, 550, kWhite}, {657, 997, kGreen}, {70, 1010, kLinen}},
        "card in pieces");
}

// A card drawn in pieces (its flat centre copied, its border stretched) draws the same pixels under
// the clip of a redrawn area as when it is drawn whole: a partial frame must equal a whole one.
TEST_F(RenderTest, ACardInPiecesDrawsUnderAClipWhatItDrawsWhole) {
  Picture card;
  ASSERT_TRUE(render_.LoadPicture(std::string(QUILTRA_RESOURCES) + "/Sprites/UI/Card.png", card));
  const Rect where{37, 101, 613, 977};
  auto draw = [&](const Rect* clip) {
    render_.BeginFrame(kLinen);
    if (clip) render_.PushClip(*clip);
    render_.DrawSliced(card, where, 32, 0.75f, kWhite);
    if (clip) render_.PopClip();
    render_.EndFrame();
  };
  draw(nullptr);
  draw(nullptr);  // a second drawing at one place: still not kept, its centre being flat
  const Frame whole = Save("whole.png");
  const Rect clips[] = {
      {30, 300, 17, 40},    // across the left border
      {40, 95, 31, 23},     // the top-left corner
      {629, 1060, 30, 30},  // the bottom-right corner
      {200, 1066, 301, 9},  // across the bottom border
      {301, 500, 120, 77},  // the centre
  };
  for (const Rect& clip : clips) {
    draw(&clip);
    const Frame part = Save("part.png");
    int differing = 0;
    for (int y = int(clip.y); y < int(clip.y + clip.h); ++y) {
      for (int x = int(clip.x); x < int(clip.x + clip.w); ++x)
        differing += part.At(x, y) != whole.At(x, y);
    }
    EXPECT_EQ(differing, 0) << "clip at " << clip.x << "," << clip.y;
  }
}

TEST_F(RenderTest, RectanglesBlendAndNestedClipsIntersect) {
  Color black = Color::Hex(0x000000);
  render_.BeginFrame(kLinen);
  render_.PushClip({0, 0, 400, 400});
  render_.PushClip({200, 200, 400, 400});
  render_.FillRect({0, 0, 720, 1280}, black);
  render_.PopClip();
  render_.FillRect({0, 0, 100, 100}, kRed);  // back to the outer clip
  render_.PopClip();
  render_.FillRect({600, 600, 100, 100}, kBlue);  // no clip left
  // Clips that do not meet leave nothing to draw in.
  render_.PushClip({0, 800, 100, 100});
  render_.PushClip({200, 1000, 100, 100});
  render_.FillRect({0, 0, 720, 1280}, black);
  render_.PopClip();
  render_.PopClip();
  render_.FillRect({100, 1100, 100, 100}, Color::Hex(0x000000, 128));
  render_.EndFrame();
  Frame f = Save("clips.png");
  Color halfBlack{0x7A, 0x78, 0x73};
  Check(f,
        {{300, 300, black},
         {390, 390, black},
         {100, 300, kLinen},
         {300, 100, kLinen},
         {450, 450, kLinen},
         {50, 50, kRed},
         {650, 650, kBlue},
         {50, 850, kLinen},
         {250, 1050, kLinen},
         {600, 1200, kLinen},
         {150, 1150, halfBlack}},
        "clips");
}

TEST_F(RenderTest, UnreadablePicturesAreRefusedAndNeverDrawn) {
  std::string broken = temp_.File("broken.png");
  WriteBytes(broken, "this is not a picture");
  std::string empty = temp_.File("empty.png");
  WriteBytes(empty, "");
  for (const std::string& file : {temp_.File("missing.png"), broken, empty}) {
    Picture p;
    p.name = "kept";
    EXPECT_FALSE(render_.LoadPicture(file, p)) << file;
    EXPECT_EQ(p.id, -1) << file;
    EXPECT_EQ(p.width, 0) << file;
    EXPECT_EQ(p.name, "kept") << file;
  }
  EXPECT_TRUE(engine::Log::Contains("picture could not be read"));

  // A picture this backend never loaded (or a stale id) draws nothing.
  Picture stranger;
  stranger.id = 12345;
  render_.BeginFrame(kLinen);
  render_.DrawPicture(stranger, {{360, 640}, {720, 1280}}, kRed);
  render_.DrawSliced(Picture{}, {0, 0, 720, 1280}, 4, 1, kRed);
  render_.EndFrame();
  Frame f = Save("nothing.png");
  EXPECT_TRUE(Near(f.At(360, 640), kLinen));
}

TEST_F(RenderTest, NonsenseGeometryDrawsNothing) {
  Picture white = Load("white.png", 4, 4, {{{0, 0, 4, 4}, kWhite}});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  engine::TextStyle style;
  render_.BeginFrame(kLinen);
  render_.DrawPicture(white, {{nan, 100}, {50, 50}}, kRed);
  render_.DrawPicture(white, {{100, 100}, {inf, 50}}, kRed);
  render_.DrawPicture(white, {{100, 100}, {50, 50}, nan}, kRed);
  render_.DrawSliced(white, {nan, 0, 100, 100}, 1, 1, kRed);
  render_.FillRect({0, 0, nan, 100}, kRed);
  render_.PushClip({nan, nan, 10, 10});
  render_.PopClip();
  render_.DrawText("Level", style, {nan, 0, 100, 100}, 1);
  render_.DrawText("Level", style, {0, 0, 100, 100}, nan);
  render_.DrawText("Level", style, {0, 0, 1e30f, 1e30f}, 1e30f);
  EXPECT_EQ(render_.MeasureText("Level", nan, false, 0), Vec2{});
  render_.EndFrame();
  Frame f = Save("nonsense.png");
  for (int y = 0; y < 1280; y += 8) {
    for (int x = 0; x < 720; x += 8) ASSERT_TRUE(Near(f.At(x, y), kLinen)) << x << "," << y;
  }
}

TEST_F(RenderTest, SavingToAnUnwritablePlaceFails) {
  render_.BeginFrame(kLinen);
  render_.EndFrame();
  EXPECT_FALSE(render_.SaveFrame("/nonexistent-folder/frame.png"));
  EXPECT_TRUE(engine::Log::Contains("frame could not be saved"));
}

// A window where no accelerated renderer can be made (SDL's dummy driver has no GL, as a page has
// no WebGL on a blocked GPU) still opens and draws, through the software renderer, and says why.
TEST(RendererFallbackTest, AWindowWithoutAcceleratedDrawingFallsBackToSoftware) {
  engine::Log::ClearRecent();
  engine::SdlRenderOptions options;
  options.videoDriver = "dummy";
  options.accelerated = true;
  options.width = 360;
  options.height = 640;
  SdlRender render(options);
  ASSERT_TRUE(render.ok());
  EXPECT_EQ(render.rendererName(), "software");
  EXPECT_TRUE(engine::Log::Contains("accelerated renderer not available ("));
  EXPECT_TRUE(engine::Log::Contains("drawing with the software renderer instead"));
}

}  // namespace
