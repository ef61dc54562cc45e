// The toast of every scene: a dark pill of text over the top bar, over everything else.
#pragma once

#include "engine/core/Scene.h"

namespace layout {

// Where the toast stands (reference pixels from the middle, y down): over the coin balance and the
// settings button, as wide as the margins let it, so it covers them whole. Every toast answers a
// tap in a dialog (share in the settings card, a video not ready, too few coins for a power), and
// every dialog card leaves the top bar free, while the bottom of the screen has the reward strip
// and the lower rows of the tall cards.
inline constexpr float kToastY = -578;

// Adds the hidden toast canvas to a scene; engine::Toast::ShowIn finds it.
void BuildToast(engine::Scene& scene);

}  // namespace layout
