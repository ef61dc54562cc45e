// The daily gift screen: a row of wrapped boxes, the one tapped shaking open, then the prize and
// its claim button.
#include "src/layout/DailyRewardScreen.h"

#include <string>

#include "engine/ui/Animator.h"
#include "src/dailyreward/DailyRewardController.h"
#include "src/layout/CardFit.h"
#include "src/layout/Localised.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"

using engine::Handle;
using engine::Object;

namespace layout {
namespace {

constexpr int kBoxes = 3;
constexpr int kBoxPictures = 4;
constexpr float kBoxSize = 184;
constexpr float kBoxStep = 200;
// Places on the card as tall as the prize needs; the box row sits a little higher than the prize,
// under the line that asks for a pick.
constexpr float kBoxY = -20;
// The card while the boxes wait for a pick: as much room under the boxes as over the heading. It
// grows to the full height as a box opens, so the burst and then the prize have room.
constexpr float kCardHeight = 760;
constexpr float kChoosingHeight = 496;

engine::Label* L(Object& o) {
  return o.Get<engine::Label>();
}

// The shake, the lift and the fade of a box opening; it ends as the prize shows.
engine::Clip OpenBox() {
  engine::Clip clip;
  const float turns[] = {0, -9, 9, -11, 11, -6, 0};
  for (int i = 0; i < 7; ++i) {
    engine::Key k;
    k.t = 0.09f * float(i);
    k.rotation = turns[i];
    k.scale = {1 + 0.02f * float(i), 1 + 0.02f * float(i)};
    clip.keys.push_back(k);
  }
  engine::Key lift;
  lift.t = 0.85f;
  lift.scale = {1.32f, 1.32f};
  lift.offset = {0, -30};
  clip.keys.push_back(lift);
  engine::Key gone = lift;
  gone.t = DailyRewardController::kOpenSeconds;
  gone.scale = {1.5f, 1.5f};
  gone.alpha = 0;
  clip.keys.push_back(gone);
  return clip;
}

// The light that bursts out of the box once the lid gives.
engine::Clip Burst() {
  engine::Key a, b, c, d;
  a.scale = b.scale = {0.2f, 0.2f};
  a.alpha = b.alpha = 0;
  b.t = 0.55f;
  c.t = 0.9f;
  c.scale = {1.1f, 1.1f};
  c.rotation = 25;
  d.t = DailyRewardController::kOpenSeconds;
  d.scale = {1.35f, 1.35f};
  d.rotation = 40;
  d.alpha = 0;
  return {{a, b, c, d}};
}

void BuildGiftScreen(Object& card, DailyRewardController& c) {
  Handle<DailyRewardController> self = &c;
  Object& gift = ui::Node(card, "GiftScreen", {0, 0}, {640, 600});
  c.giftScreen = &gift;
  Object& choose =
      ui::Text(gift, "ChooseText", "", {0, -190}, {560, 80}, theme::kBody, theme::kInkSoft, false);
  c.chooseTxt = &choose;
  c._LabelGift = L(choose);
  for (int i = 0; i < kBoxes; ++i) {
    float x = kBoxStep * (float(i) - 1);
    Object& box = ui::Node(gift, "Gift" + std::to_string(i), {x, kBoxY}, {kBoxSize, kBoxSize});
    box.Add<engine::Image>().preserveAspect = true;
    box.Add<engine::Button>().AddListener([self, i] {
      if (DailyRewardController* d = self.get()) d->SelectGift(i);
    });
    c.gifts.push_back(&box);

    Object& opening =
        ui::Node(gift, "AnimatedGift" + std::to_string(i), {x, kBoxY}, {kBoxSize, kBoxSize});
    opening.Add<engine::Image>().preserveAspect = true;
    opening.Add<engine::Animator>().Define("OpenGift", OpenBox());
    opening.Add<PlayOnShow>("OpenGift");
    Object& burst = ui::Picture(opening, "Burst", "Sprites/Gifts/Burst", {0, -10}, {300, 300});
    burst.Add<engine::Animator>().Define("Burst", Burst());
    burst.Add<PlayOnShow>("Burst");
    opening.SetActive(false);
    c.AnimatedGift.push_back(&opening);
  }
  engine::Resources& resources = card.engine().resources();
  for (int k = 0; k < kBoxPictures; ++k) {
    c.giftBoxSprite.push_back(resources.LoadPicture("Sprites/Gifts/Box" + std::to_string(k)));
  }
}

void BuildClaimScreen(Object& card, DailyRewardController& c) {
  Object& claim = ui::Node(card, "ClaimScreen", {0, 0}, {640, 600});
  c.claimScreen = &claim;
  c._LabelCong = L(ui::Text(claim, "CongText", "", {0, -205}, {580, 70}, theme::kHeading,
                            theme::kSuccess, true));
  c._LabelFreeItem = L(ui::Text(claim, "FreeItemText", "", {0, -145}, {560, 50}, theme::kBody,
                                theme::kInkSoft, false));
  ui::Picture(claim, "Glow", "Sprites/Gifts/Burst", {0, -5}, {300, 300});
  Object& prize = ui::Picture(claim, "GiftClaim", "Sprites/Icons/Coin", {0, -5}, {176, 176});
  prize.Add<engine::Animator>().Define("ShowPrize", engine::clips::Pop(0.35f));
  prize.Add<PlayOnShow>("ShowPrize");
  c.giftClaim = prize.Get<engine::Image>();
  c.rewardTxt =
      L(ui::Text(claim, "RewardText", "", {0, 125}, {580, 80}, 60, theme::kAccentText, true));
  Object& button = ui::Sliced(claim, "ClaimButton", "Sprites/UI/ButtonGreen", {0, 250}, {360, 110});
  c.claimBtn = &button.Add<engine::Button>();
  c._LabelClaim =
      L(ui::Text(button, "Label", "", {0, -2}, {320, 90}, theme::kButton, theme::kWhite, true));
  claim.SetActive(false);
}

}  // namespace

Object& BuildDailyReward(engine::Scene& scene, Handle<engine::Label> coinTxt) {
  DailyRewardController& c = scene.CreateRoot("DailyRewardController").Add<DailyRewardController>();
  scene.CreateRoot("DailyRewardsInterface").Add<DailyRewardsInterface>();
  engine::Resources& resources = scene.engine().resources();
  c.rewards = RewardData::Load(resources);
  c.coinTxt = coinTxt;
  c.openSound = resources.LoadSound("Audio/GiftOpen");
  c.coinSound = resources.LoadSound("Audio/Coin-collect");

  Object& canvas = ui::Canvas(scene, "DailyRewardCanvas", 20);
  c.dailyRewardCanvas = &canvas;
  ui::Scrim(canvas, "Scrim");
  Object& card = ui::Sliced(canvas, "Card", "Sprites/UI/Card", {0, 0}, {640, kCardHeight});
  card.Add<engine::Animator>().Define("OpenDailyReward",
                                      engine::clips::RiseIn(0.25f, theme::kPanelRise));
  card.Add<PlayOnShow>("OpenDailyReward");
  ui::Picture(card, "Ribbon", "Sprites/Icons/Gift", {0, -378}, {96, 96});
  c._LabelDailyBonus = L(ui::Text(card, "DailyBonusText", "", {0, -300}, {560, 70}, theme::kHeading,
                                  theme::kInk, true));
  BuildGiftScreen(card, c);
  BuildClaimScreen(card, c);
  CardFit& fit = card.Add<CardFit>();
  fit.stops.push_back({c.claimScreen, kCardHeight});
  for (const Handle<Object>& opening : c.AnimatedGift) fit.stops.push_back({opening, kCardHeight});
  fit.stops.push_back({c.giftScreen, kChoosingHeight});
  return canvas;
}

}  // namespace layout
