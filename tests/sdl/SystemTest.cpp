// Opening addresses and copying text: only web and mail addresses leave the game.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/sdl/SdlSystem.h"
#include "tests/sdl/SdlFixture.h"

namespace {

TEST(SdlSystem, OnlyWebAndMailAddressesAreOpened) {
  struct Case {
    const char* url;
    bool openable;
  };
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
  // Emptied first, so the message found below can only come from this call.
  engine::Log::ClearRecent();
  EXPECT_FALSE(engine::OpenUrl("file:///etc/passwd"));
  EXPECT_TRUE(engine::Log::Contains("address not opened"));
}

// SDL says an address was opened even when xdg-open could not be started: the game looks for it on
// the PATH first, and without it says so and hands nothing over.
TEST(SdlSystem, AnAddressIsOnlyHandedToXdgOpenFoundOnThePath) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("quiltra-path-" + std::to_string(::getpid()));
  for (const char* folder : {"runs", "plain", "folder", "none"})
    fs::create_directories(root / folder);
  // The stream is a temporary, so the file is written and closed before its permissions change.
  std::ofstream(root / "runs/xdg-open") << "#!/bin/sh\n";
  fs::permissions(root / "runs/xdg-open", fs::perms::owner_all);
  std::ofstream(root / "plain/xdg-open") << "#!/bin/sh\n";
  fs::permissions(root / "plain/xdg-open", fs::perms::owner_read | fs::perms::owner_write);
  // A folder usually carries the execute bit too, so a look at permissions alone would take this
  // one for a program.
  fs::create_directories(root / "folder/xdg-open");
  auto at = [&root](const char* folder) { return (root / folder).string(); };
  struct Case {
    std::string path;
    bool found;
  };
  // "missing" is never created. An entry without a usable xdg-open does not end the search:
  // "none:runs" still finds the one in "runs".
  const Case cases[] = {
      {at("runs"), true},
      {at("none") + ":" + at("runs"), true},
      {at("runs") + "/", true},
      {at("none"), false},
      {at("plain"), false},
      {at("folder"), false},
      {at("plain") + ":" + at("folder") + ":" + at("none"), false},
      {at("missing") + ":" + at("runs"), true},
      {at("missing"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::FoundOnPath(c.path, "xdg-open"), c.found) << c.path;

  const char* saved = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer getenv gave.
  const std::string before = saved ? saved : "";
  setenv("PATH", at("none").c_str(), 1);
  engine::Log::ClearRecent();
  // The address itself is openable, so only the PATH lookup can refuse it. EXPECT lets a failure
  // run on to the lines that restore PATH.
  EXPECT_FALSE(engine::OpenUrl("https://example.com/"));
  EXPECT_TRUE(engine::Log::Contains("no xdg-open on the PATH"));
  // A PATH that was unset is unset again, not left empty.
  if (saved) {
    setenv("PATH", before.c_str(), 1);
  } else {
    unsetenv("PATH");
  }
  fs::remove_all(root);
}

TEST(SdlSystem, CopiesToTheClipboard) {
  // SDL's clipboard needs its video subsystem, so the renderer is made first and lives through the
  // test.
  engine::SdlRender render(sdltest::Headless());
  ASSERT_TRUE(render.ok());
  const std::string text = "Hey!!! Checkout New Puzzle Game \nhttps://example.com/x";
  ASSERT_TRUE(engine::CopyToClipboard(text));
  // SDL hands over a copy that the caller must release with SDL_free.
  char* got = SDL_GetClipboardText();
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::string(got), text);
  SDL_free(got);
}

}  // namespace
