// The address the page was opened at, for a link that carries something to open (a board shared as
// "...#play=CODE").
#pragma once

#include <string>

namespace engine {

// The page's hash as it was when the page opened ("#play=CODE"), or "" when it had none. What it
// holds is outside text: the caller checks it before acting on it.
std::string BrowserStartHash();

}  // namespace engine
