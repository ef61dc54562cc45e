// Opening addresses and the clipboard through SDL.
#include "engine/sdl/SdlSystem.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/log/Log.h"

namespace engine {

// Passes addresses, clipboard text and message boxes to the desktop through SDL, turning SDL's
// status codes into bools. An address must first pass the filter on scheme, control characters and
// content, then, outside Emscripten, a PATH search must find its opener before SDL gets it.
bool IsOpenableUrl(const std::string& url) {
  std::string lower(url.size(), ' ');
  std::transform(url.begin(), url.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 ||
                lower.rfind("mailto:", 0) == 0;
  bool clean =
      std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
  size_t rest = lower.find(':') + 1;
  return scheme && clean && url.find_first_not_of("/", rest) != std::string::npos;
}

bool OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("address not opened (only http, https and mailto are): \"" + url + "\"");
    return false;
  }
#ifndef __EMSCRIPTEN__
  // The C library's own search list when PATH is not set.
  const char* path = std::getenv("PATH");
  if (!FoundOnPath(path ? path : "/bin:/usr/bin", "xdg-open")) {
    Log::Warning("address could not be opened: " + url +
                 " (no xdg-open on the PATH; the xdg-utils package opens addresses)");
    return false;
  }
#endif
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("address could not be opened: " + url + " (" + SDL_GetError() + ")");
    return false;
  }
  return true;
}

bool FoundOnPath(const std::string& path, const std::string& program) {
  size_t start = 0;
  // With <= a trailing empty entry still counts: "/bin:" gives "/bin", then "" at start 5. The
  // last entry ends at the size, so start passes it and the loop stops.
  while (start <= path.size()) {
    size_t end = std::min(path.find(':', start), path.size());
    const std::string folder = path.substr(start, end - start);
    const std::filesystem::path file =
        std::filesystem::path(folder.empty() ? "." : folder) / program;
    std::error_code ec;
    // A folder can pass X_OK too, hence the regular file test; ec makes a missing entry false
    // instead of throwing.
    if (std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

bool CopyToClipboard(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("text could not be copied to the clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool ShowMessageBox(const std::string& title, const std::string& text, bool error) {
  Uint32 kind = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  // Without a parent window the box can appear before the game has one.
  return SDL_ShowSimpleMessageBox(kind, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine
