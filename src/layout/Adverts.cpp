// The advert overlay and the coin store.
#include "src/layout/Adverts.h"

#include "engine/ui/Animator.h"
#include "src/ads/AdManager.h"
#include "src/ads/AdvertOverlay.h"
#include "src/ads/LocalAdverts.h"
#include "src/ads/StoreManager.h"
#include "src/board/FlipBoard.h"
#include "src/board/Timer.h"
#include "src/layout/CountUp.h"
#include "src/layout/Localised.h"
#include "src/layout/Theme.h"
#include "src/layout/Ui.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/FlipGameController.h"
#include "src/screens/GameController.h"
#include "src/services/SoundManager.h"

using engine::Object;
using engine::Vec2;
using AL = ApplicationLanguage;

namespace layout {

namespace {

constexpr int kStoreOrder = 700;
// Above the store's order, since a video is asked for from the store's own offer and has to cover
// it.
constexpr int kAdvertOrder = 900;

engine::Label* L(Object& o) {
  return ui::LabelOf(o);
}

// A text whose "{0}" is the free-coin amount, refreshed whenever it is shown.
class AmountText : public engine::ComponentOf<AmountText> {
 public:
  // Keeps the address and not a copy, so a text that has changed since is picked up at the next
  // enable. The string must outlive this component; with a null source the label is left alone.
  explicit AmountText(const std::string* source = nullptr) : source_(source) {}
  void OnEnable() override {
    engine::Label* label = object().Get<engine::Label>();
    if (!label || !source_) return;
    std::string text = *source_;
    std::string amount = std::to_string(StoreManager::kFreeCoins);
    // The search goes on after the inserted amount, so its digits are not scanned again. Were the
    // amount 50, "{0} now, {0} later" would become "50 now, 50 later".
    for (size_t at = 0; (at = text.find("{0}", at)) != std::string::npos; at += amount.size())
      text.replace(at, 3, amount);
    label->text = text;
  }

 private:
  const std::string* source_;
};

// A screen over the store's own card hides that card while it shows.
class CoversCard : public engine::ComponentOf<CoversCard> {
 public:
  explicit CoversCard(engine::Handle<Object> card = nullptr) : card_(card) {}
  void OnEnable() override { Set(false); }
  void OnDisable() override { Set(true); }

