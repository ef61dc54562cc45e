// When the one-time invitation card is due: after a first win, it offers the come-back invitations
// to a player whose system must be asked before the game may show them.
#pragma once

namespace rules {

struct InvitationFacts {
  bool systemAsks = false;     // asking would put the question to the player now (a browser)
  bool allowed = false;        // the system lets the game show notifications already
  bool switchTouched = false;  // the player has turned the settings switch on or off
  bool won = false;            // a board has been solved
  bool seen = false;           // the card was answered once
};

// Only a player who has won, has never been asked (by the card, the switch or the system) and
// would be asked now: so the card shows at most once, and never where it could not help.
constexpr bool InvitationCardDue(const InvitationFacts& f) {
  return f.systemAsks && !f.allowed && !f.switchTouched && f.won && !f.seen;
}

}  // namespace rules
