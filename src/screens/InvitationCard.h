// The one-time invitation card: after a player's first win, where the system must ask before the
// game may show come-back invitations (a browser), a card over the main menu offers them. It rises
// once nothing else is open on the menu, so it never hides a result, an advert or another panel,
// and whichever way the player answers (the back key is "Not now") it never shows again.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Animator.h"

class InvitationCard : public engine::ComponentOf<InvitationCard> {
 public:
  // The scrim and the card, hidden until due, and the card's motion with the triggers
  // "OpenInvitation" and "CloseInvitation".
  engine::Handle<engine::Object> panel;
  engine::Handle<engine::Animator> motion;
  // Nothing else is open over the menu (a panel, the daily gift, the coin store, an advert); the
  // layout says what. Unset: always free.
  std::function<bool()> menuFree;

  // The menu stands free this long before the card rises: a menu just shown, or a panel just
  // closed, is looked at first.
  static constexpr float kSettleSeconds = 0.6f;
  static constexpr float kCloseSeconds = 0.2f;
  // While something covers the menu, how often the card looks whether it has gone.
  static constexpr float kLookAgainSeconds = 0.25f;

  void Start() override;
  void Update() override;

  // Whether the card is due now, from the store and the system.
  bool Due() const;
  bool Showing() const;
  // "Remind me": the switch stored on and the card marked seen in one change, then the system
  // asks the player (within the tap, as a browser wants).
  void RemindMe();
  // "Not now", and the back key: the card marked seen.
  void NotNow();

 private:
  static engine::Sequence RiseWhenSettled(engine::Handle<InvitationCard> self);
  static engine::Sequence HideAfterClosing(engine::Handle<InvitationCard> self);
  void Show();
  // Hidden without an answer: something came over it; it rises again once the menu is free.
  void PutAway();
  void Answer(bool remind);

  bool due_ = false;
  int rising_ = 0;
};
