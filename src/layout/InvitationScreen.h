// The invitation card of "Main": offered once, after the first win, where the system asks the
// player before the game may show come-back invitations.
#pragma once

#include "engine/core/Engine.h"
#include "src/board/BackKeyTargets.h"

namespace layout {

// Builds the card (hidden) on a canvas of its own over the menu, and puts it first among the
// back key's panels (the key answers "Not now"). `keys` must hold the menu's other panels: the
// card rises only while none of them, nor the gift, the store or an advert, shows.
void BuildInvitationCard(engine::Scene& scene, BackKeyTargets& keys);

}  // namespace layout
