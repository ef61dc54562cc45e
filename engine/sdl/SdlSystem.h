// Desktop system actions through SDL: a web address in the browser, text to the clipboard (our
// desktop "share"), a message box.
#pragma once

#include <string>

namespace engine {

// Only web and mail addresses are handed to the system; anything else (a file path, a scheme that
// starts a program) is refused with a log line.
bool IsOpenableUrl(const std::string& url);
// On the desktop SDL hands the address to xdg-open (the xdg-utils package), and says it worked
// whether or not xdg-open could be started: without it on the PATH the address is not handed
// over, and a log line says why.
bool OpenUrl(const std::string& url);
// Whether `program` is an executable file in one of the folders of `path`, a list such as $PATH
// (an empty entry is the current folder, as the C library's program search reads it).
bool FoundOnPath(const std::string& path, const std::string& program);
// Needs the video subsystem (any SdlRender, headless included).
bool CopyToClipboard(const std::string& text);
// A short message in a box of its own, for what stops the game before its window opens; waits for
// the player to close it. False when no box could be shown (no display).
bool ShowMessageBox(const std::string& title, const std::string& text, bool error);

}  // namespace engine
