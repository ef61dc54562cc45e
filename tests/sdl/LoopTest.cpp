// A real window (SDL's off-screen video driver, so no display is needed): letterbox bars, events
// turned into engine input in reference pixels, pause on focus and minimise, and quitting.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/sdl/SdlPlatform.h"
#include "tests/sdl/SdlFixture.h"

namespace {

using engine::Color;
using engine::InputKey;
using engine::SdlLoop;
using engine::SdlRender;
using engine::Vec2;
using namespace sdltest;

// The options for a real window on SDL's offscreen driver; fields not set here keep their
// defaults.
engine::SdlRenderOptions OffscreenWindow(int w, int h) {
  engine::SdlRenderOptions o;
  o.videoDriver = "offscreen";
  o.width = w;
  o.height = h;
  return o;
}

// The fixture wires a real renderer, engine and loop together with silent audio. Its 450 x 800
// window has the shape of the 720 x 1280 reference screen at 0.625, so there are no bars until a
// test resizes it.
class LoopTest : public ::testing::Test {
 protected:
  LoopTest()
      : render_(OffscreenWindow(450, 800)),
        engine_(QUILTRA_RESOURCES, render_, audio_, 7),
        loop_(engine_, render_) {}

  void SetUp() override {
    ASSERT_TRUE(render_.ok());
    ASSERT_NE(render_.window(), nullptr);
    // Opening the window queues events of its own, such as focus changes. They are gathered and
    // dropped here, so that a test's first Frame() meets just what the test pushed.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Queues a copy of the event for the next Frame(). SDL_PushEvent returns 1 when the event was
  // queued, 0 when a filter dropped it and a negative number on an error. A failed ASSERT leaves
  // this helper, not the calling test.
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // Takes window pixels, not reference pixels. The type decides which member of the event union is
  // filled, since motion and button events lay out their fields differently.
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(render_.window());
      e.motion.x = x;
      e.motion.y = y;
      // A motion sent from here is a drag with the left button down, unlike the hover event built
      // by hand in a later test, whose state stays 0.
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = SDL_GetWindowID(render_.window());
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(render_.window());
    e.window.event = what;
    Push(e);
  }
  // Repeat and modifiers stay zero, so this is a first press of the bare key.
  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.state = SDL_PRESSED;
    Push(e);
  }
  // Pumping gathers the events of the resize into the queue but takes none out, so the next
  // Frame() still finds them.
  void Resize(int w, int h) {
    SDL_SetWindowSize(render_.window(), w, h);
    SDL_PumpEvents();
  }

  // Members are built in this order and destroyed in reverse: the engine is given the renderer and
  // the audio, and the loop is given the engine and the renderer, so each must come after what it
  // is given.
  SdlRender render_;
  engine::NullAudioBackend audio_;
  engine::Engine engine_;
  SdlLoop loop_;
};

TEST_F(LoopTest, PressesArriveInReferencePixelsThroughTheLetterbox) {
  struct Case {
    int windowW, windowH;
    int x, y;
    Vec2 reference;
  };
  // At 1000 x 800 the height sets the scale, 800 / 1280 = 0.625; the game is 450 wide with bars of
  // (1000 - 450) / 2 = 275. So x 500 becomes (500 - 275) / 0.625 = 360, and x 725 becomes 720, the
  // right edge.
  for (const Case& c : {Case{450, 800, 225, 400, {360, 640}}, Case{450, 800, 0, 0, {0, 0}},
                        Case{1000, 800, 275, 0, {0, 0}}, Case{1000, 800, 500, 400, {360, 640}},
                        Case{1000, 800, 725, 800, {720, 1280}}}) {
    Resize(c.windowW, c.windowH);
    Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    ASSERT_TRUE(loop_.Frame());
    EXPECT_TRUE(engine_.input().pressedThisFrame);
    EXPECT_NEAR(engine_.input().position.x, c.reference.x, 1) << c.windowW << " " << c.x;
    EXPECT_NEAR(engine_.input().position.y, c.reference.y, 1) << c.windowW << " " << c.y;
    // The release gets a frame of its own, as the flags are per frame, and it leaves no pointer
    // held for the next case.
    Mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
    ASSERT_TRUE(loop_.Frame());
    EXPECT_TRUE(engine_.input().releasedThisFrame);
    EXPECT_FALSE(engine_.input().held);
  }
}

