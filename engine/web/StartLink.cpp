// The page's start-up hash, and links opened later.
#include "engine/web/StartLink.h"

#include <emscripten.h>

#include <utility>
#include <vector>

#include "engine/web/Browser.h"

// The page keeps the hash it opened with (Module.quiltraStartHash), before its own history entries
// change the address; without it, the address as it stands. Writes at most size - 1 bytes and a
// terminating zero; returns the bytes written.
// clang-format off
EM_JS(int, quiltra_js_start_hash, (char* out, int size), {
  var hash = (typeof Module.quiltraStartHash === "string") ? Module.quiltraStartHash
                                                           : String(location.hash || "");
  return stringToUTF8(hash, out, size);
});
// clang-format on

namespace engine {
namespace {

std::function<void(const std::string&)>& LinkOpened() {
  static std::function<void(const std::string&)> open;
  return open;
}

}  // namespace

void FollowBrowserLinks(std::function<void(const std::string& hash)> open) {
  LinkOpened() = std::move(open);
}

std::string BrowserStartHash() {
  // Longer than any board code's link; a longer hash is cut and then refused as a code.
  std::vector<char> text(4096, '\0');
  const int written = quiltra_js_start_hash(text.data(), int(text.size()));
  return written > 0 ? std::string(text.data(), size_t(written)) : std::string();
}

}  // namespace engine

// The page hands over a link opened while it is open (shell.html).
extern "C" EMSCRIPTEN_KEEPALIVE void quiltra_web_link(const char* hash) {
  if (hash && *hash && engine::LinkOpened()) engine::LinkOpened()(hash);
  engine::WakeBrowserFrames();  // the loop may sleep on a screen at rest
}
