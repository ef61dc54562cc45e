// Advert requests, the rewarded-video handlers and the payout of a finished video.
#include "src/ads/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/Toast.h"
#include "src/ads/AdvertSettings.h"
#include "src/ads/rules/InterstitialCap.h"
#include "src/ads/rules/RetryDelay.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/services/LogGame.h"

// Asks the advert service for banners, interstitials and rewarded videos, shows them on request
// and pays for a finished video. Start reads the settings, makes the first requests and sets the
// listener; Update then calls Deliver, and events reach OnNotification, which holds the game, asks
// for the next advert or pays. The static calls go through Instance and do nothing useful without
// it. Until Start has stored the service in rewardBasedVideo, requests use the engine's own.
engine::AdvertService* AdManager::Service() const {
  return rewardBasedVideo ? rewardBasedVideo : engine().adverts();
}

// The test devices are read at the moment of the request, so units must be filled before the first
// one.
engine::AdRequest AdManager::CreateRequest() const {
  return engine::AdRequest{units.testDevices};
}

void AdManager::ShowBannerAd() {
  AdManager* ads = Instance.get();
  // bannerView is set by RequestBanner, so nothing is shown before a banner has been asked for.
  if (!ads || !ads->bannerView) return;
  if (auto* service = ads->Service()) service->Show(engine::AdKind::Banner);
}

void AdManager::HideBannerAd() {
  AdManager* ads = Instance.get();
  if (!ads || !ads->bannerView) return;
  if (auto* service = ads->Service()) service->Hide(engine::AdKind::Banner);
}

void AdManager::ShowInterstialAd() {
  AdManager* ads = Instance.get();
  engine::AdvertService* service = ads ? ads->Service() : nullptr;
  if (!service || !service->IsLoaded(engine::AdKind::Interstitial)) return;
  const double now = ads->engine().time().unscaledTime;
  std::optional<double> sinceLast;
  if (ads->lastInterstitial_) sinceLast = now - *ads->lastInterstitial_;
  // Both times are in unscaled seconds, which a stopped timeScale does not hold back. With the
  // session started at 10, the last interstitial at 100 and now at 130, the cap is given 120 and
  // 30; before the first interstitial the second value is empty.
  if (!InterstitialMayShow(now - ads->sessionStart_, sinceLast, ads->interstitialGapSeconds,
                           ads->firstInterstitialSeconds)) {
    LogGame::Log("Interstitial held: too soon after the start or the last one");
    return;
  }
  // Stamped only when the advert goes ahead, so a held call does not push the next one further
  // away.
  ads->lastInterstitial_ = now;
  service->Show(engine::AdKind::Interstitial);
  LogGame::Log("Intertial Ad");
}

void AdManager::ShowRewardedAd(RewardSink sink) {
  AdManager* ads = Instance.get();
  if (!ads) {
    LogGame::Log("Rewarded ad is not ready yet");
    return;
  }
  ads->ShowRewarded(std::move(sink));
}

void AdManager::ShowRewarded(RewardSink sink) {
  engine::AdvertService* service = Service();
  if (!service || !service->IsLoaded(engine::AdKind::Rewarded)) {
    LogGame::Log("Rewarded ad is not ready yet");
    engine::Toast::ShowIn(engine(), ApplicationLanguage::Text_label_noVideo);
    return;
  }
  // The sink and the scene are noted before Show, so they are in place for any event that follows.
  // A newer request replaces a sink still waiting.
  pending_ = std::move(sink);
  engine::Scene* scene = engine().activeScene();
  // -1 stands for no active scene; OnRewarded uses the same value, so the two can be compared.
  pendingScene_ = scene ? scene->buildIndex() : -1;
  service->Show(engine::AdKind::Rewarded);
  LogGame::Log("Rewarded ad is ready");
}

void AdManager::Start() {
  // A later copy of the wrapper is on its way out; only the registered one talks to the service.
  if (Instance.get() != this || started_) return;
  // Set before the service is looked up, so a run without a service does not try again.
  started_ = true;
  engine::AdvertService* service = engine().adverts();
  if (!service) return;
  sessionStart_ = engine().time().unscaledTime;
  // The units and test devices are settings of the game, beside the local service's own (unless
  // the layout named them), and so is the cap on interstitials.
  if (std::optional<std::string> text = engine().resources().LoadText("Data/adverts")) {
    std::vector<std::string> problems;
    AdvertSettings s = ParseAdvertSettings(*text, problems);
    // An empty banner unit decides for all four fields: they are replaced together. The
    // interstitial limits below are taken from the settings either way.
    if (units.banner.empty())
      units = {s.bannerUnit, s.interstitialUnit, s.rewardedUnit, s.testDevices};
    interstitialGapSeconds = s.interstitialGapSeconds;
    firstInterstitialSeconds = s.firstInterstitialSeconds;
  }
  RequestBanner();
  RequestInterstitial();
  service->Initialise([] {});
  rewardBasedVideo = service;
  // The listener holds a handle and not a bare pointer, so an event that comes after this manager
  // is gone is dropped.
  engine::Handle<AdManager> self(this);
  service->SetListener([self](const engine::AdNotification& n) {
    if (self) self->OnNotification(n);
  });
  // Asked for once the listener is set, because a failed video load is tried again only from its
  // event.
  RequestRewardBasedVideo();
}