TEST_F(LoopTest, OnlyAHeldPointerMovesAndEscapeIsTheBackKey) {
  // Hovering is not a finger, and gives an idle loop no reason to wake.
  SDL_Event hover{};
  hover.type = SDL_MOUSEMOTION;
  hover.motion.x = 100;
  hover.motion.y = 100;
  EXPECT_FALSE(loop_.Handle(hover));
  SDL_Event letter{};
  letter.type = SDL_KEYDOWN;
  letter.key.keysym.sym = SDLK_a;
  EXPECT_FALSE(loop_.Handle(letter));
  ASSERT_TRUE(loop_.Frame());
  EXPECT_EQ(engine_.input().position, Vec2{});

  // Both events are read in one frame, and the position is the later one's: 90 / 0.625 = 144 and
  // 160 / 0.625 = 256. The press alone would give 72 and 128.
  Mouse(SDL_MOUSEBUTTONDOWN, 45, 80);
  Mouse(SDL_MOUSEMOTION, 90, 160);
  ASSERT_TRUE(loop_.Frame());
  EXPECT_TRUE(engine_.input().held);
  EXPECT_NEAR(engine_.input().position.x, 144, 1);
  EXPECT_NEAR(engine_.input().position.y, 256, 1);
  Mouse(SDL_MOUSEBUTTONUP, 90, 160);

  Key(SDLK_ESCAPE);
  ASSERT_TRUE(loop_.Frame());
  EXPECT_TRUE(engine_.input().backPressed);
  // SDL reports Android's back button as this key.
  Key(SDLK_AC_BACK);
  ASSERT_TRUE(loop_.Frame());
  EXPECT_TRUE(engine_.input().backPressed);
  // Shows both that another key is not the back key and that backPressed does not outlast its
  // frame.
  Key(SDLK_SPACE);
  ASSERT_TRUE(loop_.Frame());
  EXPECT_FALSE(engine_.input().backPressed);
}

TEST_F(LoopTest, TheGameKeysArriveByNameAndOnlyTheArrowsRepeat) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    bool repeat;
    std::vector<InputKey> keys;  // what the frame reads; empty: the key is not taken
  };
  const Case cases[] = {
      {SDLK_UP, 0, false, {InputKey::Up}},
      {SDLK_DOWN, 0, false, {InputKey::Down}},
      {SDLK_LEFT, 0, true, {InputKey::Left}},
      {SDLK_RIGHT, 0, true, {InputKey::Right}},
      {SDLK_TAB, 0, false, {InputKey::Tab}},
      {SDLK_TAB, KMOD_LSHIFT, false, {InputKey::BackTab}},
      {SDLK_TAB, 0, true, {}},
      {SDLK_RETURN, 0, false, {InputKey::Enter}},
      {SDLK_KP_ENTER, 0, false, {InputKey::Enter}},
      {SDLK_RETURN, 0, true, {}},
      {SDLK_SPACE, 0, false, {InputKey::Space}},
      {SDLK_a, 0, false, {}},
  };
  for (const Case& c : cases) {
    // The event is built by hand, because Key() can set neither a modifier nor a repeat. It goes
    // straight to Handle(), whose result tells whether the key was taken, and Step() then makes it
    // readable in the input.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.sym;
    e.key.keysym.mod = c.mod;
    e.key.repeat = c.repeat ? 1 : 0;
    EXPECT_EQ(loop_.Handle(e), !c.keys.empty()) << SDL_GetKeyName(c.sym);
    engine_.Step(1.f / 60);
    EXPECT_EQ(engine_.input().keys, c.keys) << SDL_GetKeyName(c.sym);
    EXPECT_FALSE(engine_.input().backPressed) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(engine_.input().keyboard, !c.keys.empty()) << SDL_GetKeyName(c.sym);
    // A finger ends keyboard play again.
    engine_.PointerDown({10, 10});
    engine_.PointerUp({10, 10});
    // This step takes in the finger's press and release. It also clears the flag for the next
    // case: a repeated Tab expects no keyboard play although the Tab before it began some.
    engine_.Step(1.f / 60);
    EXPECT_FALSE(engine_.input().keyboard);
  }
}

