// The address the page was opened at, for a link that carries something to open (a board shared as
// "...#play=CODE"), and such links opened while the page is open.
#pragma once

#include <functional>
#include <string>

namespace engine {

// The page's hash as it was when the page opened ("#play=CODE"), or "" when it had none. What it
// holds is outside text: the caller checks it before acting on it.
std::string BrowserStartHash();

// A board's link opened while the page is open: `open` gets its hash ("#play=CODE", outside text,
// cut to 4096 bytes, which it checks). The page holds a link that comes while it is hidden until it
// is shown again, as the desktop game opens a board handed to it when it comes back.
void FollowBrowserLinks(std::function<void(const std::string& hash)> open);

}  // namespace engine
