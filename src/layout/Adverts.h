// The layouts of the advert overlay and of the coin store, both in the scene that outlives scene
// loads, and the height of the banner strip that every screen leaves free at the bottom.
#pragma once

#include "engine/core/Scene.h"

class AdvertOverlay;

namespace layout {

inline constexpr float kBannerStrip = 100;

// The banner strip and the full-screen advert card, hidden until the service shows them.
AdvertOverlay& BuildAdvertOverlay(engine::Scene& scene);
// The coin store overlay with its free-coin and claim screens; one store object lives for the run
// (a later build goes away by itself).
void BuildStore(engine::Scene& scene);

}  // namespace layout
