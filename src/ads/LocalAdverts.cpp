// The local advert service: loads on timers of the unscaled clock (a stopped game does not stop
// an advert), fill by chance, the full-screen card's countdown, and the payout at its end.
#include "src/ads/LocalAdverts.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Resources.h"
#include "engine/core/Sequence.h"
#include "engine/log/Log.h"
#include "src/ads/AdvertOverlay.h"

using engine::AdEvent;
using engine::AdKind;

namespace {

// Plays the advert service's part on timers, with one slot of state per advert kind. Load starts a
// wait that ends in LoadFinished, and Finish records the result and posts it; Show uses up a
// loaded slot, opens the card and starts a countdown that ends in Earn, Close or both. The waits
// run on the overlay's object and reach the service through the overlay's pointer to it, looked up
// afresh after each wait. At most one full-screen advert is up at a time, held in showing_, with
// -1 for none.
engine::Sequence LoadAfter(engine::Handle<AdvertOverlay> overlay, AdKind kind, int ticket,
                           float seconds) {
  co_await engine::WaitRealtime{seconds};
  if (AdvertOverlay* o = overlay.get(); o && o->service) o->service->LoadFinished(kind, ticket);
}

engine::Sequence CountdownSteps(engine::Handle<AdvertOverlay> overlay) {
  for (;;) {
    co_await engine::WaitRealtime{1};
    AdvertOverlay* o = overlay.get();
    if (!o || !o->service) co_return;
    o->service->CountdownTick();
    // An advert that closed itself ends this sequence here: it must not be stopped from inside.
    if (!o->service->Showing()) co_return;
  }
}

}  // namespace

LocalAdverts::LocalAdverts(engine::Engine& engine, AdvertSettings settings,
                           OverlayBuilder buildOverlay)
    : engine_(engine), settings_(std::move(settings)), buildOverlay_(std::move(buildOverlay)) {}

LocalAdverts::~LocalAdverts() {
  // Waits still running on the overlay can outlive the service; with the pointer cleared they end
  // without touching it.
  if (AdvertOverlay* o = overlay_.get()) o->service = nullptr;
}

AdvertSettings LocalAdverts::LoadSettings(engine::Resources& resources) {
  std::optional<std::string> text = resources.LoadText("Data/adverts");
  if (!text) {
    engine::Log::Warning(
        "advert settings \"Data/adverts\" are missing: the built-in ones are used");
    return {};
  }
  std::vector<std::string> problems;
  AdvertSettings s = ParseAdvertSettings(*text, problems);
  for (const std::string& p : problems)
    engine::Log::Warning("advert settings: " + p + "; its built-in value is used");
  return s;
}

AdvertOverlay* LocalAdverts::Overlay() {
  // Built on first need, and again if the earlier overlay has been destroyed. The result is null
  // when there is no builder, so callers check it.
  if (!overlay_ && buildOverlay_) {
    AdvertOverlay& o = buildOverlay_(engine_.persistentScene());
    o.service = this;
    overlay_ = &o;
  }
  return overlay_.get();
}

void LocalAdverts::Initialise(std::function<void()> done) {
  Overlay();
  if (done) done();
}

void LocalAdverts::Load(AdKind kind, const std::string& unitId, const engine::AdRequest& request) {
  std::string devices;
  for (const std::string& d : request.testDevices) devices += (devices.empty() ? "" : ", ") + d;
  engine::Log::Info(fmt::format("advert request: {} unit \"{}\", test devices: {}",
                                engine::AdKindName(kind), unitId, devices));
  Slot& slot = slots_[int(kind)];
  slot.loaded = false;
  slot.loading = true;
  // A second Load replaces the first: with tickets 1 and 2 handed out, the wait holding 1 no
  // longer matches in LoadFinished and is ignored.
  int ticket = ++slot.ticket;
  // The slot has just been marked not loaded, so this takes the old banner down until the new load
  // fills.
  if (kind == AdKind::Banner) RefreshBanner();
  AdvertOverlay* o = Overlay();
  if (!o) return;
  // The loading flag is already set here, so FailLoad finishes this load instead of booking
  // another failure.
  if (slot.failNext) {
    slot.failNext = false;
    FailLoad(kind);
    return;
  }
  o->object().Run(
      LoadAfter(engine::Handle<AdvertOverlay>(o), kind, ticket, settings_.loadSeconds[int(kind)]));
}

void LocalAdverts::LoadFinished(AdKind kind, int ticket) {
  Slot& slot = slots_[int(kind)];
  // FailLoad ends a load without changing its ticket, so the loading flag must be checked too, or
  // the wait would finish the same load twice.
  if (!slot.loading || slot.ticket != ticket) return;
  float rate = settings_.fillRate[int(kind)];
  // Rates of 1 and 0 are settled without a draw; at 0.25 a draw of 0.1 fills and one of 0.6 does
  // not.
  bool filled = rate >= 1.0f || (rate > 0.0f && fill_.Value() < rate);
  Finish(kind, filled, "No fill");
}