 private:
  // No count is kept of the screens covering the card, so the last call wins. When one covering
  // screen gives way to another, the old one has to be hidden before the new one is shown, or the
  // card comes back beneath it.
  void Set(bool shown) {
    if (Object* c = card_.get()) c->SetActive(shown);
  }
  engine::Handle<Object> card_;
};

Object& AmountLine(Object& parent, const std::string& name, const std::string& source, Vec2 pos,
                   Vec2 size, float fontSize, engine::Color color, bool bold = false) {
  // Built empty, as AmountText writes the words when enabled. Its source is the address of the
  // caller's string, so pass a lasting text: a literal would make a temporary that is gone after
  // the call.
  Object& o = ui::Text(parent, name, "", pos, size, fontSize, color, bold);
  o.Add<AmountText>(&source);
  return o;
}

// A card that rises in when its screen opens.
Object& RisingCard(Object& screen, Vec2 size, const std::string& open, const std::string& close) {
  Object& card = ui::Sliced(screen, "Card", "Sprites/UI/Card", {0, -20}, size, 32, 0.75f);
  engine::Animator& anim = card.Add<engine::Animator>();
  // The caller picks the clip names because the animator knows a clip by its name.
  // PlayOnShow("Open") on the claim card depends on the name given here, so both have to change
  // together.
  anim.Define(open, engine::clips::RiseIn(0.25f, theme::kPanelRise));
  anim.Define(close, engine::clips::SinkOut(0.25f, theme::kPanelRise));
  return card;
}

// The coin balance with its coin, centred at pos.
engine::Label& Balance(Object& parent, Vec2 pos) {
  Object& row = ui::Sliced(parent, "Balance", "Sprites/UI/ButtonLight", pos, {280, 96}, 32, 0.6f);
  ui::Picture(row, "Coin", "Sprites/Icons/Coin", {-86, 0}, {64, 64});
  // Left-aligned, so the number starts at the same distance from the coin however many digits it
  // has.
  Object& text = ui::Text(row, "CoinText", "0", {30, 0}, {150, 70}, theme::kHeading, theme::kInk,
                          true, engine::HAlign::Left);
  text.Add<CountUp>();
  return *L(text);
}

// A green video button with a caption over a smaller line.
engine::Button& VideoButton(Object& parent, const std::string& name, Vec2 pos,
                            engine::Label*& caption, engine::Label*& line) {
  // The accent face, as on the level reward's x2 offer: white type at the small size of the second
  // line reads on it, not on the lighter green.
  Object& b = ui::Sliced(parent, name, "Sprites/UI/Button", pos, {440, 120});
  engine::Button& button = b.Add<engine::Button>();
  ui::Picture(b, "Video", "Sprites/Icons/VideoWhite", {-160, 0}, {64, 64});
  // Both labels are built empty and handed back through the reference parameters, the return value
  // being taken by the button. The caller's pointers are set once this function returns.
  caption =
      L(ui::Text(b, "Caption", "", {36, -18}, {300, 46}, theme::kButton, theme::kWhite, true));
  line = L(ui::Text(b, "With", "", {36, 24}, {300, 34}, theme::kSmall, theme::kWhite));
  return button;
}

}  // namespace

// The component sits on the canvas, which is left active, while the banner and the advert screen
// below it start hidden and are handed over through its fields. Positions run from the centre with
// y growing downward: with a height of 1920 and a strip of 120, the banner's centre would be 960 -
// 60 = 900, covering 840 to 960.
AdvertOverlay& BuildAdvertOverlay(engine::Scene& scene) {
  Object& canvas = ui::Canvas(scene, "AdvertOverlay", kAdvertOrder);
  AdvertOverlay& overlay = canvas.Add<AdvertOverlay>();

  // The banner: the bottom strip that the screens leave free; it takes the taps that land on it.
  Object& banner = ui::Picture(canvas, "Banner", "Sprites/Adverts/Banner",
                               {0, engine::kReferenceHeight / 2 - kBannerStrip / 2},
                               {engine::kReferenceWidth, kBannerStrip});
  banner.Get<engine::Image>()->raycastTarget = true;
  overlay.bannerText =
      L(ui::Text(banner, "Text", "", {10, 4}, {440, 60}, theme::kSmall, theme::kInk, true));
  ui::Text(banner, "Tag", "AD", {-180, -30}, {60, 24}, 16, theme::kInkSoft, true);
  banner.SetActive(false);
  overlay.banner = &banner;

  Object& screen =
      ui::Node(canvas, "AdvertScreen", {0, 0}, {engine::kReferenceWidth, engine::kReferenceHeight});
  screen.Add<engine::Fill>(engine::Color::Hex(0x1B1916, 0xF2), true);
  Object& card = ui::Sliced(screen, "Card", "Sprites/UI/Card", {0, 0}, {640, 1080}, 32, 0.75f);
  card.Add<engine::Animator>().Define("Open", engine::clips::ScaleIn(0.25f));
  overlay.tag = L(ui::Text(card, "Tag", "", {-230, -500}, {140, 40}, theme::kSmall, theme::kInkSoft,
                           true, engine::HAlign::Left));
  Object& art = ui::Picture(card, "Art", "Sprites/Adverts/Patterns", {0, -170}, {520, 520});
  overlay.art = art.Get<engine::Image>();
  overlay.title =
      L(ui::Text(card, "Title", "", {0, 160}, {560, 120}, theme::kHeading, theme::kInk, true));
  overlay.body = L(ui::Text(card, "Body", "", {0, 290}, {540, 140}, theme::kBody, theme::kInkSoft));
  Object& status =
      ui::Text(card, "Status", "", {0, 440}, {540, 56}, theme::kButton, theme::kSuccess, true);
  overlay.status = L(status);
  Object& pill =
      ui::Sliced(card, "Countdown", "Sprites/UI/Button", {130, -494}, {96, 64}, 32, 0.6f);
  overlay.countdown =
      L(ui::Text(pill, "Seconds", "", {0, -2}, {80, 50}, theme::kButton, theme::kWhite, true));
  Object& close =
      ui::IconButton(card, "CloseAdvert", "Sprites/Icons/Close", {244, -494}, 80, [] {});
  // The listener holds a handle and not a reference, so a tap that comes after the overlay is
  // destroyed finds it empty and does nothing.
  engine::Handle<AdvertOverlay> self(&overlay);
  // IconButton was given an empty handler; clearing the listeners leaves CloseEarly as the one
  // action set up here for a tap.
  close.Get<engine::Button>()->RemoveAllListeners();
  close.Get<engine::Button>()->AddListener([self] {
    // The service is not set in this builder, so it is tested at the tap.
    if (self && self->service) self->service->CloseEarly();
  });
  overlay.close = close.Get<engine::Button>();
  screen.SetActive(false);
  overlay.screen = &screen;
  return overlay;
}

// The manager sits on the root, which stays active, and what the player sees hangs under
// StoreCanvas. The store can therefore be hidden as a whole while its manager remains. Inside are
// the store card, the free-coin offer and the claim screen; the last two hide the card while they
// show.
void BuildStore(engine::Scene& scene) {
  Object& root = ui::Canvas(scene, "Store", kStoreOrder);
  StoreManager& store = root.Add<StoreManager>();
  // Copied into the button handlers below, which test it before use, so they do nothing once the
  // manager is gone.
  engine::Handle<StoreManager> self(&store);

  Object& canvas =
      ui::Node(root, "StoreCanvas", {0, 0}, {engine::kReferenceWidth, engine::kReferenceHeight});
  ui::Scrim(canvas, "Scrim");
  Object& storeCard =
      ui::Sliced(canvas, "StoreCard", "Sprites/UI/Card", {0, -40}, {600, 700}, 32, 0.75f);
  storeCard.Add<layout::PlayOnShow>("Open");
  storeCard.Add<engine::Animator>().Define("Open", engine::clips::RiseIn(0.25f, theme::kPanelRise));
  ui::LocalText(storeCard, "Title", AL::Text_label_coinStore, {0, -270}, {520, 70}, theme::kHeading,
                theme::kInk, true);
  store.coinTxt = &Balance(storeCard, {0, -150});
  AmountLine(storeCard, "Offer", AL::Text_label_freeCoinsOffer, {0, -20}, {500, 100}, theme::kBody,
             theme::kInkSoft);
  Object& free = ui::TextButton(storeCard, "FreeCoinsButton", "Sprites/UI/ButtonGreen", "",
                                {0, 120}, {440, 110}, [self] {
                                  if (self) self->OpenFreeCoinScreen();
                                });
  // The button was built with an empty caption; its words come from this localised text.
  ui::Localise(free, AL::Text_label_freeCoinsButton);
  ui::IconButton(storeCard, "CloseStore", "Sprites/Icons/Close", {0, 262}, 96, [self] {
    if (self) self->CloseCoinStore();
  });

  // The free-coin offer.
  Object& freeScreen = ui::Node(canvas, "FreeCoinScreen", {0, 0},
                                {engine::kReferenceWidth, engine::kReferenceHeight});
  freeScreen.Add<CoversCard>(&storeCard);
  Object& freeCard = RisingCard(freeScreen, {600, 720}, "OpenFreeCoin", "CloseFreeCoin");
  // The title has no text yet: the label is handed to the manager, as are the button captions
  // further down.
  store._LabelFreeCoins =
      L(ui::Text(freeCard, "Title", "", {0, -280}, {520, 70}, theme::kHeading, theme::kInk, true));
  ui::Picture(freeCard, "Coin", "Sprites/Icons/Coin", {-70, -150}, {120, 120});
  // A number with a plus sign needs no translation, so it is written once here, from the same
  // constant that AmountText puts into the offer's words.
  ui::Text(freeCard, "Amount", "+" + std::to_string(StoreManager::kFreeCoins), {70, -150},
           {160, 90}, theme::kTitle, theme::kAccentText, true, engine::HAlign::Left);
  AmountLine(freeCard, "Offer", AL::Text_label_freeCoinsOffer, {0, -10}, {500, 100}, theme::kBody,
             theme::kInkSoft);
  // Filled in by VideoButton, so the two labels can be passed to the store after that call and not
  // before.
  engine::Label* claimCaption = nullptr;
  engine::Label* withLine = nullptr;
  store.claimAd = &VideoButton(freeCard, "ClaimAd", {0, 140}, claimCaption, withLine);
  store._LabelClaim = claimCaption;
  store._LabelWithAd = withLine;
  // Closes the whole store, like the button on the store card; it does not step back from the
  // offer to the card.
  ui::IconButton(freeCard, "CloseFreeCoins", "Sprites/Icons/Close", {0, 280}, 96, [self] {
    if (self) self->CloseCoinStore();
  });
  freeScreen.SetActive(false);
  store.freeCoinScreen = &freeScreen;

  // The claim after a video.
  Object& claimScreen = ui::Node(canvas, "ClaimFreeScreen", {0, 0},
                                 {engine::kReferenceWidth, engine::kReferenceHeight});
  claimScreen.Add<CoversCard>(&storeCard);
  Object& claimCard = RisingCard(claimScreen, {600, 620}, "Open", "Close");
  claimCard.Add<layout::PlayOnShow>("Open");
  store._LabelClaimCoins =
      L(ui::Text(claimCard, "Title", "", {0, -230}, {520, 70}, theme::kHeading, theme::kInk, true));
  ui::Picture(claimCard, "Coin", "Sprites/Icons/Coin", {0, -100}, {140, 140});
  AmountLine(claimCard, "Earned", AL::Text_label_coinsEarned, {0, 30}, {520, 70}, theme::kButton,
             theme::kAccentText, true);
  Object& claim =
      ui::TextButton(claimCard, "Claim", "Sprites/UI/Button", "", {0, 180}, {400, 110}, [] {});
  // The claim button is handed over with no listener on it, neither the empty handler above nor
  // one TextButton may have added, so what a tap does is left to whoever holds store.claim.
  claim.Get<engine::Button>()->RemoveAllListeners();
  store.claim = claim.Get<engine::Button>();
  store._LabelClaimBtn = L(claim);
  claimScreen.SetActive(false);
  store.claimFreeScreen = &claimScreen;

  // Hidden last, once its parts are built. Both inner screens have been switched off on their own,
  // so showing this canvas brings up the store card alone.
  canvas.SetActive(false);
  store.storeCanvas = &canvas;

  // Nothing is captured: the controllers are looked up at each call, so the hook follows whichever
  // ones exist then. Either may be absent, and the other is still refreshed.
  store.showMenuCoins = [] {
    GameController* gc = GameController::gcInstance.get();
    // Covers both a missing controller and a controller whose coin label is gone.
    if (engine::Label* label = gc ? gc->coinTxt.get() : nullptr)
      label->text = std::to_string(PlayerData::StoredCoins());
    if (FlipGameController* fgc = FlipGameController::fgcInstance.get()) fgc->SetCoins();
  };
  // Only a level in play has a clock to go on with; a solved board keeps its time.
  store.resumeLevelClock = [] {
    FlipBoard* board = FlipBoard::flipboardInstance.get();
    Timer* timer = Timer::timerIns.get();
    // The tests go from presence to state: a timer and a board must exist before isGameOver is
    // read. A level not yet started is left out as well, so closing the store cannot set its clock
    // going.
    if (timer && board && !board->isGameOver && Session::current.isGameStart) timer->ResumeTimer();
  };
}

}  // namespace layout