TEST_F(LoopTest, F11SwitchesTheFullScreenAndBack) {
  auto full = [&] {
    // The desktop full screen flag is made of several bits and shares one with plain full screen,
    // so the whole mask is compared; a test for non-zero would accept either mode.
    return (SDL_GetWindowFlags(render_.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
  };
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;
  ASSERT_FALSE(full());
  EXPECT_TRUE(loop_.Handle(e));
  EXPECT_TRUE(full());
  e.key.repeat = 1;  // held down: no flicker between the two
  EXPECT_FALSE(loop_.Handle(e));
  EXPECT_TRUE(full());
  e.key.repeat = 0;
  EXPECT_TRUE(loop_.Handle(e));
  EXPECT_FALSE(full());
  engine_.Step(1.f / 60);
  EXPECT_TRUE(engine_.input().keys.empty()) << "F11 is no key of the game";
  EXPECT_FALSE(engine_.input().backPressed);
}

TEST_F(LoopTest, FocusAndMinimisePauseOnceAndQuitEndsTheLoop) {
  // Both causes of a pause arrive in one frame. They end separately below: restoring the window is
  // not enough while the focus is still away.
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  ASSERT_TRUE(loop_.Frame());
  EXPECT_TRUE(loop_.paused());
  EXPECT_TRUE(loop_.minimised());
  Window(SDL_WINDOWEVENT_RESTORED);
  ASSERT_TRUE(loop_.Frame());
  EXPECT_TRUE(loop_.paused()) << "still without focus";
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  ASSERT_TRUE(loop_.Frame());
  EXPECT_FALSE(loop_.paused());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // The quit event is queued like the others, and the very Frame() that reads it already returns
  // false.
  Push(quit);
  EXPECT_FALSE(loop_.Frame());
  EXPECT_TRUE(loop_.quit());
}

TEST_F(LoopTest, EngineQuitEndsTheLoop) {
  ASSERT_TRUE(loop_.Frame());
  engine_.quitRequested = true;
  EXPECT_FALSE(loop_.Frame());
}

TEST_F(LoopTest, BarsStayLinenAndDrawingStaysInTheGameArea) {
  // The log is shared by the whole process, so an earlier test's first frame could otherwise
  // satisfy the check below.
  engine::Log::ClearRecent();
  Resize(1000, 800);
  Color black = Color::Hex(0x000000);
  render_.BeginFrame(black);
  // In the window this would cover x 150 to 275, since 200 * 0.625 = 125 pixels left of the frame.
  // The point at 200, 30 lies inside it and must still be linen.
  render_.FillRect({-200, 0, 200, 1280}, engine::Color::Hex(0xD55E00));  // left of the screen
  render_.FillRect({0, 0, 720, 100}, engine::Color::Hex(0x0072B2));
  render_.EndFrame();
  EXPECT_TRUE(engine::Log::Contains("first frame presented after"));
  std::string file = OutputFile("window-letterbox.png");
  ASSERT_TRUE(render_.SaveFrame(file));
  Frame f(file);
  ASSERT_EQ(f.width(), 1000);
  ASSERT_EQ(f.height(), 800);
  EXPECT_TRUE(Near(f.At(100, 400), kLinen));
  // The frame runs from x 275 to 725. The points at 273, 277, 722 and 726 sit close on either side
  // of its edges, with a little room for rounding.
  EXPECT_TRUE(Near(f.At(273, 400), kLinen));
  EXPECT_TRUE(Near(f.At(200, 30), kLinen)) << "nothing drawn in the bar";
  EXPECT_TRUE(Near(f.At(277, 400), black));
  EXPECT_TRUE(Near(f.At(722, 400), black));
  EXPECT_TRUE(Near(f.At(726, 400), kLinen));
  EXPECT_TRUE(Near(f.At(500, 30), engine::Color::Hex(0x0072B2)));  // 100 * 0.625 = 62 rows
  EXPECT_TRUE(Near(f.At(500, 70), black));
}

// With a letterbox picture the bars repeat it where the game's own squares would fall: a pixel in
// a bar matches the pixel one square further in, inside the game's frame, which the game draws with
// the same squares from its corner. Left, right, above and below, and again after the window
// changes shape.
TEST(LetterboxTest, TheBarsGoOnWithTheGamesRepeatedPicture) {
  const std::string linen = std::string(QUILTRA_RESOURCES) + "/Sprites/UI/LinenTile.png";
  engine::SdlRenderOptions options = OffscreenWindow(1000, 800);
  options.letterboxTile = linen;
  options.letterboxTileSide = 192;
  SdlRender render(options);
  ASSERT_TRUE(render.ok());
  engine::Picture tile;
  ASSERT_TRUE(render.LoadPicture(linen, tile));
  struct Case {
    int width, height;
    int barX, barY;    // a point in a bar
    int stepX, stepY;  // one square of the picture, in output pixels, towards the frame
  };
  // 1000 x 800: 0.625 a reference pixel, a square 120 pixels, the frame from x 275 to 725.
  // 450 x 1200: the same scale, the frame from y 200 to 1000.
  const Case cases[] = {{1000, 800, 200, 400, 120, 0},
                        {1000, 800, 800, 300, -120, 0},
                        {450, 1200, 225, 100, 0, 120},
                        {450, 1200, 300, 1100, 0, -120}};
  int drawnAt = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                 std::to_string(c.barX) + "," + std::to_string(c.barY));
    SDL_SetWindowSize(render.window(), c.width, c.height);
    SDL_PumpEvents();
    render.BeginFrame(kLinen);
    // DrawPicture is given the square's centre, hence the 96, half of 192. Seven rows of four
    // squares cover the frame, the last of them reaching past its edges.
    for (float y = 0; y < 1280; y += 192)
      for (float x = 0; x < 720; x += 192)
        render.DrawPicture(tile, {{x + 96, y + 96}, {192, 192}, 0}, Color{});
    render.EndFrame();
    std::string file = OutputFile("letterbox-" + std::to_string(drawnAt++) + ".png");
    ASSERT_TRUE(render.SaveFrame(file));
    Frame f(file);
    ASSERT_EQ(f.width(), c.width);
    int differing = 0, weave = 0;
    for (int k = 0; k < 40; ++k) {
      // The 40 samples run along the bar, at right angles to the step: down a side bar, across one
      // above or below.
      int x = c.barX + (c.stepY ? k : 0), y = c.barY + (c.stepX ? k : 0);
      Color bar = f.At(x, y), inside = f.At(x + c.stepX, y + c.stepY);
      differing += !Near(bar, inside, 2);
      // Counts pixels that are not plain linen. Without it a plain bar beside a plain frame would
      // match and pass.
      weave += !Near(bar, kLinen, 1);
    }
    EXPECT_EQ(differing, 0) << "bar pixels unlike the frame's one square in";
    EXPECT_GT(weave, 5) << "the bar is plain linen";
  }
}

