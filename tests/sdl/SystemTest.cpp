// Opening addresses and copying text: only web and mail addresses leave the game.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/sdl/SdlSystem.h"
#include "tests/sdl/SdlFixture.h"

namespace {

// A table of addresses is run through IsOpenableUrl, and OpenUrl is called only with a refused
// one, so the test launches nothing. The clipboard test writes through the engine but reads back
// through SDL directly.
TEST(SdlSystem, OnlyWebAndMailAddressesAreOpened) {
  struct Case {
    const char* url;
    bool openable;
  };
  // The scheme counts in either letter case; an embedded line feed, leading spaces or a scheme
  // with nothing after it is refused.
  for (const Case& c : {
           Case{"https://play.example.com/store/apps/details?id=com.example.quiltra", true},
           Case{"http://play.example.com/store/apps/details?id=com.example.quiltra", true},
           Case{"HTTPS://EXAMPLE.COM/", true},
           Case{"mailto:hello@example.com", true},
           Case{"file:///etc/passwd", false},
           Case{"javascript:alert(1)", false},
           Case{"/usr/bin/xterm", false},
           Case{"https://example.com/\n--help", false},
           Case{"  https://example.com", false},
           Case{"https://", false},
           Case{"", false},
       }) {
    EXPECT_EQ(engine::IsOpenableUrl(c.url), c.openable) << c.url;
  }
  engine::Log::ClearRecent();
  EXPECT_FALSE(engine::OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(engine::Log::Contains("address not opened"));
}

TEST(SdlSystem, CopiesToTheClipboard) {
  // SDL's clipboard needs its video subsystem, so the renderer has to outlive the calls below.
  engine::SdlRender render(sdltest::Headless());
  ASSERT_TRUE(render.ok());
  const std::string text = "Hey!!! Checkout New Puzzle Game \nhttps://example.com/x";
  ASSERT_TRUE(engine::CopyToClipboard(text));
  // SDL hands back an allocated string, which the caller releases with SDL_free.
  char* got = SDL_GetClipboardText();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(got), text);
  SDL_free(got);
}

}  // namespace