void AdManager::Update() {
  if (Instance.get() != this) return;
  // The game coming back from the background sets its clock going again; an advert still on
  // screen keeps it held.
  if (holding_) engine().time().timeScale = 0;
  if (rewardBasedVideo) rewardBasedVideo->Deliver();
}

void AdManager::RequestBanner() {
  engine::AdvertService* service = Service();
  if (!service) return;
  bannerView = true;
  service->Load(engine::AdKind::Banner, units.banner, CreateRequest());
}

void AdManager::RequestInterstitial() {
  engine::AdvertService* service = Service();
  if (!service) return;
  ++interstitial;
  service->Load(engine::AdKind::Interstitial, units.interstitial, CreateRequest());
}

void AdManager::RequestRewardBasedVideo() {
  if (engine::AdvertService* service = Service())
    service->Load(engine::AdKind::Rewarded, units.rewarded, CreateRequest());
}

void AdManager::HandleOnAdClosed() {
  RequestInterstitial();
}

bool AdManager::Showing() {
  AdManager* ads = Instance.get();
  engine::AdvertService* service = ads ? ads->Service() : nullptr;
  return service && service->Showing();
}

// A repeated call changes nothing, which protects the saved scale. With timeScale 1, the first
// hold saves 1 and sets 0; a second hold let through would save 0, and the release would leave the
// game stopped.
void AdManager::HoldGame(bool hold) {
  if (hold == holding_) return;
  holding_ = hold;
  engine::Time& time = engine().time();
  if (hold) {
    heldTimeScale_ = time.timeScale;
    time.timeScale = 0;
  } else {
    time.timeScale = heldTimeScale_;
  }
  engine().audio().Pause(hold);
}

// Waits in real time, so a held game does not stretch the delay. The handle is looked up again
// after the wait, as the manager may be gone by then.
engine::Sequence AdManager::RetryAfter(engine::Handle<AdManager> self, float seconds) {
  co_await engine::WaitRealtime{seconds};
  if (AdManager* ads = self.get()) ads->RequestRewardBasedVideo();
}

void AdManager::OnNotification(const engine::AdNotification& n) {
  using engine::AdEvent;
  // The hold and its release come before the kinds are told apart, so they apply to whichever
  // advert opens or closes.
  if (n.event == AdEvent::Opening) HoldGame(true);
  if (n.event == AdEvent::Closed) HoldGame(false);
  if (n.kind == engine::AdKind::Interstitial) {
    if (n.event == AdEvent::Closed) HandleOnAdClosed();
    return;
  }
  if (n.kind != engine::AdKind::Rewarded) return;
  switch (n.event) {
    case AdEvent::Loaded:
      // A load that works resets the count, so the next failure is again passed to
      // RetryDelaySeconds as 1.
      failedVideoLoads_ = 0;
      LogGame::Log("HandleRewardBasedVideoLoaded event received");
      break;
    case AdEvent::FailedToLoad: {
      LogGame::Log("HandleRewardBasedVideoFailedToLoad event received with message: " + n.message);
      // Without a new try no video would be offered for the rest of the run.
      float wait = RetryDelaySeconds(++failedVideoLoads_);
      LogGame::Log("The rewarded video is asked for again in " + std::to_string(int(wait)) + " s");
      object().Run(RetryAfter(engine::Handle<AdManager>(this), wait));
      break;
    }
    case AdEvent::Opening:
      LogGame::Log("HandleRewardBasedVideoOpened event received");
      break;
    case AdEvent::Started:
      LogGame::Log("HandleRewardBasedVideoStarted event received");
      break;
    case AdEvent::Rewarded:
      OnRewarded();
      break;
    case AdEvent::Closed:
      LogGame::Log("HandleRewardBasedVideoClosed event received");
      // A video closed without a reward leaves no sink behind. A reward therefore has to arrive
      // before Closed to be paid.
      pending_ = {};
      RequestRewardBasedVideo();
      break;
    case AdEvent::LeftApplication:
      LogGame::Log("HandleRewardBasedVideoLeftApplication event received");
      break;
  }
}

// The sink is taken out and cleared before it pays, so a second reward event finds nothing to pay,
// and a new video asked for from within pay keeps its own sink. A video asked for in scene 2 pays
// nothing if scene 3 is active by now.
void AdManager::OnRewarded() {
  RewardSink sink = std::move(pending_);
  pending_ = {};
  engine::Scene* scene = engine().activeScene();
  int active = scene ? scene->buildIndex() : -1;
  // A reward that arrives after the player has moved to another scene, or whose asker is gone,
  // pays nothing.
  if (!sink.owner || !sink.pay || active != pendingScene_) {
    LogGame::Log("An advert reward arrived with no one to pay in scene " + std::to_string(active));
    return;
  }
  sink.pay();
}