TEST_F(LoopTest, TextMeasuredInAScaledWindowFitsItsMeasuredBox) {
  Resize(513, 912);  // 0.7125 of the reference
  // The text is measured before any frame has begun at the new size, so the view is refreshed
  // first.
  render_.RefreshView();
  engine::TextStyle style;
  style.color = kInk;
  style.size = 34;
  for (const char* s : {"Play", "Continue", "Настройки", "Chơi tiếp"}) {
    Vec2 m = render_.MeasureText(s, style.size, false, 0);
    // Drawn in its measured box the text keeps its size: a larger box draws the same pixels.
    render_.BeginFrame(kLinen);
    render_.DrawText(s, style, {100, 100, m.x, m.y}, 1);
    render_.DrawText(s, style, {0, 300, m.x + 200, m.y + 60}, 1);
    render_.EndFrame();
    std::string file = OutputFile("window-text.png");
    ASSERT_TRUE(render_.SaveFrame(file));
    Frame f(file);
    // Finds the leftmost and rightmost ink in the band of output rows that starts at the given
    // reference row. With a measured height of 40, top 100 gives rows 71 to 142: 100 * 0.7125 =
    // 71.25, and 100 rows more end at 142.5. Widths are compared, not positions, because the two
    // boxes differ in place and size.
    auto inkWidth = [&](int top) {
      Vec2 a = render_.view().ToOutput({0, float(top)});
      int y0 = int(a.y), y1 = int(a.y + (m.y + 60) * render_.view().scale) + 1;
      int left = 1 << 30, right = -1;
      for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < f.width(); ++x) {
          // Pixels close to the background, such as the faintest edges of the smoothed letters, do
          // not count as ink.
          if (Distance(f.At(x, y), kLinen) < 60) continue;
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
      return right - left;
    };
    EXPECT_EQ(inkWidth(100), inkWidth(300)) << s;
  }
}

// The window is opened without the X input method's compose table and in the C locale, but the
// environment the game leaves to the programs it starts is the player's own.
TEST(WindowEnvironmentTest, OpeningAWindowLeavesTheComposeAndLocaleSettingsAsTheyWere) {
  struct Case {
    const char* name;
    const char* before;  // null: unset
  };
  const Case cases[] = {{"XCOMPOSEFILE", nullptr},
                        {"XCOMPOSEFILE", "/home/player/.XCompose"},
                        {"LC_ALL", nullptr},
                        {"LC_ALL", "fr_FR.UTF-8"}};
  for (const Case& c : cases) {
    const char* was = std::getenv(c.name);
    // Copied into a string, because the pointer from getenv may no longer hold after setenv or
    // unsetenv.
    const std::optional<std::string> original =
        was ? std::optional<std::string>(was) : std::nullopt;
    if (c.before) {
      setenv(c.name, c.before, 1);
    } else {
      unsetenv(c.name);
    }
    {
      // The inner block closes the window again before the variable is read, so the check covers
      // closing as well as opening.
      SdlRender render(OffscreenWindow(90, 160));
      ASSERT_TRUE(render.ok());
    }
    const char* after = std::getenv(c.name);
    // A missing variable is compared as the word "unset", which keeps it apart from one that is
    // set but empty.
    EXPECT_EQ(after ? std::string(after) : "unset", c.before ? std::string(c.before) : "unset")
        << c.name;
    // Puts back the value the test run itself began with, for the next case and for later tests in
    // the same process.
    if (original) {
      setenv(c.name, original->c_str(), 1);
    } else {
      unsetenv(c.name);
    }
  }
}

}  // namespace
