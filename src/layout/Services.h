// The service objects every scene carries: string tables, events, sound, the level timer, the
// advert wrapper, the catalogue.
#pragma once

#include "engine/core/Engine.h"

namespace layout {

// Services that must live across scenes are marked persistent; a later scene's copies then go away
// on their own. The developers' level editor goes without the advert wrapper: no banner over its
// buttons.
void BuildServices(engine::Scene& scene, bool withCatalogue, bool withAdverts = true);
// The pause handler (persistent), with the invitations' texts taken from the catalogue.
void BuildApplicationManager(engine::Scene& scene);

}  // namespace layout
