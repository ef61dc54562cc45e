// Layout of the powers: four buttons with their counts under the board, the running-power pill,
// the buy panels and the choice panel as dialogs over a scrim.
#include "src/layout/TavroPowers.h"

#include <array>
#include <string>

#include "engine/ui/Animator.h"
#include "engine/ui/Collider.h"
#include "src/board/OutlineClicked.h"
#include "src/layout/DimmedFace.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/powers/PowerDetails.h"

using engine::Handle;
using engine::Object;
using engine::Vec2;
using AL = ApplicationLanguage;

namespace layout {
namespace {

constexpr float kBarY = 500;  // the power bar, between the clock and the bottom edge
// The running power, on the right of the row under the board that it shares with the clock.
constexpr float kIndicatorWidth = 200;
constexpr float kIndicatorX = engine::kReferenceWidth / 2 - theme::kMargin - kIndicatorWidth / 2;
constexpr float kSlotPitch = 150;
constexpr float kButtonSide = 112;
constexpr float kDialogY = -60;  // dialog cards, clear of the power bar

// What each slot shows; its button's action and the power it sells are the board's slot table.
struct SlotLook {
  const char* icon;
  const std::string* name;
  const std::string* help;
};

const std::array<SlotLook, 4>& Looks() {
  static const std::array<SlotLook, 4> looks{{
      {"Sprites/Powers/DragNextFlip", &AL::Text_label_power_DragNextFlip,
       &AL::Text_label_powerHelp_DragNextFlip},
      {"Sprites/Powers/DragTargetFlip", &AL::Text_label_power_DragTargetFlip,
       &AL::Text_label_powerHelp_DragTargetFlip},
      {"Sprites/Powers/DirectionFlip", &AL::Text_label_power_DirectionFlip,
       &AL::Text_label_powerHelp_DirectionFlip},
      {"Sprites/Powers/MagicalTile", &AL::Text_label_power_MagicalTile,
       &AL::Text_label_powerHelp_MagicalTile},
  }};
  return looks;
}

void SlotAction(Handle<FlipBoard> board, int slot) {
  FlipBoard* b = board.get();
  if (!b) return;
  switch (slot) {
    case 0:
      b->SelectPower(int(TavroPower::DragNextFlip));
      break;
    case 1:
      b->SelectPower(int(TavroPower::DragTargetFlip));
      break;
    case 2:
      b->LinePowerOptionsSet();
      break;
    default:
      b->SelectPower(int(TavroPower::MagicalTile));
      break;
  }
}

void BuildBar(FlipBoard& board, Object& canvas) {
  Object& bar = ui::Node(canvas, "PowerBar", {0, kBarY}, {4 * kSlotPitch, kButtonSide});
  Handle<FlipBoard> b = &board;
  for (int slot = 0; slot < 4; ++slot) {
    const SlotLook& look = Looks()[size_t(slot)];
    Object& button = ui::Sliced(bar, "PowerButton" + std::to_string(slot), "Sprites/UI/ButtonLight",
                                {(float(slot) - 1.5f) * kSlotPitch, 0}, {kButtonSide, kButtonSide});
    engine::Button& action = button.Add<engine::Button>();
    action.AddListener([b, slot] { SlotAction(b, slot); });
    ui::Picture(button, "Icon", look.icon, {0, -4}, {76, 76});
    // The count sits on a small accent tag at the top right corner, like a sewn-on label.
    Object& tag = ui::Sliced(button, "Count", "Sprites/UI/Button", {44, -44}, {56, 44}, 32, 0.35f);
    Object& count =
        ui::Text(tag, "Text", "0", {0, -1}, {48, 36}, theme::kSmall, theme::kWhite, true);
    button.Add<PowerDetails>().powerCount = count.Get<engine::Label>();
    // Room for two lines: a long name wraps rather than shrinking far below its neighbours.
    Object& caption = ui::LocalText(button, "Caption", *look.name, {0, 88}, {kSlotPitch - 10, 58},
                                    theme::kSmall, theme::kInkSoft);
    ui::LabelOf(caption)->style.valign = engine::VAlign::Top;
    board.powerBtns.push_back(&action);
    board.powerImg.push_back(canvas.engine().resources().LoadPicture(look.icon));
  }
}

void BuildIndicator(FlipBoard& board, Object& canvas) {
  Object& pill = ui::Sliced(canvas, "SelectedPower", "Sprites/UI/ButtonLight",
                            {kIndicatorX, kClockRowY}, {kIndicatorWidth, 76}, 32, 0.6f);
  Object& icon = ui::Picture(pill, "PowerIcon", "Sprites/Powers/DragNextFlip", {-48, 0}, {64, 64});
  Object& time = ui::Text(pill, "PowerTime", "0s", {40, 0}, {96, 56}, theme::kHeading,
                          theme::kAccentText, true);
  // Where a brush counts its seconds, a magic tile waiting for its tile shows a tapping hand.
  ui::Picture(pill, "TapHint", "Sprites/Icons/Hand", {40, 0}, {60, 60}).SetActive(false);
  pill.SetActive(false);
  board.selectedPower = &pill;
  board.powerSprite = icon.Get<engine::Image>();
  board.powerTimeTxt = time.Get<engine::Label>();
}

// A dialog over a scrim that stops above the power bar: the bar stays live, so the button that
// opened a panel (the only one lit) closes it again. The card takes the taps that miss its
// buttons.
Object& Dialog(Object& canvas, const std::string& name, Vec2 cardSize) {
  Object& panel =
      ui::Node(canvas, name, {0, 0}, {engine::kReferenceWidth, engine::kReferenceHeight});
  const float top = -engine::kReferenceHeight / 2, bottom = kBarY - kButtonSide / 2 - 12;
  Object& scrim =
      ui::Node(panel, "Scrim", {0, (top + bottom) / 2}, {engine::kReferenceWidth, bottom - top});
  scrim.Add<engine::Fill>(theme::kScrim, true);
  Object& card = ui::Sliced(panel, "Card", "Sprites/UI/Card", {0, kDialogY}, cardSize);
  card.Get<engine::Image>()->raycastTarget = true;
  engine::Animator& anim = card.Add<engine::Animator>();
  anim.Define("Open", engine::clips::RiseIn(0.25f, theme::kPanelRise));
  panel.SetActive(false);
  return card;
}

void BuildBuyPanel(FlipBoard& board, Object& canvas, int slot) {
  const SlotLook& look = Looks()[size_t(slot)];
  Object& card = Dialog(canvas, "BuyPanel" + std::to_string(slot), {560, 800});
  Object& panel = *card.parent();
  ui::LocalText(card, "Title", *look.name, {0, -320}, {480, 64}, theme::kHeading, theme::kInk,
                true);
  ui::Picture(card, "Icon", look.icon, {0, -196}, {160, 160});
  // Three lines of help at full size: the longer languages need them.
  ui::LocalText(card, "Help", *look.help, {0, -48}, {496, 128}, theme::kBody, theme::kInkSoft);

  PowerPurchaseDetails& details = panel.Add<PowerPurchaseDetails>();
  Object& buy = ui::Sliced(card, "BuyButton", "Sprites/UI/Button", {0, 84}, {440, 100});
  details.powerBuy = &buy.Add<engine::Button>();
  ui::LocalText(buy, "Label", AL::Text_label_buy, {-84, -2}, {200, 60}, theme::kButton,
                theme::kWhite, true);
  ui::Picture(buy, "Coin", "Sprites/Icons/Coin", {48, 0}, {52, 52});
  Object& price = ui::Text(buy, "Price", "0", {136, -2}, {110, 60}, theme::kButton, theme::kWhite,
                           true, engine::HAlign::Left);
  details.powerPrice = price.Get<engine::Label>();
  // A price the coins do not pay: the button reads as dimmed, not as a lit accent button.
  DimmedFace& face = buy.Add<DimmedFace>();
  face.lit = buy.Get<engine::Image>()->picture;
  face.dimmed = buy.engine().resources().LoadPicture("Sprites/UI/ButtonLight");
  face.labels = {ui::LabelOf(*buy.Find("Label")), details.powerPrice};
  face.litText = theme::kWhite;
  face.dimmedText = theme::kInkSoft;

  Object& ad = ui::Sliced(card, "AdButton", "Sprites/UI/ButtonGreen", {0, 204}, {440, 100});
  details.powerAd = &ad.Add<engine::Button>();
  ui::Picture(ad, "Video", "Sprites/Icons/VideoWhite", {-164, 0}, {56, 56});
  ui::LocalText(ad, "Label", AL::Text_label_getOne, {36, -2}, {320, 60}, theme::kButton,
                theme::kWhite, true);

  Handle<FlipBoard> b = &board;
  ui::IconButton(card, "CloseButton", "Sprites/Icons/Close", {0, 320}, 96, [b, slot] {
    if (b) b->ClosePowerPanel(slot);
  });
  board.PowerBuyPanels.push_back(&panel);
}

void BuildOptions(FlipBoard& board, Object& canvas) {
  Object& card = Dialog(canvas, "PowerOptions", {600, 640});
  ui::LocalText(card, "Title", AL::Text_label_power_DirectionFlip, {0, -250}, {520, 64},
                theme::kHeading, theme::kInk, true);
  ui::LocalText(card, "Help", AL::Text_label_powerHelp_DirectionFlip, {0, -150}, {520, 116},
                theme::kBody, theme::kInkSoft);
  struct Option {
    const char* name;
    const char* icon;
    const std::string* caption;
    TavroPower power;
  };
  const Option options[] = {
      {"PlusOption", "Sprites/Powers/PlusFlip", &AL::Text_label_power_PlusFlip,
       TavroPower::PlusFlip},
      {"RowOption", "Sprites/Powers/HorizontalLine", &AL::Text_label_power_HorizontalLine,
       TavroPower::HorizontalLine},
      {"ColumnOption", "Sprites/Powers/VerticalLine", &AL::Text_label_power_VerticalLine,
       TavroPower::VerticalLine},
  };
  Handle<FlipBoard> b = &board;
  for (int i = 0; i < 3; ++i) {
    const Option& o = options[i];
    Object& button =
        ui::Sliced(card, o.name, "Sprites/UI/ButtonLight", {(float(i) - 1) * 176, 24}, {160, 200});
    int power = int(o.power);
    button.Add<engine::Button>().AddListener([b, power] {
      if (b) b->SelectPower(power);
    });
    ui::Picture(button, "Icon", o.icon, {0, -26}, {104, 104});
    ui::LocalText(button, "Label", *o.caption, {0, 64}, {132, 44}, theme::kBody, theme::kInk, true);
  }
  ui::IconButton(card, "CloseButton", "Sprites/Icons/Close", {0, 230}, 96, [b] {
    if (b) b->CloseLinePowerOptions();
  });
  board.subPowerOptions = card.parent();
}

// The frame over a tile while the plus power waits for its tile; its collider lies over the
// tile's, so a tap on it reaches the outline first.
void AddOutline(FlipBoard& board, engine::Resources& res) {
  board.outlinePrefab = Object::MakeTemplate("Outline");
  Object& outline = *board.outlinePrefab;
  outline.Add<engine::Image>(res.LoadPicture("Sprites/Tiles/Outline"));
  outline.Add<engine::BoxCollider>();
  outline.Add<OutlineClicked>();
  outline.SetActive(false);
}

}  // namespace

void BuildPowers(engine::Scene& scene, FlipBoard& board, Object& playingCanvas) {
  engine::Resources& res = scene.engine().resources();
  board._PowerData = PowerData::Load(res);
  AddOutline(board, res);
  BuildBar(board, playingCanvas);
  BuildIndicator(board, playingCanvas);
  Object& dialogs = ui::Canvas(scene, "PowerCanvas", 5);
  for (int slot = 0; slot < 4; ++slot) BuildBuyPanel(board, dialogs, slot);
  BuildOptions(board, dialogs);
}

}  // namespace layout
