// The invitation card's look: a bell, a heading, a line on what the invitations are, and the two
// answers, on a card like the other panels of the menu.
#include "src/layout/InvitationScreen.h"

#include "engine/ui/Animator.h"
#include "src/ads/AdManager.h"
#include "src/ads/StoreManager.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/screens/InvitationCard.h"

using engine::Handle;
using engine::Object;
using AL = ApplicationLanguage;

namespace layout {
namespace {

// Over the menu and its panels, under the daily gift (which puts the card away while it shows).
constexpr int kInvitationOrder = 10;

}  // namespace

void BuildInvitationCard(engine::Scene& scene, BackKeyTargets& keys) {
  Object& canvas = ui::Canvas(scene, "InvitationCanvas", kInvitationOrder);
  InvitationCard& invitation = canvas.Add<InvitationCard>();
  Object& panel = ui::Node(canvas, "InvitationScreen", {0, 0}, {720, 1280});
  panel.Add<engine::Fill>(theme::kScrim, true);
  Object& card = ui::Sliced(panel, "Card", "Sprites/UI/Card", {0, 0}, {600, 660});
  engine::Animator& anim = card.Add<engine::Animator>();
  anim.Define("OpenInvitation", engine::clips::RiseIn(0.25f, theme::kPanelRise));
  anim.Define("CloseInvitation",
              engine::clips::SinkOut(InvitationCard::kCloseSeconds, theme::kPanelRise));
  ui::Picture(card, "Bell", "Sprites/Icons/Bell", {0, -222}, {116, 116});
  ui::LocalText(card, "Heading", AL::Text_label_reminderTitle, {0, -126}, {520, 64},
                theme::kHeading, theme::kInk, true);
  ui::LocalText(card, "Text", AL::Text_label_reminderText, {0, -16}, {520, 120}, theme::kBody,
                theme::kInkSoft);
  Handle<InvitationCard> c = &invitation;
  Object& remind =
      ui::TextButton(card, "RemindMeButton", "Sprites/UI/Button", "", {0, 136}, {420, 96}, [c] {
        if (c) c->RemindMe();
      });
  ui::Localise(remind, AL::Text_label_remindMe);
  Object& notNow = ui::TextButton(
      card, "NotNowButton", "Sprites/UI/ButtonLight", "", {0, 244}, {420, 88},
      [c] {
        if (c) c->NotNow();
      },
      theme::kInk);
  ui::Localise(notNow, AL::Text_label_notNow);
  invitation.panel = &panel;
  invitation.motion = &anim;
  panel.SetActive(false);

  // Free: nothing the back key would answer first, and nothing over the scene.
  invitation.menuFree = [others = keys.panels, gift = keys.mustAnswer,
                         exit = keys.exitDialogShowing] {
    auto ask = [](const std::function<bool()>& f) { return f && f(); };
    for (const BackKeyTargets::Panel& p : others) {
      if (ask(p.showing)) return false;
    }
    return !ask(gift) && !ask(exit) && !StoreManager::Showing() && !AdManager::Showing();
  };
  keys.panels.insert(keys.panels.begin(), {[c] { return c && c->Showing(); },
                                           [c] {
                                             if (c) c->NotNow();
                                           }});
}

}  // namespace layout