void LocalAdverts::FailLoad(AdKind kind) {
  Slot& slot = slots_[int(kind)];
  if (!slot.loading) {
    slot.failNext = true;
    return;
  }
  Finish(kind, false, "Request failed");
}

void LocalAdverts::Finish(AdKind kind, bool filled, const std::string& message) {
  Slot& slot = slots_[int(kind)];
  slot.loading = false;
  slot.loaded = filled;
  engine::Log::Info(
      filled ? fmt::format("advert loaded: {}", engine::AdKindName(kind))
             : fmt::format("advert not loaded: {} ({})", engine::AdKindName(kind), message));
  Post(kind, filled ? AdEvent::Loaded : AdEvent::FailedToLoad, filled ? "" : message);
  if (kind == AdKind::Banner) RefreshBanner();
}

void LocalAdverts::RefreshBanner() {
  // Loading and hiding are kept apart: a banner hidden while it loads stays down once loaded, and
  // Show brings it up without a new request.
  if (AdvertOverlay* o = Overlay())
    o->ShowBanner(slots_[int(AdKind::Banner)].loaded && !bannerHidden_);
}

void LocalAdverts::Show(AdKind kind) {
  if (kind == AdKind::Banner) {
    bannerHidden_ = false;
    RefreshBanner();
    return;
  }
  Slot& slot = slots_[int(kind)];
  AdvertOverlay* o = Overlay();
  if (!slot.loaded || Showing() || !o) return;
  // A load is good for one showing; the next needs another Load.
  slot.loaded = false;
  showing_ = int(kind);
  earned_ = false;
  bool rewarded = kind == AdKind::Rewarded;
  // The countdown runs in whole seconds, rounded up: 4.2 gives five ticks.
  remaining_ = int(std::ceil(rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds));
  // Interstitials and videos share one counter: with two cards the showings go first, second,
  // first.
  const std::string& card = settings_.cards[size_t(nextCard_++) % settings_.cards.size()];
  o->OpenCard(card, rewarded);
  o->ShowCountdown(remaining_, rewarded, false);
  countdownSequence_ = o->object().Run(CountdownSteps(engine::Handle<AdvertOverlay>(o)));
  Post(kind, AdEvent::Opening);
  if (rewarded) Post(kind, AdEvent::Started);
}

void LocalAdverts::Hide(AdKind kind) {
  if (kind != AdKind::Banner) return;
  bannerHidden_ = true;
  RefreshBanner();
}

void LocalAdverts::CountdownTick() {
  // A finished video stays up and its ticks go on; stopping here keeps the count at 0.
  if (!Showing() || remaining_ <= 0) return;
  --remaining_;
  bool rewarded = showing_ == int(AdKind::Rewarded);
  if (remaining_ == 0) {
    // A house interstitial closes by itself; a video waits on its close button once it has paid.
    if (!rewarded) {
      Close(/*stopCountdown=*/false);
      return;
    }
    Earn();
  }
  if (AdvertOverlay* o = Overlay()) o->ShowCountdown(remaining_, rewarded, earned_);
}

void LocalAdverts::Earn() {
  // WatchToEnd can come after the countdown has already paid; the flag, reset by Show, keeps it to
  // one payout per showing.
  if (earned_) return;
  earned_ = true;
  Post(AdKind::Rewarded, AdEvent::Rewarded);
}

bool LocalAdverts::WatchToEnd() {
  if (!Showing()) return false;
  remaining_ = 0;
  // Earning comes before closing, so Rewarded is posted ahead of Closed.
  if (showing_ == int(AdKind::Rewarded)) Earn();
  return CloseEarly();
}

bool LocalAdverts::CloseEarly() {
  return Close(/*stopCountdown=*/true);
}

bool LocalAdverts::Close(bool stopCountdown) {
  if (!Showing()) return false;
  AdKind kind = AdKind(showing_);
  // Cleared before Closed is posted, so a handler of that event finds nothing showing and can show
  // another advert.
  showing_ = -1;
  if (AdvertOverlay* o = Overlay()) {
    // Left running, the old countdown could also tick for an advert opened within the next second,
    // which would then lose two seconds at a time.
    if (stopCountdown) o->object().Stop(countdownSequence_);
    o->CloseCard();
  }
  Post(kind, AdEvent::Closed);
  return true;
}

bool LocalAdverts::Act(const std::string& action, const std::string& kind) {
  // The kind matters to "fail" alone. That returns true even with no load in progress, since the
  // failure is then kept for the next one; an unknown kind gives false.
  if (action == "finish") return WatchToEnd();
  if (action == "close") return CloseEarly();
  if (action != "fail") return false;
  for (engine::AdKind k :
       {engine::AdKind::Banner, engine::AdKind::Interstitial, engine::AdKind::Rewarded}) {
    if (kind == engine::AdKindName(k)) {
      FailLoad(k);
      return true;
    }
  }
  return false;
}
