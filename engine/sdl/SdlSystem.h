// Desktop system actions through SDL: a web address in the browser, text to the clipboard (our
// desktop "share"), a message box.
#pragma once

#include <string>

namespace engine {

// Only web and mail addresses are handed to the system; anything else (a file path, a scheme that
// starts a program) is refused with a log line.
bool IsOpenableUrl(const std::string& url);
bool OpenUrl(const std::string& url);
// Needs the video subsystem (any SdlRender, headless included).
bool CopyToClipboard(const std::string& text);
// A short message in a box of its own, for what stops the game before its window opens; waits for
// the player to close it. False when no box could be shown (no display).
bool ShowMessageBox(const std::string& title, const std::string& text, bool error);

}  // namespace engine
